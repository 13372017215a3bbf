// The asset manager's side of downloads: stepping the batches, pausing them with the network,
// fetching the server manifest and building the batch of new bundles.
#include "assets/manager/Assets.h"

#include "assets/download/Downloader.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/net/DownloadHandler.h"
#include "platform/net/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

namespace Quillborne::Framework::Assets {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Sizes of the update folder's files by their names below it ('/'-separated, as bundle names
// are), from one listing: a pass over thousands of bundles, most of them not downloaded,
// asks the folder once instead of once a bundle.
using FileSizes = std::unordered_map<std::string, std::int64_t>;

FileSizes ListUpdateFolder(const std::string& folder)
{
    FileSizes sizes;
    if (folder.empty()) return sizes;
    const std::filesystem::path root(folder);
    const std::size_t prefix = root.generic_string().size();
    std::error_code fault;
    for (auto at = std::filesystem::recursive_directory_iterator(root, fault);
         !fault && at != std::filesystem::recursive_directory_iterator(); at.increment(fault)) {
        std::error_code unreadable;
        if (!at->is_regular_file(unreadable)) continue;
        const auto size = at->file_size(unreadable);
        if (unreadable) continue;
        std::string name = at->path().generic_string().substr(prefix);
        if (name.starts_with('/')) name.erase(0, 1);
        sizes.emplace(std::move(name), static_cast<std::int64_t>(size));
    }
    return sizes;
}

// The rule of IsNew, given the size of the bundle's copy in the update folder (none when
// there is no such file).
bool IsNewGiven(const Assets& s, const BundleRef& bundle, std::optional<std::int64_t> size)
{
    if (s.buildinVersions && s.buildinVersions->Contains(bundle)) return false;
    // A copy counts only when it is what the manager would trust: its recorded CRC and its size.
    if (s.updatePath.empty() || size != bundle.len) return true;
    const std::optional<std::string> recorded = Engine::PlayerPrefs::TryGetString(s.updatePath + bundle.name.Str());
    return !(recorded && SameIgnoringCase(*recorded, bundle.crc));
}

bool IsNewIn(const Assets& s, const FileSizes& sizes, const BundleRef& bundle)
{
    const auto found = sizes.find(bundle.name.Str());
    return IsNewGiven(s, bundle, found == sizes.end() ? std::nullopt : std::optional(found->second));
}

// The version a finished patch is recorded under.
std::string CurrentVersion()
{
    const auto& current = Assets::Current().currentVersions;
    return current ? current->ver : std::string(DottedVersion::Default);
}

}  // namespace

// ---- Batches ----

const std::vector<std::shared_ptr<Downloader>>& Assets::Downloaders() { return Current().downloaders; }

void Assets::AddDownloader(std::shared_ptr<Downloader> downloader)
{
    if (downloader) Current().downloaders.push_back(std::move(downloader));
}

void Assets::UpdateDownloaders()
{
    auto& s = Current();
    if (s.downloaders.empty()) return;
    // A batch's callbacks may add or drop batches; step the ones that were there.
    auto stepping = s.downloaders;
    for (const auto& downloader : stepping) Engine::InvokeGuarded("Downloader.Update", [&] { downloader->Update(); });
    std::erase_if(s.downloaders, [](const auto& downloader) { return downloader->isDone(); });
}

void Assets::Pause()
{
    for (const auto& downloader : std::vector(Current().downloaders)) downloader->Pause();
}

void Assets::UnPause()
{
    for (const auto& downloader : std::vector(Current().downloaders)) downloader->UnPause();
}

void Assets::OnReachablityChanged(Engine::NetworkReachability reachability)
{
    if (TryCurrent() == nullptr) return;
    if (reachability == Engine::NetworkReachability::NotReachable) {
        Pause();
        return;
    }
    // Back on the network: the running downloads start again from their temporary files.
    Pause();
    UnPause();
}

// ---- Server manifest ----

void Assets::DownloadVersions(Completed completed)
{
    auto& s = Current();
    const std::string target = Engine::Application::temporaryCachePath() + "/" + std::string(VersionsFile);
    auto request = Engine::WebRequest::Get(GetDownloadURL(VersionsFile));
    Engine::WebRequest* raw = request.get();
    request->SetDownloadHandler(std::make_unique<Engine::DownloadHandlerFile>(target));
    request->SetCompleted([&owner = s, completed = std::move(completed), target](Engine::WebRequest& done) {
        Completed report = completed;
        std::string error = done.error();
        if (error.empty()) {
            const auto* file = static_cast<const Engine::DownloadHandlerFile*>(done.downloadHandler());
            if (file != nullptr) error = file->error();
        }
        if (error.empty()) {
            VersionsReadResult read = Versions::Load(target, true);
            if (read) {
                auto& current = owner.currentVersions;
                current = std::move(*read.versions);
                ReloadVersions(*current);
                Engine::PlayerPrefs::SetString(VersionKey, current->ver);
                Engine::PlayerPrefs::Save();
                RemoveUnusedAssets();
            } else {
                // A server manifest that cannot be read must not replace a good one.
                Engine::Debug::LogException(read.error);
                error = read.error;
            }
        }
        if (report) Engine::InvokeGuarded("Assets.DownloadVersions completed", [&] { report(error); });
        auto& fetches = owner.versionsFetches;
        std::erase_if(fetches, [&done](const auto& fetch) { return fetch.get() == &done; });
    });
    s.versionsFetches.push_back(std::move(request));
    raw->SendWebRequest();
}

// ---- New bundles ----

bool Assets::IsNew(const BundleRef& bundle)
{
    const Assets& s = Current();
    std::optional<std::int64_t> size;
    if (!s.updatePath.empty()) {
        const std::string file = s.updatePath + bundle.name.Str();
        std::error_code fault;
        if (std::filesystem::is_regular_file(file, fault)) {
            const auto bytes = std::filesystem::file_size(file, fault);
            if (!fault) size = static_cast<std::int64_t>(bytes);
        }
    }
    return IsNewGiven(s, bundle, size);
}

std::vector<BundleRef> Assets::GetNewFiles(std::string_view patchName)
{
    std::vector<BundleRef> files;
    const Assets& s = Current();
    if (!s.currentVersions) return files;
    try {
        const FileSizes held = ListUpdateFolder(s.updatePath);
        for (BundleRef& bundle : s.currentVersions->GetFiles(patchName))
            if (IsNewIn(s, held, bundle)) files.push_back(std::move(bundle));
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e.what());
        files.clear();
    }
    return files;
}

std::shared_ptr<Downloader> Assets::MakeBatch(const std::vector<BundleRef>& bundles)
{
    const Assets& s = Current();
    DownloadOptions options;
    options.verifyBy = s.verifyBy;
    auto downloader = std::make_shared<Downloader>(options);
    // Entries of one name are one file: it is fetched once, as the later entry (the one the
    // manifest finds by name, whose CRC the file is checked against) describes it.
    std::vector<const BundleRef*> once;
    std::unordered_set<std::string_view> names;
    for (auto it = bundles.rbegin(); it != bundles.rend(); ++it)
        if (names.insert(it->name.View()).second) once.push_back(&*it);
    for (auto it = once.rbegin(); it != once.rend(); ++it) {
        const BundleRef& bundle = **it;
        downloader->AddDownload(GetDownloadURL(bundle.name.View()), s.updatePath + bundle.name.Str(), bundle.crc, bundle.len);
    }
    return downloader;
}

bool Assets::DownloadAll(const std::vector<std::string>& patches, std::shared_ptr<Downloader>& downloader)
{
    if (Current().updateAll) return DownloadAll(downloader);
    downloader = nullptr;
    const std::string version = CurrentVersion();
    std::vector<BundleRef> collected;
    for (const std::string& patch : patches) {
        if (Engine::PlayerPrefs::GetString(patch) == version) continue;
        for (BundleRef& bundle : GetNewFiles(patch)) collected.push_back(std::move(bundle));
    }
    if (collected.empty()) return false;

    downloader = MakeBatch(collected);
    downloader->onFinished += [patches] {
        const std::string finished = CurrentVersion();
        for (const std::string& patch : patches) Engine::PlayerPrefs::SetString(patch, finished);
        // In the batch's last frame: the flush runs off the frame.
        Engine::PlayerPrefs::SaveInBackground();
    };
    AddDownloader(downloader);
    return true;
}

bool Assets::DownloadAll(std::shared_ptr<Downloader>& downloader)
{
    downloader = nullptr;
    std::vector<BundleRef> collected;
    const Assets& s = Current();
    if (s.currentVersions) {
        const FileSizes held = ListUpdateFolder(s.updatePath);
        for (const BundleRef& bundle : s.currentVersions->bundles)
            if (IsNewIn(s, held, bundle)) collected.push_back(bundle);
    }
    if (collected.empty()) return false;
    downloader = MakeBatch(collected);
    AddDownloader(downloader);
    return true;
}

}  // namespace Quillborne::Framework::Assets
