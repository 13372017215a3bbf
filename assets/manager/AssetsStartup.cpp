// The asset manager's start: folders, platform, and the choice of the manifest in force, with
// the reinstall check that drops downloaded copies a newer package makes stale.
#include "assets/manager/Assets.h"

#include "assets/manager/AssetsComponent.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/net/DownloadHandler.h"
#include "platform/net/WebRequest.h"

#include <filesystem>
#include <system_error>

namespace Quillborne::Framework::Assets {

namespace {

void Report(const Assets::Completed& completed, const std::string& error)
{
    if (completed) Engine::InvokeGuarded("Assets.Initialize completed", [&] { completed(error); });
}

std::string LocalProtocolOf(std::string_view platform)
{
    if (platform == "OSX" || platform == "iOS") return "file://";
    if (platform == "Windows" || platform == "Linux") return "file:///";
    return {};
}

}  // namespace

void Assets::Initialize(Completed completed)
{
    Assets& s = Current();
    AssetsComponent::Instance();
    if (s.basePath.empty()) s.basePath = Engine::Application::streamingAssetsPath() + "/" + std::string(BundlesFolder) + "/";
    if (s.updatePath.empty()) s.updatePath = Engine::Application::persistentDataPath() + "/" + std::string(BundlesFolder) + "/";
    std::error_code fault;
    std::filesystem::create_directories(s.updatePath, fault);
    if (fault) Engine::Debug::LogError("The update folder \"" + s.updatePath + "\" cannot be made: " + fault.message());
    if (s.platform.empty()) {
        s.platform = GetPlatformForAssetBundles(Engine::Application::platform());
        s.localProtocol = LocalProtocolOf(s.platform);
    }

    if (s.development) {
        Versions versions;
        if (s.versionsLoader) Engine::InvokeGuarded("Assets.versionsLoader", [&] { versions = s.versionsLoader(); });
        MakeCurrent(std::move(versions), completed);
        return;
    }
    ChooseVersions(std::move(completed));
}

void Assets::MakeCurrent(Versions versions, const Completed& completed)
{
    auto& current = Current().currentVersions;
    current = std::move(versions);
    ReloadVersions(*current);
    Report(completed, {});
}

bool Assets::OverlayInstallation(std::string_view version)
{
    const std::string stored = Engine::PlayerPrefs::GetString(VersionKey);
    if (stored.empty()) return true;
    // A stored text that is no version cannot vouch for the downloaded files.
    if (!DottedVersion::IsValid(stored)) return true;
    auto order = DottedVersion::Compare(version, stored);
    return order && *order == std::strong_ordering::greater;
}

Versions Assets::LoadVersions(const std::string& fileName, bool outside)
{
    VersionsReadResult read = Versions::Load(fileName, outside);
    if (read) return std::move(*read.versions);
    if (read.status != VersionsReadStatus::Missing) Engine::Debug::LogException(read.error);
    Versions fallback;
    fallback.outside = outside;
    return fallback;
}

void Assets::ChooseVersions(Completed completed)
{
    auto& s = Current();
    const std::string copy = s.updatePath + std::string(BuildInVersionsFile);
    if (s.versionsCopy) s.versionsCopy->Abort();
    s.versionsCopy = Engine::WebRequest::Get(GetLocalURL(VersionsFile));
    s.versionsCopy->SetDownloadHandler(std::make_unique<Engine::DownloadHandlerFile>(copy));
    s.versionsCopy->SetCompleted([&state = s, completed = std::move(completed), copy](Engine::WebRequest& request) {
        // The request goes when this returns; what the callback needs is taken out first.
        auto done = std::move(state.versionsCopy);
        Completed report = completed;
        std::string error = request.error();
        if (error.empty()) {
            const auto* file = static_cast<const Engine::DownloadHandlerFile*>(request.downloadHandler());
            if (file != nullptr) error = file->error();
        }
        if (!error.empty()) {
            Report(report, error);
            return;
        }
        // A built-in manifest that cannot be read is a failed start, not an empty manifest:
        // nothing would load from it.
        VersionsReadResult read = Versions::Load(copy, false);
        if (!read) {
            Engine::Debug::LogException(read.error);
            Report(report, read.error);
            return;
        }
        auto& buildinVersions = state.buildinVersions;
        buildinVersions = *read.versions;
        if (OverlayInstallation(buildinVersions->ver)) {
            // The downloaded copies of what the package ships are stale after a store update;
            // they go before anything can load them.
            for (const BundleRef& bundle : buildinVersions->GetFilesInBuild()) {
                const std::string stale = state.updatePath + bundle.name.Str();
                std::error_code fault;
                if (std::filesystem::remove(stale, fault)) Engine::PlayerPrefs::DeleteKey(stale);
            }
            Engine::PlayerPrefs::SetString(VersionKey, buildinVersions->ver);
            Engine::PlayerPrefs::Save();
        }
        MakeCurrent(*buildinVersions, report);
    });
    s.versionsCopy->SendWebRequest();
}

}  // namespace Quillborne::Framework::Assets
