// Loads from the built-in resources folder ("Assets/Resources/" paths), at once or over frames.
#pragma once

#include "assets/requests/AssetRequest.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class ResourceLoadOperation;
}

namespace Quillborne::Framework::Assets {

class ResourcesRequest : public AssetRequest {
public:
    static constexpr std::string_view Prefix = "Assets/Resources/";

    // `path` is the part after Prefix.
    explicit ResourcesRequest(std::string path);
    ~ResourcesRequest() override;

    std::string resourcePath;

    // The resource of the asked type (any type when none was asked); nothing there ends the
    // load with an error instead of an empty success.
    void Load() override;
    // The engine unloads the asset, except object templates, which scene objects may still use.
    void Unload() override;

protected:
    void TakeAsset(std::shared_ptr<Engine::Asset> loaded);
    void UnloadAsset();
};

class ResourcesRequestAsync : public ResourcesRequest {
public:
    explicit ResourcesRequestAsync(std::string path);
    ~ResourcesRequestAsync() override;

    float progress() const override;
    void Load() override;
    // Finishes a running load at once, for a synchronous load of the same path.
    void LoadImmediate() override;
    void Unload() override;

private:
    std::shared_ptr<Engine::ResourceLoadOperation> m_operation;
};

}  // namespace Quillborne::Framework::Assets
