// Built-in resources: lookup by extensionless path inside the resources folder.
#include "platform/engine/Resources.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PathCheck.h"
#include "platform/engine/World.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace Engine {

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
    if (ApplicationState* state = Application::Writable()) state->resourcesRoot = std::move(root);
}

std::optional<std::filesystem::path> Resources::Find(std::string_view path)
{
    if (!PathCheck::IsSafeRelative(path) || path.back() == '/' || path.back() == '\\') {
        Debug::LogError("The resource path \"" + PathCheck::Printable(path) + "\" is refused: it must be a relative file path.");
        return std::nullopt;
    }
    const std::filesystem::path root = Root();
    if (root.empty()) return std::nullopt;
    const std::filesystem::path named = root / std::filesystem::path(path);
    const std::filesystem::path folder = named.parent_path();
    const std::filesystem::path stem = named.filename();

    std::optional<std::filesystem::path> found;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) return std::nullopt;
    for (const std::filesystem::directory_entry& entry : it) {
        if (entry.path().stem() != stem || !entry.is_regular_file(error)) continue;
        if (!found || entry.path().filename() < found->filename()) found = entry.path();
    }
    // A link inside the folder may point anywhere: only what resolves inside it is shipped.
    if (found && !PathCheck::StaysUnder(root, *found)) {
        Debug::LogError("The resource \"" + PathCheck::Printable(path) + "\" lies outside the resources folder.");
        return std::nullopt;
    }
    return found;
}

std::optional<std::string> Resources::Load(std::string_view path)
{
    const std::optional<std::filesystem::path> file = Find(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in.is_open()) {
        Debug::LogError("The resource \"" + PathCheck::Printable(path) + "\" cannot be opened.");
        return std::nullopt;
    }
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Debug::LogError("The resource \"" + PathCheck::Printable(path) + "\" cannot be read.");
        return std::nullopt;
    }
    return content;
}

}  // namespace Engine
