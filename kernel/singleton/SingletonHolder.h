// Helpers that find and build the holder objects of component singletons, and the flag
// that stops any creation once the application is quitting.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/reflect/TypeName.h"

#include <atomic>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Framework {

// Attached to a component-singleton class as
// `static constexpr SingletonPathAttribute SingletonPath{"[QUILL BORNE]/UIManager"};`:
// the holder path, root first, the component's own object last.
class SingletonPathAttribute {
public:
    constexpr explicit SingletonPathAttribute(const char* relativePath) : m_AbsolutePath(relativePath) {}
    constexpr const char* AbsolutePath() const { return m_AbsolutePath; }

private:
    const char* m_AbsolutePath;
};

template <typename T>
concept HasSingletonPath = requires {
    { T::SingletonPath.AbsolutePath() } -> std::convertible_to<const char*>;
};

class SingletonHolder : public Engine::Component {
public:
    // Set by the application when it starts quitting, before the quit notification.
    static bool IsApplicationQuit();
    static void SetIsApplicationQuit(bool quitting);

    template <typename T>
    static T* CreateComponentOnSceneObject(std::string_view path, bool dontDestroy)
    {
        Engine::SceneObject* object = FindSceneObject(path, true, dontDestroy);
        if (object == nullptr) object = CreateDefaultHolder(Engine::Reflect::ShortName<T>(), dontDestroy);
        return object == nullptr ? nullptr : object->AddComponent<T>();
    }

    static Engine::SceneObject* MoveSceneObjectToPath(std::string_view path, bool dontDestroy);
    static Engine::SceneObject* FindSceneObjectOfExist(std::string_view path, bool build, bool dontDestroy);
    static Engine::SceneObject* FindSceneObject(std::string_view path, bool build, bool dontDestroy);
    static Engine::SceneObject* FindSceneObject(Engine::SceneObject* root, std::span<const std::string> subPath,
                                                int index, bool build, bool dontDestroy);

    // A new top-level object "Singleton of <name>", kept across scene loads when asked.
    static Engine::SceneObject* CreateDefaultHolder(std::string_view className, bool dontDestroy);
    static std::vector<std::string> SplitPath(std::string_view path);
};

}  // namespace Quillborne::Framework
