// Built-in resources: lookup by extensionless path inside the resources folder.
#include "platform/engine/Resources.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PathCheck.h"
#include "platform/engine/World.h"
#include "platform/engine/assets/Asset.h"
#include "platform/engine/assets/AssetDecoder.h"
#include "platform/engine/assets/LoadedAssets.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Engine {

// Turns an extensionless path into a file under the resources folder and gives it back as a path,
// raw content or a decoded asset. Candidates lists the matching files in name order, Shipped
// checks that a chosen file resolves inside the root, and ReadFile reads it. Find and the raw Load
// consider just the first candidate, while LoadTyped goes on to the first that fits the wanted
// type and shares the result through the current world's LoadedAssets. Asynchronous loads reach
// the same LoadTyped through ResourceLoadOperation::Run.
std::filesystem::path Resources::Root()
{
    const World* world = World::Current();
    if (!world) return {};
    const ApplicationState& state = Application::Read();
    if (!state.resourcesRoot.empty()) return state.resourcesRoot;
    if (!world->Options().resourcesRoot.empty()) return world->Options().resourcesRoot;
    return state.dataRoot / "resources";
}

void Resources::SetRoot(std::filesystem::path root)
{
    // Without writable application state the change is dropped. An empty root is stored as it is,
    // and Root then falls through to the World's option and the data root.
    if (ApplicationState* state = Application::Writable()) state->resourcesRoot = std::move(root);
}

namespace {

namespace fs = std::filesystem;

std::string Quoted(std::string_view path) { return "\"" + PathCheck::Printable(path) + "\""; }

// The files that `path` may name, by file name; none (logged) for a path that is refused.
std::optional<std::vector<fs::path>> Candidates(std::string_view path)
{
    // A trailing slash or backslash leaves no file name to match, so it is refused like an unsafe
    // path.
    if (!PathCheck::IsSafeRelative(path) || path.back() == '/' || path.back() == '\\') {
        Debug::LogError("The resource path " + Quoted(path) + " is refused: it must be a relative file path.");
        return std::nullopt;
    }
    // From here on an empty list means that nothing was found, which is not logged; nullopt is
    // kept for a refused path, so LoadTyped can word the two errors differently.
    std::vector<fs::path> found;
    const fs::path root = Resources::Root();
    if (root.empty()) return found;
    const fs::path named = root / fs::path(path);
    // The last segment is compared whole with each entry's stem: "a.b" matches a.b.png, and
    // "a.png" matches a.png.txt but not a.png itself.
    const fs::path stem = named.filename();
    std::error_code error;
    fs::directory_iterator it(named.parent_path(), error);
    if (error) return found;
    for (const fs::directory_entry& entry : it)
        if (entry.path().stem() == stem && entry.is_regular_file(error)) found.push_back(entry.path());
    // Directory iteration has no guaranteed order. Sorting by name makes the choice repeatable:
    // a.json comes before a.txt.
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    return found;
}

// A link inside the folder may point anywhere: only what resolves inside it is shipped.
bool Shipped(std::string_view path, const fs::path& file)
{
    if (PathCheck::StaysUnder(Resources::Root(), file)) return true;
    Debug::LogError("The resource " + Quoted(path) + " lies outside the resources folder.");
    return false;
}

std::optional<std::string> ReadFile(std::string_view path, const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        Debug::LogError("The resource " + Quoted(path) + " cannot be opened.");
        return std::nullopt;
    }
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Debug::LogError("The resource " + Quoted(path) + " cannot be read.");
        return std::nullopt;
    }
    return content;
}

// The type a file is read as for a load that asks for `wanted`; none when the file does not answer.
std::optional<AssetType> ReadAs(const fs::path& file, AssetType wanted)
{
    const AssetType stored = AssetDecoder::TypeOfFile(file.filename().string());
    if (wanted == AssetType::Any) return stored;
    // A text file also answers for Bytes and Config. The wanted type is returned in place of Text,
    // so the decoder is asked for that kind.
    if (stored == AssetType::Text && (wanted == AssetType::Bytes || wanted == AssetType::Config)) return wanted;
    if (AssetDecoder::Answers(stored, wanted)) return stored;
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> Resources::Find(std::string_view path)
{
    const std::optional<std::vector<fs::path>> files = Candidates(path);
    // Only the front file counts: when it resolves outside the folder the answer is none, even if
    // a later candidate would pass.
    if (!files || files->empty() || !Shipped(path, files->front())) return std::nullopt;
    return files->front();
}

std::optional<std::string> Resources::Load(std::string_view path)
{
    const std::optional<std::filesystem::path> file = Find(path);
    if (!file) return std::nullopt;
    return ReadFile(path, *file);
}

std::shared_ptr<Asset> Resources::LoadTyped(std::string_view path, AssetType type, std::string& error)
{
    LoadedAssets* loaded = LoadedAssets::Current();
    if (!loaded) {
        error = "The resource " + Quoted(path) + " cannot be loaded: no world is running.";
        return nullptr;
    }
    const std::optional<std::vector<fs::path>> files = Candidates(path);
    if (!files) {
        error = "The resource path " + Quoted(path) + " is refused.";
        return nullptr;
    }
    for (const fs::path& file : *files) {
        const std::optional<AssetType> as = ReadAs(file, type);
        if (!as) continue;
        // A fitting file that is refused or unreadable ends the search; a later candidate does not
        // quietly take its place.
        if (!Shipped(path, file)) break;
        // Text and Bytes share one cache key, so both requests get whichever object was made
        // first. A load as Config has a key of its own and so gets a separate object for the same
        // file.
        const bool text = *as == AssetType::Text || *as == AssetType::Bytes;
        std::error_code failure;
        const std::string key = fs::weakly_canonical(file, failure).string() + '\n' + (text ? "Text" : ToString(*as));
        if (std::shared_ptr<Asset> cached = loaded->FindResource(key)) return cached;
        std::optional<std::string> content = ReadFile(path, file);
        if (!content) break;
        DecodedAsset decoded = AssetDecoder::Decode(*as, file.stem().string(), std::move(*content));
        if (!decoded.asset) {
            error = "The resource " + Quoted(path) + " cannot be loaded: " + decoded.error + ".";
            Debug::LogError(error);
            return nullptr;
        }
        // Only a decoded asset is kept, so a file with bad content is read and decoded again at
        // the next load.
        loaded->KeepResource(key, decoded.asset);
        return decoded.asset;
    }
    // Also reached after the breaks above, whose causes are already logged. A text already in
    // error is left as it was, so callers pass an empty string.
    if (error.empty()) error = "There is no resource " + Quoted(path) + " of type " + ToString(type) + ".";
    return nullptr;
}

std::shared_ptr<Asset> Resources::Load(std::string_view path, AssetType type)
{
    std::string error;
    // The error text is dropped here: bad content has been logged by then, while an absent file or
    // a missing world shows only as null.
    return LoadTyped(path, type, error);
}

std::shared_ptr<ResourceLoadOperation> Resources::LoadAsync(std::string_view path, AssetType type)
{
    // The path is copied into a string because the caller's view may be gone before the load runs.
    // Key can be made only by Resources, which keeps this the one place where operations are
    // built.
    auto request = std::make_shared<ResourceLoadOperation>(ResourceLoadOperation::Key{}, std::string(path), type);
    FrameOperation::Launch(request);
    return request;
}

void Resources::Unload(const std::shared_ptr<Asset>& asset)
{
    if (!asset || !asset->IsAlive()) return;
    if (asset->type() == AssetType::SceneObjectTemplate || asset->type() == AssetType::AssetBundle) {
        Debug::LogError("The asset " + Quoted(asset->name()) + " cannot be unloaded by itself: a " + ToString(asset->type()) +
                        " goes with its bundle or as an unused asset.");
        return;
    }
    // Without a world there is no LoadedAssets to go through, so the asset is destroyed directly.
    if (LoadedAssets* loaded = LoadedAssets::Current()) loaded->Unload(*asset);
    else asset->Destroy();
}

int Resources::UnloadUnusedAssets()
{
    LoadedAssets* loaded = LoadedAssets::Current();
    return loaded ? loaded->UnloadUnused() : 0;
}

ResourceLoadOperation::ResourceLoadOperation(Key, std::string path, AssetType type) : m_path(std::move(path)), m_type(type) {}

std::shared_ptr<Asset> ResourceLoadOperation::asset()
{
    CompleteNow();
    return m_asset;
}

void ResourceLoadOperation::Run()
{
    std::string error;
    m_asset = Resources::LoadTyped(m_path, m_type, error);
    // The asset is stored before Finish is called, and an empty text stands for success.
    Finish(m_asset ? std::string() : error);
}

}  // namespace Engine
