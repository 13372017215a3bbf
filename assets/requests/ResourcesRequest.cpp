// Built-in resource loads.
#include "assets/requests/ResourcesRequest.h"

#include "platform/engine/Resources.h"

namespace Quillborne::Framework::Assets {

// ---- ResourcesRequest ----

ResourcesRequest::ResourcesRequest(std::string path) : resourcePath(std::move(path)) {}

ResourcesRequest::~ResourcesRequest() = default;

// Both the synchronous and the frame-based load end here, so a null result becomes an error in one
// place and the state is set last, when asset and error are final.
void ResourcesRequest::TakeAsset(std::shared_ptr<Engine::Asset> loaded)
{
    asset = std::move(loaded);
    if (asset == nullptr) error = RequestErrors::AssetIsNull;
    SetLoadState(LoadState::Loaded);
}

void ResourcesRequest::Load() { TakeAsset(Engine::Resources::Load(resourcePath, assetType)); }

void ResourcesRequest::UnloadAsset()
{
    if (asset != nullptr && asset->IsAlive() && asset->type() != Engine::AssetType::SceneObjectTemplate)
        Engine::Resources::Unload(asset);
    // The request drops its own pointer in every case, also for a template that the engine was not
    // told to unload.
    asset.reset();
}

void ResourcesRequest::Unload()
{
    UnloadAsset();
    SetLoadState(LoadState::Unload);
}

// ---- ResourcesRequestAsync ----

ResourcesRequestAsync::ResourcesRequestAsync(std::string path) : ResourcesRequest(std::move(path)) {}

ResourcesRequestAsync::~ResourcesRequestAsync() = default;

float ResourcesRequestAsync::progress() const
{
    if (isDone()) return 1;
    return m_operation ? m_operation->progress() : 0;
}

void ResourcesRequestAsync::Load()
{
    if (m_operation || isDone()) return;
    auto operation = Engine::Resources::LoadAsync(resourcePath, assetType);
    if (operation == nullptr) {
        TakeAsset(nullptr);
        return;
    }
    // The operation and the state are set before the handler is added, because the handler acts
    // only when it finds both in place.
    m_operation = operation;
    SetLoadState(LoadState::Loading);
    // The operation may outlive this request (it is unloaded early): reach it only while it
    // is alive and still waits on this very operation.
    std::weak_ptr<AssetRequest> weak = weak_from_this();
    // The operation keeps the handler, so a strong pointer to the operation inside it would form a
    // cycle that never frees either.
    std::weak_ptr<Engine::ResourceLoadOperation> started = operation;
    operation->AddCompleted([weak, started](Engine::FrameOperation&) {
        auto self = std::static_pointer_cast<ResourcesRequestAsync>(weak.lock());
        auto op = started.lock();
        if (!self || !op || self->m_operation != op || self->loadState() != LoadState::Loading) return;
        self->TakeAsset(op->asset());
    });
}

void ResourcesRequestAsync::LoadImmediate()
{
    if (isDone()) return;
    Load();
    if (isDone() || !m_operation) return;
    auto loaded = m_operation->asset();
    // The completed handler may have taken the asset already while the operation was being
    // finished. Testing for Loading lets only one of the two store the result.
    if (loadState() == LoadState::Loading) TakeAsset(std::move(loaded));
}

void ResourcesRequestAsync::Unload()
{
    // Clearing the operation and leaving Loading both make a late completion fail the handler's
    // tests, so it cannot put an asset back.
    m_operation.reset();
    SetLoadState(LoadState::Unload);
    UnloadAsset();
}

}  // namespace Quillborne::Framework::Assets
