// A texture: its pixel size, read from a PNG file's header (the stand-in draws nothing).
#pragma once

#include "platform/engine/assets/Asset.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Texture2D : public Asset {
public:
    static constexpr AssetType AssetKind = AssetType::Texture;

    Texture2D(std::string name, int width, int height);
    // None, with `error` set, unless the bytes start with the PNG signature and a sound
    // IHDR chunk (length, CRC, non-zero size, a valid bit depth for the colour type).
    static std::shared_ptr<Texture2D> FromPng(std::string name, std::string_view png, std::string& error);

    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    void ReleaseContent() override;
    int m_width;
    int m_height;
};

}  // namespace Engine
