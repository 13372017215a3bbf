/*
 * Finds or builds the chain of scene objects that a slash-separated path names, and keeps the
 * process-wide quit flag. The path overloads split the text into names and pass them to one
 * walker, which goes down from the top level and may create what is missing. MoveSceneObjectToPath
 * and CreateDefaultHolder supply top-level objects when no path applies. Without a current world
 * they return null.
 */
#include "kernel/singleton/SingletonHolder.h"

namespace Quillborne::Framework {

namespace {
std::atomic<bool> s_isApplicationQuit{false};
}  // namespace

bool SingletonHolder::IsApplicationQuit() { return s_isApplicationQuit.load(); }
void SingletonHolder::SetIsApplicationQuit(bool quitting) { s_isApplicationQuit.store(quitting); }

// Empty names are dropped, so "/a//b/" gives "a" and "b", and an empty path gives an empty list.
std::vector<std::string> SingletonHolder::SplitPath(std::string_view path)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) names.emplace_back(path.substr(start, slash - start));
        // After the last name slash equals path.size(), so start moves one past it and the loop
        // ends.
        start = slash + 1;
    }
    return names;
}

Engine::SceneObject* SingletonHolder::CreateDefaultHolder(std::string_view className, bool dontDestroy)
{
    Engine::World* world = Engine::World::Current();
    if (world == nullptr) return nullptr;
    Engine::SceneObject* object = world->CreateObject("Singleton of " + std::string(className));
    if (dontDestroy) world->DontDestroyOnLoad(object);
    return object;
}

// Returns the parent for the caller to attach to and moves nothing itself. A path with a single
// name has no parent part, so a new top-level "Singleton" object is made.
Engine::SceneObject* SingletonHolder::MoveSceneObjectToPath(std::string_view path, bool dontDestroy)
{
    Engine::SceneObject* object = FindSceneObjectOfExist(path, true, dontDestroy);
    if (object == nullptr) {
        Engine::World* world = Engine::World::Current();
        if (world == nullptr) return nullptr;
        object = world->CreateObject("Singleton");
        if (dontDestroy) world->DontDestroyOnLoad(object);
    }
    return object;
}

Engine::SceneObject* SingletonHolder::FindSceneObjectOfExist(std::string_view path, bool build, bool dontDestroy)
{
    std::vector<std::string> names = SplitPath(path);
    if (names.empty()) return nullptr;
    // The last name is the component's own object: "[QUILL BORNE]/UIManager" leaves "[QUILL
    // BORNE]" to find or build.
    names.pop_back();
    if (names.empty()) return nullptr;
    return FindSceneObject(nullptr, names, 0, build, dontDestroy);
}

Engine::SceneObject* SingletonHolder::FindSceneObject(std::string_view path, bool build, bool dontDestroy)
{
    std::vector<std::string> names = SplitPath(path);
    if (names.empty()) return nullptr;
    return FindSceneObject(nullptr, names, 0, build, dontDestroy);
}

Engine::SceneObject* SingletonHolder::FindSceneObject(Engine::SceneObject* root, std::span<const std::string> subPath,
                                                      int index, bool build, bool dontDestroy)
{
    Engine::World* world = Engine::World::Current();
    if (world == nullptr) return nullptr;
    for (; index < static_cast<int>(subPath.size()); ++index) {
        const std::string& name = subPath[static_cast<std::size_t>(index)];
        // With no root the name is looked up in the world; each later name is looked up under the
        // object just found.
        Engine::SceneObject* found = root == nullptr ? world->Find(name) : root->FindChild(name);
        if (found == nullptr && build) {
            found = world->CreateObject(name);
            if (root != nullptr) found->SetParent(root);
            // Marked only when created here. Objects made further down hang below this one and are
            // not marked themselves.
            if (index == 0 && dontDestroy) world->DontDestroyOnLoad(found);
        }
        if (found == nullptr) return nullptr;
        root = found;
    }
    return root;
}

}  // namespace Quillborne::Framework
