// Web asset loads.
#include "assets/requests/WebAssetRequest.h"

#include "platform/engine/Resources.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/net/DownloadHandler.h"
#include "platform/net/WebRequest.h"

#include <filesystem>
#include <string_view>

namespace Quillborne::Framework::Assets {

namespace {

// "http://host/a/b/Icon.png?x=1" -> "Icon".
std::string AssetNameOf(std::string_view url)
{
    if (auto query = url.find_first_of("?#"); query != std::string_view::npos) url = url.substr(0, query);
    if (auto slash = url.rfind('/'); slash != std::string_view::npos) url = url.substr(slash + 1);
    // A name that starts with its only dot, such as ".png", is kept whole. An address ending in a
    // slash gives an empty name.
    if (auto dot = url.rfind('.'); dot != std::string_view::npos && dot > 0) url = url.substr(0, dot);
    return std::string(url);
}

}  // namespace

WebAssetRequest::WebAssetRequest() = default;

WebAssetRequest::~WebAssetRequest() = default;

float WebAssetRequest::progress() const
{
    if (isDone()) return 1;
    if (loadState() == LoadState::Init) return 0;
    return m_request ? m_request->downloadProgress() : 1;
}

void WebAssetRequest::Load()
{
    // A repeated call while the download runs, or after it has ended, leaves the first one as it
    // is.
    if (m_request || isDone()) return;
    // Textures and clips are decoded from the whole body, so every type is received in memory.
    m_request = Engine::WebRequest::Get(url);
    m_request->SetDownloadHandler(std::make_unique<Engine::DownloadHandlerBuffer>());
    m_request->SendWebRequest();
    SetLoadState(LoadState::Loading);
}

bool WebAssetRequest::Update()
{
    if (isDone()) {
        Complete();
        return false;
    }
    if (loadState() != LoadState::Loading) return true;
    if (!m_request) {
        error = RequestErrors::WwwIsNull;
        SetLoadState(LoadState::Loaded);
        return false;
    }
    if (!m_request->isDone()) return true;
    if (!m_request->error().empty()) error = m_request->error();
    else TakeResult();
    m_request.reset();
    SetLoadState(LoadState::Loaded);
    return false;
}

void WebAssetRequest::TakeResult()
{
    // The cast relies on Load having installed a DownloadHandlerBuffer, whatever the asset type.
    auto* buffer = static_cast<Engine::DownloadHandlerBuffer*>(m_request->downloadHandler());
    auto body = buffer->data();
    std::string_view content(reinterpret_cast<const char*>(body.data()), body.size());
    switch (assetType) {
    case Engine::AssetType::Texture:
        // The decoder writes its message straight into the request's error, which is how a body of
        // the wrong format ends as a failed load.
        asset = Engine::Texture2D::FromPng(AssetNameOf(url), content, error);
        break;
    case Engine::AssetType::AudioClip:
        asset = Engine::AudioClip::FromWav(AssetNameOf(url), content, error);
        break;
    case Engine::AssetType::Text:
        // Text and raw bytes are copied into the request and leave asset null, so for these types
        // a null asset is no sign of failure; only error is.
        text.assign(content);
        break;
    default:
        bytes.assign(body.begin(), body.end());
        break;
    }
}

void WebAssetRequest::Unload()
{
    // The texture or clip was made here for this request alone.
    if (asset != nullptr && asset->IsAlive()) Engine::Resources::Unload(asset);
    asset.reset();
    // Unload may come while the download is still running, so it is aborted before its request is
    // dropped. After a finished load m_request is already null.
    if (m_request) m_request->Abort();
    m_request.reset();
    text.clear();
    bytes.clear();
    SetLoadState(LoadState::Unload);
}

}  // namespace Quillborne::Framework::Assets
