// A lazily created single scene component: an existing component of the class is adopted,
// else one is made on its holder object (the class's SingletonPath, or a top-level
// "Singleton of <Class>"). Holders survive scene loads. Main thread only.
#pragma once

#include "kernel/singleton/ISingleton.h"
#include "kernel/singleton/SingletonHolder.h"
#include "platform/engine/ObjectHandle.h"

#include <mutex>

namespace Quillborne::Framework {

template <typename T>
class ComponentSingleton : public SingletonHolder, public ISingleton {
public:
    // Null while the application is quitting, for a component that does not exist yet.
    static T* Instance()
    {
        if (T* alive = s_instance.Get()) return alive;
        std::lock_guard lock(s_lock);
        if (T* alive = s_instance.Get()) return alive;
        return CreateComponentSingleton();
    }

    // The held component, or null; never creates one (for code that must not revive it).
    static T* Existing() { return s_instance.Get(); }

    void OnSingletonInit() override {}

    static T* CreateComponentSingleton()
    {
        if (IsApplicationQuit()) return nullptr;
        Engine::World* world = Engine::World::Current();
        if (world == nullptr) return nullptr;

        T* component = world->FindObjectOfType<T>();
        if (component == nullptr) {
            if constexpr (HasSingletonPath<T>) component = CreateComponentOnSceneObject<T>(T::SingletonPath.AbsolutePath(), true);
            if (component == nullptr) {
                Engine::SceneObject* holder = CreateDefaultHolder(Engine::Reflect::ShortName<T>(), true);
                component = holder == nullptr ? nullptr : holder->AddComponent<T>();
            }
        } else if constexpr (HasSingletonPath<T>) {
            const char* path = T::SingletonPath.AbsolutePath();
            if (Engine::SceneObject* parent = MoveSceneObjectToPath(path, true)) {
                Engine::SceneObject& object = component->sceneObject();
                object.SetParent(parent);
                auto names = SplitPath(path);
                if (!names.empty()) object.SetName(names.back());
            }
        }
        if (component == nullptr) return nullptr;
        // A component whose Awake reads Instance was taken in, hook and all, by that nested
        // call while it was being added: it is not initialised a second time.
        if (s_instance.Get() == component) return component;
        // Stored before the hook runs, so the hook may read Instance itself.
        s_instance = Engine::ObjectHandle<T>(component);
        static_cast<ISingleton*>(component)->OnSingletonInit();
        return component;
    }

protected:
    ComponentSingleton() = default;

private:
    static inline Engine::ObjectHandle<T> s_instance;
    static inline std::recursive_mutex s_lock;
};

}  // namespace Quillborne::Framework
