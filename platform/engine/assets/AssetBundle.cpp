// Opening bundles, checking their index, and loading their assets and scenes.
#include "platform/engine/assets/AssetBundle.h"

#include "platform/engine/Debug.h"
#include "platform/engine/PathCheck.h"
#include "platform/engine/assets/AssetDecoder.h"
#include "platform/engine/assets/BundleArchive.h"
#include "platform/engine/assets/LoadedAssets.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace Engine {

namespace {

// Opens zip bundles from a path or from bytes in memory and serves the assets and scenes their
// index lists. Both ways of opening meet in Open, which checks the index against the archive; a
// bundle that passes is then registered with LoadedAssets. Loading an asset resolves its name in
// the index, then returns the live cached copy or reads, decodes and caches the entry. Unloading
// goes through Asset::Destroy, which empties the bundle, so the loading calls test IsAlive before
// they touch the archive. The request classes run the same open and load calls as frame
// operations.
std::string Quoted(std::string_view text) { return "\"" + PathCheck::Printable(text) + "\""; }

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    // The four-iterator form also compares lengths, so a mere prefix does not match. The
    // characters are taken as unsigned because tolower is undefined for negative values, which
    // plain char can give for bytes above 127.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

std::string_view FileNameOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view StemOf(std::string_view path)
{
    const std::string_view file = FileNameOf(path);
    const std::size_t dot = file.rfind('.');
    // Only the last extension is cut: "ui/icon.png" gives "icon" and "a.tar.gz" gives "a.tar". A
    // leading dot starts a name, not an extension, so ".config" stays whole.
    return dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot);
}

std::string OpenFailure(std::string_view name, std::string_view why)
{
    return "The bundle " + Quoted(name) + " cannot be opened: " + std::string(why) + ".";
}

}  // namespace

AssetBundle::AssetBundle(Key, std::string name, std::string filePath, std::shared_ptr<const std::string> memory,
                         std::unique_ptr<BundleArchive> archive, BundleIndex index)
    : Asset(std::move(name), AssetType::AssetBundle),
      m_filePath(std::move(filePath)),
      m_memory(std::move(memory)),
      m_archive(std::move(archive)),
      m_index(std::move(index))
{
}

AssetBundle::~AssetBundle() = default;

// ---- Opening ----

std::shared_ptr<AssetBundle> AssetBundle::OpenFile(std::string_view path, std::string& error)
{
    const std::string shown = path.empty() ? std::string("(no path)") : std::string(path);
    LoadedAssets* loaded = LoadedAssets::Current();
    if (!loaded) {
        error = OpenFailure(shown, "no world is running");
        return nullptr;
    }
    std::error_code failure;
    const std::filesystem::path file(path);
    // The system's file calls stop at a NUL, so a path with one inside would open a different,
    // shorter path than the one given. The error_code overload returns false for a missing or
    // unreadable path instead of throwing, and a directory is refused too.
    if (path.empty() || path.find('\0') != std::string_view::npos || !std::filesystem::is_regular_file(file, failure)) {
        error = OpenFailure(shown, "there is no such file");
        return nullptr;
    }
    // Resolves links and relative parts, so that two spellings of one file compare equal in the
    // search for an open bundle below.
    const std::filesystem::path canonical = std::filesystem::canonical(file, failure);
    if (failure) {
        error = OpenFailure(shown, failure.message());
        return nullptr;
    }
    for (const auto& open : loaded->OpenBundles()) {
        if (open->m_filePath == canonical.string()) {
            error = OpenFailure(shown, "it is already open");
            return nullptr;
        }
    }
    std::string why;
    std::unique_ptr<BundleArchive> archive = BundleArchive::OpenFile(canonical, why);
    if (!archive) {
        error = OpenFailure(shown, "it is no readable zip archive (" + why + ")");
        return nullptr;
    }
    std::shared_ptr<AssetBundle> bundle =
        Open(canonical.filename().string(), canonical.string(), nullptr, std::move(archive), why);
    if (!bundle) {
        error = OpenFailure(shown, why);
        return nullptr;
    }
    loaded->AddBundle(bundle);
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::OpenMemory(std::string bytes, const std::string& name, std::string& error)
{
    const std::string shown = name.empty() ? std::string("(memory)") : name;
    LoadedAssets* loaded = LoadedAssets::Current();
    if (!loaded) {
        error = OpenFailure(shown, "no world is running");
        return nullptr;
    }
    for (const auto& open : loaded->OpenBundles()) {
        // A memory bundle has no path to compare, so its whole content decides. Bundles opened
        // from a file hold no m_memory and are passed over.
        if (open->m_memory && *open->m_memory == bytes) {
            error = OpenFailure(shown, "the same bundle is already open");
            return nullptr;
        }
    }
    // The bytes are moved from here on, so the comparison above has to come first. The archive is
    // opened on this buffer, and the bundle takes a reference to it as well.
    auto memory = std::make_shared<const std::string>(std::move(bytes));
    std::string why;
    std::unique_ptr<BundleArchive> archive = BundleArchive::OpenMemory(memory, why);
    if (!archive) {
        error = OpenFailure(shown, "it is no readable zip archive (" + why + ")");
        return nullptr;
    }
    // The bundle gets the name as passed, even when empty; "(memory)" serves only the messages.
    std::shared_ptr<AssetBundle> bundle = Open(name, {}, std::move(memory), std::move(archive), why);
    if (!bundle) {
        error = OpenFailure(shown, why);
        return nullptr;
    }
    loaded->AddBundle(bundle);
    return bundle;
}

// Builds the bundle but does not register it; the callers do that once it has succeeded. The error
// is only the reason, which they wrap in a full sentence with the bundle's name.
std::shared_ptr<AssetBundle> AssetBundle::Open(std::string name, std::string filePath,
                                               std::shared_ptr<const std::string> memory,
                                               std::unique_ptr<BundleArchive> archive, std::string& error)
{
    if (!archive->Has(BundleFormat::IndexEntry)) {
        error = "it has no index (" + std::string(BundleFormat::IndexEntry) + ")";
        return nullptr;
    }
    std::string why;
    const std::optional<std::string> text = archive->Read(BundleFormat::IndexEntry, BundleFormat::MaxIndexBytes, why);
    if (!text) {
        error = "its index cannot be read (" + why + ")";
        return nullptr;
    }
    std::optional<BundleIndex> index = BundleIndex::Parse(*text, why);
    if (!index) {
        error = "its index is bad (" + why + ")";
        return nullptr;
    }
    // Returns true, with the error set, when the entry is absent. Checking at opening refuses an
    // incomplete bundle at once, rather than at some later load.
    auto missing = [&](const std::string& path) {
        if (archive->Has(path)) return false;
        error = "its index names " + Quoted(path) + ", which the archive does not hold";
        return true;
    };
    for (const BundleIndex::Entry& entry : index->assets)
        if (missing(entry.path)) return nullptr;
    for (const std::string& scene : index->scenes)
        if (missing(scene)) return nullptr;
    return std::make_shared<AssetBundle>(Key{}, std::move(name), std::move(filePath), std::move(memory),
                                         std::move(archive), std::move(*index));
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(std::string_view path)
{
    std::string error;
    std::shared_ptr<AssetBundle> bundle = OpenFile(path, error);
    if (!bundle) Debug::LogError(error);
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string bytes, std::string name)
{
    std::string error;
    std::shared_ptr<AssetBundle> bundle = OpenMemory(std::move(bytes), name, error);
    if (!bundle) Debug::LogError(error);
    return bundle;
}

std::shared_ptr<BundleOpenOperation> AssetBundle::LoadFromFileAsync(std::string_view path)
{
    // The absent bytes are what makes Run open by path.
    auto request = std::make_shared<BundleOpenOperation>(BundleOpenOperation::Key{}, std::string(path),
                                                              std::nullopt, std::string());
    FrameOperation::Launch(request);
    return request;
}

std::shared_ptr<BundleOpenOperation> AssetBundle::LoadFromMemoryAsync(std::string bytes, std::string name)
{
    // The bytes count as present even when empty, so Run still takes the memory route and reports
    // the failure from there.
    auto request = std::make_shared<BundleOpenOperation>(BundleOpenOperation::Key{}, std::string(),
                                                              std::move(bytes), std::move(name));
    FrameOperation::Launch(request);
    return request;
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::OpenBundles()
{
    LoadedAssets* loaded = LoadedAssets::Current();
    return loaded ? loaded->OpenBundles() : std::vector<std::shared_ptr<AssetBundle>>{};
}

// ---- Assets ----

const BundleIndex::Entry* AssetBundle::Resolve(std::string_view path, AssetType type) const
{
    if (path.empty()) return nullptr;
    const auto& assets = m_index.assets;
    // At each step an entry of the wanted type goes first; failing one, the first match
    // answers, so that the caller hears of the type it is stored as.
    auto first = [&](auto matches) -> const BundleIndex::Entry* {
        // Remembers the first match of another type while the search goes on. If two entries match
        // "icon" and only the second answers the wanted type, the second is returned; if neither
        // does, the first is.
        const BundleIndex::Entry* any = nullptr;
        for (const BundleIndex::Entry& entry : assets) {
            if (!matches(entry)) continue;
            if (AssetDecoder::Answers(entry.type, type)) return &entry;
            if (!any) any = &entry;
        }
        return any;
    };
    // Four steps, from strict to loose: exact path, path without regard to case, file name, file
    // name without extension. A step that matches ends the search even if its entry has the wrong
    // type, so a looser match never hides a closer one.
    if (auto* exact = first([&](const auto& entry) { return entry.path == path; })) return exact;
    if (auto* cased = first([&](const auto& entry) { return SameIgnoringCase(entry.path, path); })) return cased;
    if (auto* file = first([&](const auto& entry) { return SameIgnoringCase(FileNameOf(entry.path), path); }))
        return file;
    // The whole request is compared with the stem: "hero" finds "units/Hero.txt", but "units/hero"
    // does not.
    return first([&](const auto& entry) { return SameIgnoringCase(StemOf(entry.path), path); });
}

std::shared_ptr<Asset> AssetBundle::Load(std::string_view path, AssetType type, std::string& error)
{
    const std::string about = Quoted(path) + " of the bundle " + Quoted(name());
    if (!IsAlive()) {
        error = "The asset " + about + " cannot be loaded: the bundle is unloaded.";
        return nullptr;
    }
    const BundleIndex::Entry* entry = Resolve(path, type);
    if (!entry) {
        error = "The bundle " + Quoted(name()) + " holds no asset " + Quoted(path) + ".";
        return nullptr;
    }
    // Resolve may hand back an entry of another type, so the type has to be tested again here.
    if (!AssetDecoder::Answers(entry->type, type)) {
        error = "The asset " + about + " is stored as " + ToString(entry->type) + ", not as " + ToString(type) + ".";
        return nullptr;
    }
    // The key is the path in the index, not the requested text, so different spellings share one
    // asset. A cached asset that has been destroyed is empty; it is erased so that the emplace
    // below can store a fresh one, as emplace leaves an existing key alone.
    if (auto cached = m_loaded.find(entry->path); cached != m_loaded.end()) {
        if (cached->second->IsAlive()) return cached->second;
        m_loaded.erase(cached);
    }
    std::string why;
    std::optional<std::string> bytes = m_archive->Read(entry->path, BundleFormat::MaxEntryBytes, why);
    if (!bytes) {
        error = "The asset " + about + " cannot be read: " + why + ".";
        return nullptr;
    }
    DecodedAsset decoded = AssetDecoder::Decode(entry->type, std::string(StemOf(entry->path)), std::move(*bytes));
    if (!decoded.asset) {
        error = "The asset " + about + " cannot be loaded: " + decoded.error + ".";
        return nullptr;
    }
    // Only a decoded asset is cached, so a failed load is tried afresh on the next call.
    m_loaded.emplace(entry->path, decoded.asset);
    return decoded.asset;
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view path, AssetType type)
{
    std::string error;
    std::shared_ptr<Asset> asset = Load(path, type, error);
    if (!asset) Debug::LogError(error);
    return asset;
}

std::shared_ptr<BundleLoadOperation> AssetBundle::LoadAssetAsync(std::string_view path, AssetType type)
{
    // The request shares ownership, so the bundle object lasts until the request has run, even if
    // it is unloaded meanwhile. This needs a bundle held by a shared_ptr, which Open provides.
    auto request = std::make_shared<BundleLoadOperation>(BundleLoadOperation::Key{}, shared_from_this(), std::string(path), type);
    FrameOperation::Launch(request);
    return request;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const
{
    std::vector<std::string> names;
    names.reserve(m_index.assets.size());
    for (const BundleIndex::Entry& entry : m_index.assets) names.push_back(entry.path);
    return names;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const { return m_index.scenes; }

bool AssetBundle::Contains(std::string_view path) const
{
    return IsAlive() && Resolve(path, AssetType::Any) != nullptr;
}

void AssetBundle::Forget(const Asset& asset)
{
    // Matches by identity and only drops the cache's reference; the asset is not destroyed.
    std::erase_if(m_loaded, [&](const auto& entry) { return entry.second.get() == &asset; });
}

int AssetBundle::UnloadUnused()
{
    int freed = 0;
    for (auto it = m_loaded.begin(); it != m_loaded.end();) {
        // A count of one means that only this cache still holds the asset. A plain pointer does
        // not count as a use, so code that wants to keep an asset must hold the shared_ptr.
        if (it->second.use_count() == 1) {
            it->second->Destroy();
            it = m_loaded.erase(it);
            ++freed;
        } else {
            ++it;
        }
    }
    return freed;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects)
{
    if (!IsAlive()) return;
    // Taken out first: destroying an asset may run code that comes back to this bundle.
    auto loaded = std::exchange(m_loaded, {});
    // Without the flag the assets stay alive for those who hold them, and the ones held only by
    // the cache are freed when the local map goes.
    if (unloadAllLoadedObjects)
        for (auto& [path, asset] : loaded) asset->Destroy();
    Destroy();
}

void AssetBundle::ReleaseContent()
{
    // After this the archive pointer is null and the index empty, so GetAllAssetNames and
    // GetAllScenePaths return empty lists. The archive goes before the bundle's reference to the
    // buffer it was opened on.
    m_loaded.clear();
    m_index = BundleIndex();
    m_archive.reset();
    m_memory.reset();
}

// ---- Scenes ----

std::optional<std::string> AssetBundle::FindScene(std::string_view pathOrName) const
{
    if (!IsAlive() || pathOrName.empty()) return std::nullopt;
    // A full pass over the paths comes first, so an exact path wins over a scene name listed
    // earlier. If two scenes share a name, the first listed is returned.
    for (const std::string& scene : m_index.scenes)
        if (scene == pathOrName) return scene;
    for (const std::string& scene : m_index.scenes)
        if (BundleFormat::SceneNameOf(scene) == pathOrName) return scene;
    return std::nullopt;
}

std::optional<std::vector<TemplateNode>> AssetBundle::ReadScene(std::string_view scenePath, std::string& error) const
{
    const std::string about = "The scene " + Quoted(scenePath) + " of the bundle " + Quoted(name());
    if (!IsAlive()) {
        error = about + " cannot be loaded: the bundle is unloaded.";
        return std::nullopt;
    }
    // Takes only the exact path from the index, as FindScene returns it; a bare scene name is
    // refused here.
    if (std::find(m_index.scenes.begin(), m_index.scenes.end(), scenePath) == m_index.scenes.end()) {
        error = about + " is not in the bundle.";
        return std::nullopt;
    }
    std::string why;
    std::optional<std::string> text = m_archive->Read(scenePath, BundleFormat::MaxEntryBytes, why);
    if (!text) {
        error = about + " cannot be read: " + why + ".";
        return std::nullopt;
    }
    std::optional<std::vector<TemplateNode>> roots = TemplateNode::ParseScene(*text, why);
    if (!roots) error = about + " cannot be loaded: " + why + ".";
    return roots;
}

// ---- Requests ----

BundleOpenOperation::BundleOpenOperation(Key, std::string path, std::optional<std::string> bytes,
                                                   std::string name)
    : m_path(std::move(path)), m_bytes(std::move(bytes)), m_name(std::move(name))
{
}

std::shared_ptr<AssetBundle> BundleOpenOperation::bundle()
{
    // Run is what sets m_bundle, so the request has to be completed before the result is read. It
    // is null if opening failed.
    CompleteNow();
    return m_bundle;
}

void BundleOpenOperation::Run()
{
    std::string error;
    m_bundle = m_bytes ? AssetBundle::OpenMemory(std::move(*m_bytes), m_name, error) : AssetBundle::OpenFile(m_path, error);
    // Moving out of the string leaves the optional still set, so it is cleared explicitly.
    m_bytes.reset();
    if (!m_bundle) Debug::LogError(error);
    // An empty text reports success. The result is stored before Finish, so it is in place once
    // the request counts as finished.
    Finish(m_bundle ? std::string() : error);
}

BundleLoadOperation::BundleLoadOperation(Key, std::shared_ptr<AssetBundle> bundle, std::string path, AssetType type)
    : m_bundle(std::move(bundle)), m_path(std::move(path)), m_type(type)
{
}

std::shared_ptr<Asset> BundleLoadOperation::asset()
{
    CompleteNow();
    return m_asset;
}

void BundleLoadOperation::Run()
{
    std::string error;
    // If the bundle was unloaded after the request was made, Load returns null with that as the
    // error. The pointer is given up below, so this body can run only once.
    m_asset = m_bundle->Load(m_path, m_type, error);
    // The request does not keep a closed bundle's memory.
    m_bundle.reset();
    if (!m_asset) Debug::LogError(error);
    Finish(m_asset ? std::string() : error);
}

}  // namespace Engine
