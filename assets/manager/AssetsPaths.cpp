// Where the asset manager finds things: manifest keys and search paths, bundle variants, the
// folder or address each bundle is read from, and the manifest's lookup maps.
#include "assets/manager/Assets.h"

#include "platform/engine/PathCheck.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/net/WebRequest.h"
#include "services/files/PathGuard.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <system_error>

namespace Quillborne::Framework::Assets {

namespace {

// Fills lookup maps from a manifest and uses them to settle which asset key, bundle variant and
// folder or address a request gets. ReloadVersions rebuilds three containers in the state that
// Current returns; GetSearchPath and RemapVariantName read them, so their answers follow the last
// manifest handed to it. GetDataPath picks the update folder, the server address or basePath,
// first asking IsTrustedUpdateCopy about a copy on disk and then comparing the current manifest
// with the built-in one. updatePath, basePath and downloadURL are joined to what follows without a
// separator, so each must already end in one.
bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool FileExists(const std::string& path)
{
    std::error_code fault;
    // A NUL inside the text would end the path early at the system call and could match another
    // file. The error_code overload turns a failed lookup into false instead of an exception.
    return !path.empty() && path.find('\0') == std::string::npos && std::filesystem::is_regular_file(path, fault);
}

std::string_view BeforeFirstDot(std::string_view text) { return text.substr(0, text.find('.')); }

// Splits at the first dot only: "ui.hd.v2" gives "hd.v2", and a text without a dot gives an empty
// view.
std::string_view AfterFirstDot(std::string_view text)
{
    auto dot = text.find('.');
    return dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
}

}  // namespace

void Assets::ReloadVersions(const Versions& versions)
{
    auto& s = Current();
    s.activeVariants.clear();
    s.assetToBundles.clear();
    s.bundleToChildren.clear();

    const auto bundleCount = versions.bundles.size();
    auto inList = [bundleCount](std::int32_t position) {
        return position >= 0 && static_cast<std::size_t>(position) < bundleCount;
    };
    s.bundleToChildren.reserve(bundleCount);
    for (const BundleRef& bundle : versions.bundles) {
        std::vector<std::string> children;
        children.reserve(bundle.children.size());
        // Children are stored by name; a position outside the bundle list is dropped.
        for (std::int32_t child : bundle.children)
            if (inList(child)) children.push_back(versions.bundles[static_cast<std::size_t>(child)].name.Str());
        s.bundleToChildren[bundle.name.Str()] = std::move(children);
    }
    s.assetToBundles.reserve(versions.assets.size());
    for (const AssetRef& asset : versions.assets) {
        std::string key = versions.GetAssetPath(asset);
        if (key.empty()) continue;
        // An asset whose bundle position is out of range still gets an entry, with an empty bundle
        // name, so GetSearchPath finds its key but reports no bundle.
        s.assetToBundles[std::move(key)] = inList(asset.bundle) ? versions.bundles[static_cast<std::size_t>(asset.bundle)].name.Str() : std::string();
    }
    // The manifest's order is kept because RemapVariantName uses a position in this list as a
    // rank.
    s.activeVariants.insert(s.activeVariants.end(), versions.activeVariants.begin(), versions.activeVariants.end());
}

// These three return references to the live containers, whose contents change at the next
// ReloadVersions.
const std::vector<std::string>& Assets::ActiveVariants() { return Current().activeVariants; }
const std::unordered_map<std::string, std::string>& Assets::AssetToBundles() { return Current().assetToBundles; }
const std::unordered_map<std::string, std::vector<std::string>>& Assets::BundleToChildren() { return Current().bundleToChildren; }

// An exact key wins over the search paths, which are then tried in order: "icon.png" under
// "Assets/UI" becomes "Assets/UI/icon.png". bundleName stays empty unless the map supplies one.
std::string Assets::GetSearchPath(std::string_view path, std::string& bundleName)
{
    bundleName.clear();
    const auto& map = Current().assetToBundles;
    std::string key(path);
    if (auto found = map.find(key); found != map.end()) {
        bundleName = found->second;
        return key;
    }
    const Assets& s = Current();
    for (const std::string& searchPath : s.searchPaths) {
        std::string candidate = searchPath + "/" + key;
        // In development a file on disk is accepted before the map is asked, and leaves bundleName
        // empty.
        if (s.development && FileExists(candidate)) return candidate;
        if (auto found = map.find(candidate); found != map.end()) {
            bundleName = found->second;
            return candidate;
        }
    }
    return key;
}

// The active list serves both as candidates and as the ranking of variant words. With "hd",
// "ui.sd", "ui.hd" active, "ui.sd" has base "ui"; the candidate "ui.sd" is unranked because "sd"
// is not listed, "ui.hd" ranks 0 through "hd", and "ui.hd" is returned.
std::string Assets::RemapVariantName(std::string_view bundleName)
{
    const auto& variants = Current().activeVariants;
    if (variants.empty()) return std::string(bundleName);
    const std::string_view base = BeforeFirstDot(bundleName);
    // One step below any real need for the starting rank: it must stay under bestRank's initial
    // maximum, or a candidate with an unlisted word could never be chosen.
    constexpr std::size_t unranked = 2147483646;
    const std::string* best = nullptr;
    std::size_t bestRank = std::numeric_limits<std::size_t>::max();
    for (const std::string& candidate : variants) {
        if (BeforeFirstDot(candidate) != base) continue;
        const std::string_view word = AfterFirstDot(candidate);
        auto at = std::find(variants.begin(), variants.end(), word);
        const std::size_t rank = at == variants.end() ? unranked : static_cast<std::size_t>(at - variants.begin());
        // The strict comparison keeps the earliest candidate when ranks tie.
        if (rank < bestRank) {
            bestRank = rank;
            best = &candidate;
        }
    }
    return best ? *best : std::string(bundleName);
}

bool Assets::IsTrustedUpdateCopy(std::string_view bundleName)
{
    const Assets& s = Current();
    if (s.updatePath.empty() || !s.currentVersions) return false;
    const BundleRef* entry = s.currentVersions->GetBundle(bundleName);
    if (entry == nullptr) return false;
    // This full path is also the PlayerPrefs key of the recorded CRC. ChooseVersions builds the
    // same string to delete a stale file and its record, so both must change together.
    const std::string file = s.updatePath + std::string(bundleName);
    std::error_code fault;
    if (!std::filesystem::is_regular_file(file, fault)) return false;
    const auto size = std::filesystem::file_size(file, fault);
    // file_size returns the largest unsigned value on failure, which the cast would turn into -1,
    // so the error is tested before the sizes are compared.
    if (fault || static_cast<std::int64_t>(size) != entry->len) return false;
    // The downloader records the CRC of a file it checked and copied; anything else put there
    // (a half copy, a stale build's file) is not trusted.
    const std::optional<std::string> recorded = Engine::PlayerPrefs::TryGetString(file);
    return recorded && SameIgnoringCase(*recorded, entry->crc);
}

// The empty file name passed to GetDownloadURL yields the platform folder with its trailing slash,
// so all three outcomes are prefixes for a bundle name.
std::string Assets::GetDataPath(std::string_view bundleName)
{
    const Assets& s = Current();
    if (IsTrustedUpdateCopy(bundleName)) return s.updatePath;
    if (s.currentVersions && s.buildinVersions) {
        const BundleRef* current = s.currentVersions->GetBundle(bundleName);
        const BundleRef* builtIn = s.buildinVersions->GetBundle(bundleName);
        // A bundle that the package does not ship, or ships in another form, is on the server
        // until it is downloaded.
        if (current != nullptr && (builtIn == nullptr || !current->EqualsWithContent(*builtIn))) return GetDownloadURL("");
    }
    // Reached when either manifest is absent, the bundle is not in the current one, or its
    // built-in form has equal content.
    return s.basePath;
}

std::string Assets::GetLocalURL(std::string_view fileName)
{
    std::string path = Current().basePath + std::string(fileName);
    // A folder that is already an address stays as it is; a plain folder becomes a file
    // address with its characters escaped, whatever scheme the platform would put before it.
    if (path.find("://") != std::string::npos) return path;
    return Engine::WebRequest::FileUrl(path);
}

std::string Assets::GetDownloadURL(std::string_view fileName)
{
    const Assets& s = Current();
    return s.downloadURL + s.platform + "/" + std::string(fileName);
}

std::string Assets::GetPlatformForAssetBundles(std::string_view enginePlatform)
{
    // Runs inside the editor report the platform they build for, with "Editor" appended.
    std::string_view base = enginePlatform;
    // "macOSEditor" becomes "macOS" and then "OSX"; the length test leaves a bare "Editor" whole,
    // which matches no platform.
    if (base.size() > 6 && base.ends_with("Editor")) base.remove_suffix(6);
    if (base == "macOS") return "OSX";
    if (base == "Windows") return "Windows";
    if (base == "iOS") return "iOS";
    if (base == "Android") return "Android";
    if (base == "Linux") return "Linux";
    if (base == "WebGL") return "WebGL";
    return {};
}

std::string Assets::GetAssetsPath(std::string_view path)
{
    if (!PathGuard::Accepts(path)) return {};
    std::filesystem::path updated = std::filesystem::path(Engine::Application::persistentDataPath()) / BundlesFolder / path;
    std::error_code fault;
    // A copy under the persistent folder wins over the one under the data folder; the fallback
    // path is returned without checking that it exists.
    std::string result = std::filesystem::is_regular_file(updated, fault)
                             ? updated.generic_string()
                             : (std::filesystem::path(Engine::Application::dataPath()) / path).generic_string();
    // generic_string converts only the native separator, so where a backslash is an ordinary
    // character it has to be replaced here.
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

}  // namespace Quillborne::Framework::Assets
