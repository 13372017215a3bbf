// One font load on behalf of one text or component: the latest start wins. Starting anew or
// releasing gives the earlier request back to the asset manager at once, and a load that
// completes after it was replaced or released is dropped, so an older load can never
// overwrite a newer one. The font a completed load gave keeps its request until the next
// start, a release or the holder's end.
#pragma once

#include "assets/requests/AssetRequest.h"
#include "platform/engine/assets/Font.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Quillborne::Framework::UI {

class FontLoad {
public:
    // The loaded font, or null when the load failed.
    using Done = std::function<void(std::shared_ptr<Engine::Font> font)>;

    FontLoad() = default;
    ~FontLoad();
    FontLoad(const FontLoad&) = delete;
    FontLoad& operator=(const FontLoad&) = delete;

    // Loads `path` as a font; `done` runs on completion unless another start or a release came
    // first. Without an asset manager the earlier load is dropped and nothing starts (logged).
    void Start(const std::string& path, Done done);
    void Release();

    bool holding() const { return m_state && m_state->request != nullptr; }
    const std::string& path() const { return m_path; }
    // Whether the asset system can load `path` (a manifest entry, or a file in development).
    static bool Exists(const std::string& path);

private:
    struct State {
        std::uint64_t generation = 0;
        std::shared_ptr<Assets::AssetRequest> request;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::string m_path;
};

}  // namespace Quillborne::Framework::UI
