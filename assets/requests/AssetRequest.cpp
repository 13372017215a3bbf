// The request base: completion, the state setter, and the plain-path load that only the
// development hooks can serve.
#include "assets/requests/AssetRequest.h"

#include "assets/manager/Assets.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Resources.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Quillborne::Framework::Assets {

RequestCompleted& RequestCompleted::operator+=(Handler handler)
{
    if (!handler) return *this;
    m_handlers.push_back(std::move(handler));
    m_owner.OnCompletedAdded();
    return *this;
}

RequestCompleted& RequestCompleted::operator-=(const Handler& handler)
{
    for (auto i = m_handlers.size(); i-- > 0;) {
        if (m_handlers[i] == handler) {
            m_handlers.erase(m_handlers.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    return *this;
}

AssetRequest::AssetRequest() : completed(*this) {}

AssetRequest::~AssetRequest() = default;

void AssetRequest::SetLoadState(LoadState state)
{
    m_loadState = state;
    if (state == LoadState::Loaded) Complete();
}

void AssetRequest::Complete()
{
    if (!completed) return;
    // A callback may drop the last shared hold on this request (a cache reset); finish first.
    auto keep = weak_from_this().lock();
    auto handlers = std::move(completed.m_handlers);
    completed.m_handlers.clear();
    for (const auto& handler : handlers) Engine::InvokeGuarded("AssetRequest.completed", [&] { handler(*this); });
}

void AssetRequest::OnCompletedAdded()
{
    // A request that finished long ago is not stepped any more: the manager runs the new
    // callback in its next frame pass, never inside the call that adds it.
    if (!isDone()) return;
    if (auto self = weak_from_this().lock()) Assets::ScheduleCompletion(std::move(self));
}

Engine::WaitUntil AssetRequest::WaitDone()
{
    std::weak_ptr<AssetRequest> weak = weak_from_this();
    const AssetRequest* raw = weak.expired() ? this : nullptr;
    return Engine::WaitUntil{[weak, raw] {
        if (raw != nullptr) return raw->isDone();
        auto self = weak.lock();
        return self == nullptr || self->isDone();
    }};
}

void AssetRequest::Load()
{
    std::error_code fault;
    const bool exists = !url.empty() && url.find('\0') == std::string::npos && std::filesystem::is_regular_file(url, fault);
    const Assets* manager = Assets::TryCurrent();
    if (exists && manager != nullptr && manager->development && manager->assetLoader) {
        Engine::InvokeGuarded("Assets.assetLoader", [&] { asset = manager->assetLoader(url, assetType); });
    }
    if (asset == nullptr) error = RequestErrors::FileNotExist + url;
    SetLoadState(LoadState::Loaded);
}

void AssetRequest::Unload()
{
    const Assets* manager = Assets::TryCurrent();
    const bool development = manager != nullptr && manager->development;
    if (asset != nullptr && !development && asset->type() != Engine::AssetType::SceneObjectTemplate &&
        asset->IsAlive())
        Engine::Resources::Unload(asset);
    asset.reset();
    SetLoadState(LoadState::Unload);
}

bool AssetRequest::Update()
{
    if (!isDone()) return true;
    Complete();
    return false;
}

bool AssetRequest::FailWith(std::string problem)
{
    if (problem.empty()) return false;
    error = std::move(problem);
    SetLoadState(LoadState::Loaded);
    return true;
}

}  // namespace Quillborne::Framework::Assets
