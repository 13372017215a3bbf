// The World: scene tree ownership, destruction, scene loads and the frame driver.
#include "platform/engine/World.h"

#include "platform/device/RuntimePermissions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Input.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/gui/Gui.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>

namespace Engine {

namespace {

World* g_current = nullptr;

// Deltas that are negative or not finite count as no time at all.
float Sanitized(float delta) { return std::isfinite(delta) && delta > 0 ? delta : 0.0f; }

}  // namespace

std::filesystem::path DefaultDataRoot()
{
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) temp = "/tmp";
    return temp / "quillborne-engine";
}

World::World(WorldOptions options) : m_options(std::move(options))
{
    const WorldOptions defaults;
    if (!std::isfinite(m_options.fixedDeltaTime) || m_options.fixedDeltaTime <= 0) {
        Debug::LogError("The fixed time step must be positive; the default is used.");
        m_options.fixedDeltaTime = defaults.fixedDeltaTime;
    }
    if (!std::isfinite(m_options.maximumDeltaTime) || m_options.maximumDeltaTime <= 0) {
        Debug::LogError("The maximum frame time must be positive; the default is used.");
        m_options.maximumDeltaTime = defaults.maximumDeltaTime;
    }
    std::error_code error;
    std::filesystem::path root = std::filesystem::absolute(m_options.dataRoot, error);
    m_app.dataRoot = error ? m_options.dataRoot : root;
    m_app.platform = m_options.platform;
    m_app.version = m_options.version;
    Time::Reset(m_options.fixedDeltaTime);
    Screen::Reset();
    Input::Reset();
    LayerMask::Reset();
    RuntimePermissions::Reset();
    Debug::SetMainThread(std::this_thread::get_id());
    g_current = this;
}

World::~World()
{
    // A background save writes under this World's data root, which may go with the World.
    PlayerPrefs::WaitForSave();
    // OnDestroy may create objects of its own: give those one more round, then just free.
    for (int round = 0; round < 2 && !m_roots.Empty(); ++round) {
        std::vector<SceneObject*> roots = RootObjects();
        std::vector<ObjectHandle<SceneObject>> handles(roots.begin(), roots.end());
        for (const auto& root : handles)
            if (SceneObject* alive = root.Get()) DestroyImmediate(alive);
    }
    m_roots.Clear();
    if (g_current == this) g_current = nullptr;
}

World* World::Current() { return g_current; }

SceneObject* World::CreateObject(std::string name)
{
    m_roots.Add(std::make_unique<SceneObject>(SceneObject::Key{}, *this, std::move(name)));
    return m_roots.Last();
}

bool World::Owns(const SceneObject* object, const char* operation) const
{
    if (&object->GetWorld() == this) return true;
    Debug::LogError(std::string(operation) + ": \"" + object->name() + "\" belongs to another world.");
    return false;
}

void World::Destroy(SceneObject* object)
{
    if (!object || object->m_pendingDestroy || !Owns(object, "Destroy")) return;
    object->m_pendingDestroy = true;
    m_pendingObjects.emplace_back(object);
}

void World::Destroy(Component* component)
{
    if (!component || component->m_pendingDestroy || !Owns(&component->sceneObject(), "Destroy")) return;
    component->m_pendingDestroy = true;
    m_pendingComponents.emplace_back(component);
}

void World::DestroyImmediate(SceneObject* object)
{
    if (!object || object->m_destroying || !Owns(object, "DestroyImmediate")) return;
    const ObjectHandle<SceneObject> self(object);
    HandleStack<SceneObject>::Frame parts(m_objectScratch);
    // Marked first: the subtree reads as inactive to its own hooks and cannot be destroyed,
    // re-parented or given children twice while they run. An object without children (nearly
    // every one) stays without while it goes, so it needs no list of parts.
    const bool alone = object->m_children.Empty();
    if (alone) {
        object->m_destroying = true;
    } else {
        object->VisitSubtree([&parts](SceneObject& part) {
            part.m_destroying = true;
            parts.Push(&part);
        });
    }
    // Every disable before any destroy; each object's components as they are when it comes up.
    const auto eachComponent = [&](auto&& visit) {
        const auto visitPart = [&](SceneObject& part) {
            // A single component needs no snapshot: nothing comes after it to check.
            if (part.m_components.Size() == 1) {
                visit(*part.m_components[0]);
                return;
            }
            HandleStack<Component>::Frame components(m_componentScratch);
            part.PushComponents(components);
            for (std::size_t j = 0; j < components.Size(); ++j)
                if (Component* alive = components[j]) visit(*alive);
        };
        if (alone) {
            if (SceneObject* part = self.Get()) visitPart(*part);
            return;
        }
        for (std::size_t i = 0; i < parts.Size(); ++i)
            if (SceneObject* part = parts[i]) visitPart(*part);
    };
    eachComponent([](Component& component) { component.Reconcile(); });
    eachComponent([](Component& component) {
        if (component.m_destroying) return;
        component.m_destroying = true;
        if (component.m_awoken) InvokeGuarded("OnDestroy", [&component] { component.OnDestroy(); });
    });
    // A hook may have destroyed an ancestor at once, and this object with it.
    if (!self.IsAlive()) return;
    std::unique_ptr<SceneObject> doomed = object->Siblings().Take(*object);
}

void World::DestroyImmediate(Component* component)
{
    if (!component || component->m_destroying || !Owns(&component->sceneObject(), "DestroyImmediate")) return;
    ObjectHandle<Component> handle(component);
    component->m_destroying = true;
    component->StopAllRoutines();
    component->Reconcile();
    if (component->m_awoken) InvokeGuarded("OnDestroy", [component] { component->OnDestroy(); });
    if (handle.IsAlive()) component->sceneObject().Remove(*component);
}

SceneObject* World::Find(std::string_view name) const
{
    for (SceneObject* object : AllObjects())
        if (object->name() == name && object->activeInHierarchy()) return object;
    return nullptr;
}

std::vector<SceneObject*> World::RootObjects() const
{
    std::vector<SceneObject*> roots;
    roots.reserve(static_cast<std::size_t>(m_roots.Count()));
    for (SceneObject* root : m_roots) roots.push_back(root);
    return roots;
}

std::vector<SceneObject*> World::AllObjects() const
{
    std::vector<SceneObject*> all;
    for (SceneObject* root : m_roots) root->VisitSubtree([&all](SceneObject& object) { all.push_back(&object); });
    return all;
}

void World::DontDestroyOnLoad(SceneObject* object)
{
    if (object && Owns(object, "DontDestroyOnLoad")) object->Root().m_keepOnLoad = true;
}

void World::RegisterScene(std::string name, std::function<void(World&)> build)
{
    m_scenes.insert_or_assign(std::move(name), std::move(build));
}

void World::LoadScene(std::string_view name)
{
    auto scene = m_scenes.find(name);
    if (scene == m_scenes.end()) {
        Debug::LogError("Scene \"" + std::string(name) + "\" is not registered; nothing was loaded.");
        return;
    }
    // A copy: the build may register scenes itself.
    const std::function<void(World&)> build = scene->second;
    LoadScene(name, build);
}

const std::function<void(World&)>* World::FindScene(std::string_view name) const
{
    auto scene = m_scenes.find(name);
    return scene == m_scenes.end() ? nullptr : &scene->second;
}

void World::LoadScene(std::string_view name, const std::function<void(World&)>& build)
{
    std::vector<SceneObject*> roots = RootObjects();
    std::vector<ObjectHandle<SceneObject>> handles(roots.begin(), roots.end());
    for (const auto& root : handles)
        if (SceneObject* alive = root.Get(); alive && !alive->m_keepOnLoad) DestroyImmediate(alive);
    m_activeScene = std::string(name);
    if (build) InvokeGuarded("Scene build", [&] { build(*this); });
}

// ---- Pass order ----

void World::Enlist(Component& component, bool atEnd)
{
    if (m_orderStale) return;  // the rebuild lists it
    if (!atEnd) {
        m_orderStale = true;
        return;
    }
    // Holes are closed between passes; a world that never steps closes them here.
    if (m_passDepth == 0 && m_orderHoles > m_order.size() / 2) RefreshOrder();
    component.m_orderSlot = static_cast<std::uint32_t>(m_order.size());
    m_order.push_back(&component);
}

void World::Delist(Component& component)
{
    const std::uint32_t slot = std::exchange(component.m_orderSlot, Component::NotListed);
    if (slot == Component::NotListed) return;
    m_order[slot] = nullptr;
    ++m_orderHoles;
    // Outside a pass the list may shrink at once; inside one, the pass holds its length.
    if (m_passDepth > 0) return;
    while (!m_order.empty() && !m_order.back()) {
        m_order.pop_back();
        --m_orderHoles;
    }
}

void World::RefreshOrder()
{
    if (m_orderStale) {
        for (Component* component : m_order)
            if (component) component->m_orderSlot = Component::NotListed;
        m_order.clear();
        for (SceneObject* root : m_roots) ListSubtree(*root);
        m_orderStale = false;
    } else if (m_orderHoles > 0) {
        std::erase(m_order, nullptr);
        for (std::size_t i = 0; i < m_order.size(); ++i) m_order[i]->m_orderSlot = static_cast<std::uint32_t>(i);
    }
    m_orderHoles = 0;
}

void World::ListSubtree(SceneObject& object)
{
    for (Component* component : object.m_components) {
        component->m_orderSlot = static_cast<std::uint32_t>(m_order.size());
        m_order.push_back(component);
    }
    for (SceneObject* child : object.m_children) ListSubtree(*child);
}

template <class Visit>
void World::ForEachComponent(std::string_view hook, Visit&& visit)
{
    if (m_passDepth == 0) RefreshOrder();
    ++m_passDepth;
    const struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{m_passDepth};
    // One guard around the walk rather than one per call: a hook that throws is logged (the
    // rethrow hands it to the one logging guard) and the walk goes on with the next component.
    const auto walk = [&](std::size_t count, auto&& at) {
        for (std::size_t i = 0; i < count;) {
            try {
                for (; i < count; ++i)
                    if (Component* component = at(i)) visit(*component);
            } catch (...) {
                InvokeGuarded(hook, [] { throw; });
                ++i;
            }
        }
    };
    if (m_orderStale) {
        // Only a pass run from inside another one meets a stale list: it takes the tree as it is now.
        std::vector<ObjectHandle<Component>> snapshot;
        for (SceneObject* object : AllObjects())
            for (Component* component : object->m_components) snapshot.emplace_back(component);
        walk(snapshot.size(), [&snapshot](std::size_t i) { return snapshot[i].Get(); });
        return;
    }
    // By index, up to the length at the start: hooks may add, destroy or disable anything,
    // themselves included.
    walk(m_order.size(), [this](std::size_t i) { return m_order[i]; });
}

// ---- Frame driver ----

void World::Step(float unscaledDelta) { Step(unscaledDelta * Time::timeScale(), unscaledDelta); }

void World::Step(float scaledDelta, float unscaledDelta)
{
    MainThread::Check("World::Step");
    if (m_stepping) {
        Debug::LogError("A frame cannot be stepped from inside a frame.");
        return;
    }
    m_stepping = true;
    const struct Done {
        bool& stepping;
        ~Done() { stepping = false; }
    } done{m_stepping};
    scaledDelta = Sanitized(scaledDelta);
    unscaledDelta = Sanitized(unscaledDelta);
    if (unscaledDelta > m_options.maximumDeltaTime) scaledDelta *= m_options.maximumDeltaTime / unscaledDelta;

    Time::BeginFrame(scaledDelta, unscaledDelta);
    RunFixedSteps(scaledDelta, unscaledDelta);
    StepExtensions();
    RunStartPass();
    RunPass<&Component::Update>("Update");
    m_routines.RunFramePass();
    RunPass<&Component::LateUpdate>("LateUpdate");
    {
        // The GUI backend's pass wraps every component's OnGUI; it closes what one left open.
        GUI::BeginPass();
        const struct EndGuiPass {
            ~EndGuiPass() { GUI::EndPass(); }
        } endGuiPass;
        RunPass<&Component::OnGUI>("OnGUI");
    }
    m_routines.RunEndOfFramePass();
    DestroyPending();
    Debug::DispatchQueued();
    // Last: keys pressed for this frame stay down through every pass of it.
    Input::EndFrame();
}

void World::RunFixedSteps(float scaledDelta, float unscaledDelta)
{
    m_fixedAccumulator += scaledDelta;
    // The step is read each time round: a fixed update may change it.
    for (float step = Time::fixedDeltaTime(); m_fixedAccumulator >= step; step = Time::fixedDeltaTime()) {
        m_fixedAccumulator -= step;
        Time::BeginFixedStep(scaledDelta > 0 ? step * (unscaledDelta / scaledDelta) : step);
        RunPass<&Component::FixedUpdate>("FixedUpdate");
        Time::EndFixedStep();
    }
}

void World::StepExtensions()
{
    // By index: a step may make another extension.
    for (std::size_t i = 0; i < m_extensions.size(); ++i) {
        WorldExtension* extension = m_extensions[i].second.get();
        InvokeGuarded("World extension", [extension] { extension->OnFrame(); });
    }
}

void World::RunStartPass()
{
    // Cleared first: what goes live during the walk, behind it, starts in the next frame's walk.
    if (!std::exchange(m_startPending, false)) return;
    ForEachComponent("Start", [](Component& component) {
        if (!component.m_live || component.m_started) return;
        component.m_started = true;
        component.Start();
    });
}

template <void (Component::*Hook)()>
void World::RunPass(std::string_view name)
{
    ForEachComponent(name, [](Component& component) {
        if (component.m_live && component.m_started) (component.*Hook)();
    });
}

void World::DestroyPending()
{
    // OnDestroy may mark more objects: they go in this frame too.
    while (!m_pendingObjects.empty() || !m_pendingComponents.empty()) {
        auto objects = std::exchange(m_pendingObjects, {});
        for (const auto& object : objects)
            if (SceneObject* alive = object.Get()) DestroyImmediate(alive);
        auto components = std::exchange(m_pendingComponents, {});
        for (const auto& component : components)
            if (Component* alive = component.Get()) DestroyImmediate(alive);
    }
}

// ---- Notifications ----

void World::Pause(bool paused)
{
    ForEachComponent("OnApplicationPause", [paused](Component& c) {
        if (c.m_live) c.OnApplicationPause(paused);
    });
}

void World::Focus(bool focused)
{
    ForEachComponent("OnApplicationFocus", [focused](Component& c) {
        if (c.m_live) c.OnApplicationFocus(focused);
    });
}

void World::Quit()
{
    if (m_quit) return;
    m_quit = true;
    ForEachComponent("OnApplicationQuit", [](Component& c) {
        if (c.m_live) c.OnApplicationQuit();
    });
    std::vector<SceneObject*> roots = RootObjects();
    std::vector<ObjectHandle<SceneObject>> handles(roots.begin(), roots.end());
    for (const auto& root : handles)
        if (SceneObject* alive = root.Get()) DestroyImmediate(alive);
}

void World::LowMemory()
{
    // A copy: a listener may add or remove listeners.
    const auto listeners = m_app.lowMemoryListeners;
    for (const auto& listener : listeners)
        InvokeGuarded("Low-memory listener", [&] { listener.callback(); });
}

}  // namespace Engine
