// Font requests that give themselves back when replaced or dropped.
#include "ui/text/FontLoad.h"

#include "assets/manager/Assets.h"
#include "kernel/log/Log.h"

#include <exception>
#include <filesystem>

namespace Quillborne::Framework::UI {

FontLoad::~FontLoad() { Release(); }

void FontLoad::Release()
{
    ++m_state->generation;
    std::shared_ptr<Assets::AssetRequest> request = std::move(m_state->request);
    m_state->request.reset();
    m_path.clear();
    // The asset manager may already be gone at the end of the world; its requests went with it.
    if (request && Assets::Assets::HasCurrent()) Assets::Assets::UnloadAsset(request);
}

void FontLoad::Start(const std::string& path, Done done)
{
    if (!Assets::Assets::HasCurrent()) {
        Release();
        Log::Error("font load of " + path + ": no asset manager is running");
        return;
    }
    // The new request first: loading the same font again keeps its asset in between.
    std::shared_ptr<Assets::AssetRequest> request = Assets::Assets::LoadAssetAsync<Engine::Font>(path);
    Release();
    m_path = path;
    const std::uint64_t generation = m_state->generation;
    m_state->request = request;
    std::weak_ptr<State> weak = m_state;
    request->completed += [weak, generation, done = std::move(done)](Assets::AssetRequest& finished) {
        std::shared_ptr<State> state = weak.lock();
        if (!state || state->generation != generation) return;
        if (!done) return;
        try {
            done(finished.GetAsset<Engine::Font>());
        } catch (const std::exception& e) {
            Log::Error("font load of " + finished.url + " Exception: " + e.what());
        }
    };
}

bool FontLoad::Exists(const std::string& path)
{
    if (!Assets::Assets::HasCurrent()) return false;
    std::string bundle;
    const std::string found = Assets::Assets::GetSearchPath(path, bundle);
    if (!bundle.empty()) return true;
    std::error_code error;
    return Assets::Assets::Current().development && std::filesystem::is_regular_file(found, error);
}

}  // namespace Quillborne::Framework::UI
