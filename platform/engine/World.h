// The engine instance: owns the scene tree, loads scenes, steps frames and delivers the
// application notifications. One World is current at a time.
#pragma once

#include "platform/engine/Application.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Engine {

std::filesystem::path DefaultDataRoot();

// Per-world state of an engine part that lives beside the World (asset bundles, resources,
// scene loading). One per type, made on first use with the World, stepped once a frame after
// the fixed steps and before the Start pass (so what it builds starts and updates in that
// same frame), and destroyed with the world after its objects.
class WorldExtension {
public:
    virtual ~WorldExtension() = default;
    virtual void OnFrame() {}
};

struct WorldOptions {
    std::filesystem::path dataRoot = DefaultDataRoot();
    // The installed package and the built-in resources folder; empty: under the data root.
    std::filesystem::path packagePath;
    std::filesystem::path resourcesRoot;
    std::string platform = "Android";
    std::string version = "1.0.0";
    float fixedDeltaTime = 0.02f;
    // The most real time the game clock follows in one frame (a long stall is not replayed).
    float maximumDeltaTime = 1.0f / 3;
};

class World {
public:
    explicit World(WorldOptions options = {});
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    static World* Current();

    // A top-level, active object on layer 0.
    SceneObject* CreateObject(std::string name);
    // The object (with its children) or component goes at the end of the frame.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(SceneObject* object);
    void DestroyImmediate(Component* component);

    // The first object of that name that is active in the hierarchy, in tree order.
    SceneObject* Find(std::string_view name) const;
    // The first enabled component of class T (or derived) on an active object.
    template <class T>
    T* FindObjectOfType() const
    {
        for (SceneObject* object : AllObjects()) {
            if (!object->activeInHierarchy()) continue;
            for (T* component : object->GetComponents<T>())
                if (component->enabled()) return component;
        }
        return nullptr;
    }
    std::vector<SceneObject*> RootObjects() const;
    // Every object, parents before children, in sibling order.
    std::vector<SceneObject*> AllObjects() const;

    // Keeps the object's root across scene loads.
    void DontDestroyOnLoad(SceneObject* object);
    void RegisterScene(std::string name, std::function<void(World&)> build);
    // Destroys every object not kept across loads, then builds the scene. An unknown
    // name is logged and changes nothing.
    void LoadScene(std::string_view name);
    // The same for a scene that is built here but not registered (one from a bundle).
    void LoadScene(std::string_view name, const std::function<void(World&)>& build);
    // The build of a registered scene; null when no scene of that name is registered.
    const std::function<void(World&)>* FindScene(std::string_view name) const;
    // The scene of the last LoadScene.
    const std::string& ActiveSceneName() const { return m_activeScene; }

    template <class T>
    T& Extension()
    {
        static_assert(std::is_base_of_v<WorldExtension, T>, "extensions derive from Engine::WorldExtension");
        for (auto& [type, extension] : m_extensions)
            if (type == std::type_index(typeid(T))) return static_cast<T&>(*extension);
        auto made = std::make_unique<T>(*this);
        T& added = *made;
        m_extensions.emplace_back(std::type_index(typeid(T)), std::move(made));
        return added;
    }

    // One frame: clocks, fixed steps, Start, Update, routines, LateUpdate, OnGUI,
    // end-of-frame routines, pending destroys, queued log messages, the keys of the frame let go.
    // Components added after the Start pass start in the next frame.
    void Step(float unscaledDelta);
    void Step(float scaledDelta, float unscaledDelta);

    // Notifications go to live components (active and enabled), as the frame hooks do.
    void Pause(bool paused);
    void Focus(bool focused);
    // OnApplicationQuit to every live component, then every object is destroyed; once only.
    void Quit();
    void LowMemory();
    bool HasQuit() const { return m_quit; }

    const WorldOptions& Options() const { return m_options; }
    RoutineScheduler& Routines() { return m_routines; }

private:
    friend class SceneObject;
    friend class Application;
    friend class Component;

    // ---- Pass order ----
    // Every component in tree order (parents before children, siblings in order, an object's
    // components as added), kept between frames so that a pass walks a list, not the tree.
    // A component added to the object that ends the tree order goes straight to the end, a
    // destroyed one leaves a hole; any other change marks the list stale, and it is rebuilt
    // from the tree before the next outermost pass. Passes walk it by index, up to the size
    // it had when they began: what is added during a pass waits for the next one.
    void Enlist(Component& component, bool atEnd);
    void Delist(Component& component);
    void MarkOrderStale() { m_orderStale = true; }
    void RefreshOrder();
    void ListSubtree(SceneObject& object);
    // Calls `visit` on each listed component, guarding the hooks it runs under that name.
    template <class Visit>
    void ForEachComponent(std::string_view hook, Visit&& visit);

    template <void (Component::*Hook)()>
    void RunPass(std::string_view name);
    void RunFixedSteps(float scaledDelta, float unscaledDelta);
    void RunStartPass();
    void DestroyPending();
    void StepExtensions();
    bool Owns(const SceneObject* object, const char* operation) const;

    WorldOptions m_options;
    ApplicationState m_app;
    RoutineScheduler m_routines;
    // Before the roots: destroying an object takes its components out of the order, and hooks
    // run while it goes use the scratch stacks.
    std::vector<Component*> m_order;
    std::size_t m_orderHoles = 0;
    bool m_orderStale = false;
    int m_passDepth = 0;
    // Set when a component goes live unstarted, so that frames with nothing to start skip the walk.
    bool m_startPending = false;
    HandleStack<SceneObject> m_objectScratch;
    HandleStack<Component> m_componentScratch;
    SiblingList m_roots;
    std::vector<ObjectHandle<SceneObject>> m_pendingObjects;
    std::vector<ObjectHandle<Component>> m_pendingComponents;
    std::map<std::string, std::function<void(World&)>, std::less<>> m_scenes;
    std::string m_activeScene;
    double m_fixedAccumulator = 0;
    bool m_stepping = false;
    bool m_quit = false;
    // Last, so that extensions go first among the members, once the objects are gone.
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldExtension>>> m_extensions;
};

}  // namespace Engine
