// An asset fetched from a web or file address: a texture, a sound clip, a text or raw bytes,
// by the type asked for.
#pragma once

#include "assets/requests/AssetRequest.h"

#include <memory>

namespace Engine {
class WebRequest;
}

namespace Quillborne::Framework::Assets {

class WebAssetRequest : public AssetRequest {
public:
    WebAssetRequest();
    ~WebAssetRequest() override;

    float progress() const override;
    void Load() override;
    bool Update() override;
    void Unload() override;

private:
    // Turns the received body into the result; a body that is no texture or clip of the
    // asked type ends with the decoder's error.
    void TakeResult();

    std::unique_ptr<Engine::WebRequest> m_request;
};

}  // namespace Quillborne::Framework::Assets
