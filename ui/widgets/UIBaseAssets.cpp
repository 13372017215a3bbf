// The widget base's assets: the requests it caches by full name, the sprites it loads into
// its images, and its model previews. A load that completes after the widget let its assets
// go (ClearCachedAsset, Dispose, destruction) is dropped.
#include "ui/widgets/UIBase.h"

#include "assets/hotfix/FrameworkConstant.h"
#include "assets/manager/Assets.h"
#include "kernel/log/Log.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/pool/PoolGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "ui/widgets/UIBaseAsync.h"
#include "ui/widgets/UIModelShowTool.h"
#include "ui/widgets/UITemplatePools.h"

#include <algorithm>
#include <exception>

namespace Quillborne::Framework::UI {

using Assets::AssetRequest;

namespace {

// An exception derived from std::exception ends here as a log line, so one failing callback cannot
// keep the callers after it in the completion loop from being told. Other thrown types pass
// through.
void CallLoadDone(const UIBase::LoadDoneCallBack& loadDone, const std::string& fullName, bool success)
{
    if (!loadDone) return;
    try {
        loadDone(fullName, success);
    } catch (const std::exception& e) {
        Log::Error("CacheOneAsset loadDone of " + fullName + " Exception: " + e.what());
    }
}

}  // namespace

// ---- Cached assets ----

std::shared_ptr<AssetRequest> UIBase::CacheOneAsset(const std::string& fullName, Engine::AssetType type,
                                                    LoadDoneCallBack loadDone)
{
    // Written on every call, also for a name already held. In that case the new type only replaces
    // the entry; the held request is not loaded again with it.
    cachedAssetsType[fullName] = type;
    // One request is kept per full name, which is why ClearCachedAsset gives back exactly one per
    // entry. A failed load stays held too: asking for that name again reports false without a new
    // load until the table is cleared.
    if (auto held = cachedAssets.find(fullName); held != cachedAssets.end()) {
        // A load still running reports to every caller when it ends; a finished one at once,
        // with its real result.
        const AssetCachedState state = GetCachedAssetState(fullName);
        if (state == AssetCachedState::Loading) {
            if (loadDone) m_async->waiting[fullName].push_back(std::move(loadDone));
        } else {
            CallLoadDone(loadDone, fullName, state == AssetCachedState::LoadSuccess);
        }
        return held->second;
    }

    // The request, its Loading state and the first caller are all entered before the completion is
    // attached, so the handler finds them filled in no matter how soon it runs.
    std::shared_ptr<AssetRequest> request = Assets::Assets::LoadAssetAsync(fullName, type);
    cachedAssets[fullName] = request;
    cachedAssetSuccessChecker[fullName] = AssetCachedState::Loading;
    auto& waiting = m_async->waiting[fullName];
    waiting.clear();
    if (loadDone) waiting.push_back(std::move(loadDone));

    std::weak_ptr<AsyncState> weak = m_async;
    // Copied by value to mark which round this load belongs to. Started in generation 1, then
    // ClearCachedAsset raises the counter to 2: the handler compares 2 with 1 and returns without
    // touching the new tables.
    const std::uint64_t generation = m_async->assetGeneration;
    request->completed += [weak, generation, fullName](AssetRequest& done) {
        std::shared_ptr<AsyncState> state = weak.lock();
        if (!state || state->owner == nullptr || state->assetGeneration != generation) return;
        UIBase& widget = *state->owner;
        const bool success = done.asset != nullptr;
        // The final state is stored before any caller runs, so a callback that asks for the same
        // name again takes the finished branch instead of joining the waiting list.
        widget.cachedAssetSuccessChecker[fullName] = success ? AssetCachedState::LoadSuccess : AssetCachedState::LoadFail;
        if (!success) Log::Error("load done, async load fail");
        // The callers are moved to a local list first. A callback may start further loads or clear
        // the cache, and both change the waiting map while this loop is still going.
        std::vector<LoadDoneCallBack> callers;
        if (auto found = state->waiting.find(fullName); found != state->waiting.end()) {
            callers.swap(found->second);
            state->waiting.erase(found);
        }
        for (const LoadDoneCallBack& loadDone : callers) {
            // A caller may dispose the widget: the rest are then dropped with it.
            if (state->owner == nullptr || state->assetGeneration != generation) return;
            CallLoadDone(loadDone, fullName, success);
        }
    };
    return request;
}

std::shared_ptr<AssetRequest> UIBase::GetCachedAsset(const std::string& fullName) const
{
    auto found = cachedAssets.find(fullName);
    return found == cachedAssets.end() ? nullptr : found->second;
}

// A name that was never requested, or was dropped by ClearCachedAsset, reads as NotLoad.
AssetCachedState UIBase::GetCachedAssetState(const std::string& fullName) const
{
    auto found = cachedAssetSuccessChecker.find(fullName);
    return found == cachedAssetSuccessChecker.end() ? AssetCachedState::NotLoad : found->second;
}

void UIBase::ClearCachedAsset()
{
    // Raised before the requests are released, so a completion that still arrives sees a newer
    // generation and drops out.
    ++m_async->assetGeneration;
    m_async->waiting.clear();
    // The tables are emptied before the first Release, so code reached from a release no longer
    // finds the old entries. The clear after the move is needed because a moved-from map has no
    // guaranteed content.
    auto requests = std::move(cachedAssets);
    cachedAssets.clear();
    cachedAssetSuccessChecker.clear();
    cachedAssetsType.clear();
    for (auto& [name, request] : requests)
        if (request) request->Release();
}

// ---- Sprites ----

void UIBase::SetImageSprite(std::vector<Engine::Image*> images, const std::string& assetFullPath)
{
    SetImageSpriteFrom(std::move(images), assetFullPath, true);
}

void UIBase::SetImageSpriteSync(std::vector<Engine::Image*> images, const std::string& assetFullPath)
{
    SetImageSpriteFrom(std::move(images), assetFullPath, false);
}

// The widget keeps one reference per sprite path while it lives, so that the sprites its
// images show stay loaded; a failed load and a second reference of a kept path are given
// back at completion, whatever is still loading at Dispose.
void UIBase::SetImageSpriteFrom(std::vector<Engine::Image*> images, const std::string& assetFullPath, bool async)
{
    // The load may outlive the images, so they are held as watched handles and a destroyed one is
    // skipped at completion. Null entries are left out here.
    std::vector<Engine::ObjectHandle<Engine::Image>> targets;
    for (Engine::Image* image : images)
        if (image != nullptr) targets.emplace_back(image);

    std::shared_ptr<AssetRequest> request = async ? Assets::Assets::LoadAssetAsync(assetFullPath, Engine::AssetType::Texture)
                                                  : Assets::Assets::LoadAsset(assetFullPath, Engine::AssetType::Texture);
    // Listed before the completion is attached, because the handler takes the request out of this
    // list again.
    m_async->pendingSprites.push_back(request);
    std::weak_ptr<AsyncState> weak = m_async;
    const std::uint64_t generation = m_async->spriteGeneration;
    // The handler is stored in the request itself; a strong pointer here would make the request
    // own itself and never be freed.
    std::weak_ptr<AssetRequest> weakRequest = request;
    request->completed += [weak, generation, weakRequest, targets, assetFullPath](AssetRequest& done) {
        std::shared_ptr<AsyncState> state = weak.lock();
        if (!state || state->owner == nullptr || state->spriteGeneration != generation) return;
        std::shared_ptr<AssetRequest> self = weakRequest.lock();
        std::erase(state->pendingSprites, self);
        std::shared_ptr<Engine::Sprite> sprite = done.GetAsset<Engine::Texture2D>();
        // A failed load passes a null sprite on to the images, so they do not keep the previous
        // one.
        for (const auto& target : targets)
            if (Engine::Image* image = target.Get()) image->SetSprite(sprite);
        // Two loads of the same path: the first to complete is kept, the second finds the path
        // present and releases its own reference, leaving one.
        if (!sprite || state->keptSprites.contains(assetFullPath)) {
            done.Release();
            return;
        }
        state->keptSprites.emplace(assetFullPath, std::move(self));
    };
}

void UIBase::ReleaseSpriteRequests()
{
    // With the generation raised, a late sprite completion returns before its own Release, so a
    // pending request is given back once, here, and not twice.
    ++m_async->spriteGeneration;
    auto pending = std::move(m_async->pendingSprites);
    auto kept = std::move(m_async->keptSprites);
    m_async->pendingSprites.clear();
    m_async->keptSprites.clear();
    for (auto& request : pending)
        if (request) request->Release();
    for (auto& [path, request] : kept)
        if (request) request->Release();
}

// ---- Model previews ----

std::shared_ptr<UIModelShowData> UIBase::SetRawImageByModelShowCamera(const std::string& rawimageName,
                                                                      const std::string& modelName,
                                                                      const std::string& layerName,
                                                                      const ModelShowOptions& options)
{
    Engine::PoolGroup* group = UIPoolGroup();
    // Without a pool for the model this call only starts the load and returns null; the caller has
    // to ask again later to get its preview.
    if (group != nullptr && group->HasPool(modelName)) {
        // The preview enters modelList before the image is looked up, so it is still disposed with
        // the others if the lookup throws.
        std::shared_ptr<UIModelShowData> data = CreateModelShow(modelName, layerName, options);
        Engine::RawImage* image = data ? GetRawImage(rawimageName) : nullptr;
        if (image != nullptr) image->SetTexture(data->renderTexture);
        return data;
    }
    UITemplatePools::Load(modelName, FrameworkConstant::AssetPath::GetUIModelShow(modelName));
    return nullptr;
}

std::shared_ptr<UIModelShowData> UIBase::CreateModelShow(const std::string& modelName, const std::string& layerName,
                                                         const ModelShowOptions& options)
{
    std::shared_ptr<UIModelShowData> data = UIModelShowTool::CreateModelData(modelName, layerName, options);
    if (data) modelList.push_back(data);
    return data;
}

void UIBase::RemoveModelShowCamera(const std::shared_ptr<UIModelShowData>& data)
{
    std::erase(modelList, data);
    if (data) UIModelShowTool::DisposeModelShow(data);
}

void UIBase::CleanModelShowCameraList()
{
    // The list is taken over before disposing, so the loop runs on a vector that nothing else can
    // change.
    auto previews = std::move(modelList);
    modelList.clear();
    for (const auto& data : previews)
        if (data) UIModelShowTool::DisposeModelShow(data);
}

}  // namespace Quillborne::Framework::UI
