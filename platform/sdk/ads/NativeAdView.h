// The view a native ad is drawn into: built from a layout of eight elements, filled by a
// render, emptied by a clean. The stand-in keeps only what a test reads back.
#pragma once

#include <mutex>
#include <string>

namespace Engine {

struct NativeAdElement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string backgroundColor;
    std::string textColor;
    int textSize = 0;
    // Whether the numbers are screen pixels or the SDK's own units.
    bool inPixels = false;
};

struct NativeAdLayout {
    NativeAdElement frame;
    NativeAdElement sourceLogo;
    NativeAdElement appIcon;
    NativeAdElement callToAction;
    NativeAdElement description;
    NativeAdElement mainImage;
    NativeAdElement title;
    NativeAdElement dislikeButton;
};

class NativeAdView {
public:
    explicit NativeAdView(NativeAdLayout layout) : m_layout(std::move(layout)) {}

    const NativeAdLayout& Layout() const { return m_layout; }
    // The placement last rendered into the view; empty when clean.
    std::string RenderedPlacement() const;
    bool IsClean() const { return RenderedPlacement().empty(); }

    void Render(const std::string& placementId);
    void Clean();

private:
    NativeAdLayout m_layout;
    mutable std::mutex m_lock;
    std::string m_rendered;
};

}  // namespace Engine
