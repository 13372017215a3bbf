// Handing out and taking back the instances of one template.
#include "platform/engine/pool/TemplatePool.h"

#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/assets/SceneObjectTemplate.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace Engine {

namespace {

class NoStrategy final : public SpawnStrategy {
public:
    void ProcessRootContainer(Transform&) override {}
    void OnSpawn(Transform&) override {}
    void OnRecycle(Transform&) override {}
};

NoStrategy g_noStrategy;
SpawnStrategy* g_defaultStrategy = &g_noStrategy;

}  // namespace

TemplatePool::TemplatePool(Key, std::shared_ptr<SceneObjectTemplate> templateAsset, TemplatePoolOptions options,
                           std::string groupName)
    : m_template(std::move(templateAsset)), m_options(options), m_name(m_template->name()),
      m_groupName(std::move(groupName))
{
    const TemplateNode& root = m_template->root();
    m_position = root.position;
    m_rotation = root.rotation;
    m_scale = root.scale;
}

// Nothing of the scene is touched here: the pool may go with its group while the world is
// already tearing its objects down.
TemplatePool::~TemplatePool() = default;

void TemplatePool::SetDefaultStrategy(SpawnStrategy* strategy) { g_defaultStrategy = strategy ? strategy : &g_noStrategy; }

SpawnStrategy& TemplatePool::DefaultStrategy() { return *g_defaultStrategy; }

SpawnStrategy& TemplatePool::strategy() const { return m_options.strategy ? *m_options.strategy : DefaultStrategy(); }

// ---- Counts ----

int TemplatePool::SpawnedCount() const
{
    return static_cast<int>(std::count_if(m_spawned.begin(), m_spawned.end(),
                                          [](const auto& entry) { return entry.second.Get() == entry.first; }));
}

std::vector<SceneObject*> TemplatePool::SpawnedInstances() const
{
    std::vector<SceneObject*> out;
    out.reserve(m_spawned.size());
    for (const auto& [key, handle] : m_spawned)
        if (SceneObject* live = handle.Get(); live == key) out.push_back(live);
    return out;
}

int TemplatePool::IdleCount() const
{
    return static_cast<int>(
        std::count_if(m_idle.begin(), m_idle.end(), [](const auto& idle) { return idle.mapped().IsAlive(); }));
}

bool TemplatePool::IsSpawned(const SceneObject& instance) const
{
    // The handle, not the address, decides: a destroyed instance's address may be reused.
    auto entry = m_spawned.find(&instance);
    return entry != m_spawned.end() && entry->second.Get() == &instance;
}

// ---- Life of the pool ----

void TemplatePool::Attach(SceneObject& groupObject)
{
    m_groupObject = ObjectHandle<SceneObject>(&groupObject);
    if (!Container()) return;
    const int amount = std::max(0, m_options.preloadAmount);
    for (int i = 0; i < amount && !m_dropped; ++i) {
        SceneObject* box = Container();
        SceneObject* made = box ? MakeInstance(*box) : nullptr;
        if (!made) return;
        const ObjectHandle<SceneObject> handle(made);
        made->SetActive(false);
        // Idle instances have all been through OnRecycle, preloaded ones included.
        RunHook("OnRecycle", [&] { strategy().OnRecycle(made->transform()); });
        box = Container();
        if (!handle.IsAlive() || !box) continue;
        if (made->Parent() != box) made->SetParent(box);
        if (made->Parent() == box) m_idle.push_back(IdleNode(*made));
    }
}

void TemplatePool::Drop(bool destroyObjects)
{
    if (m_dropped) return;
    m_dropped = true;
    auto spawned = std::exchange(m_spawned, {});
    auto idle = std::exchange(m_idle, {});
    const ObjectHandle<SceneObject> box = std::exchange(m_container, {});
    m_groupObject = {};
    if (!destroyObjects) return;
    // Hooks of a destroyed instance may destroy others: every handle is checked again.
    for (const auto& [address, handle] : spawned)
        if (SceneObject* alive = handle.Get()) alive->GetWorld().DestroyImmediate(alive);
    for (const auto& node : idle)
        if (SceneObject* alive = node.mapped().Get()) alive->GetWorld().DestroyImmediate(alive);
    if (SceneObject* alive = box.Get()) alive->GetWorld().DestroyImmediate(alive);
}

// ---- Spawn and despawn ----

SceneObject* TemplatePool::Spawn()
{
    SceneObject* group = m_dropped ? nullptr : m_groupObject.Get();
    if (!group) return nullptr;
    Spawned::node_type node;
    while (!node && !m_idle.empty()) {
        node = std::move(m_idle.back());
        m_idle.pop_back();
        if (!node.mapped().IsAlive()) node = {};  // destroyed elsewhere: never handed out
    }
    SceneObject* instance = node ? node.mapped().Get() : nullptr;
    if (!instance) {
        SceneObject* box = Container();
        instance = box ? MakeInstance(*box) : nullptr;
        if (!instance || m_dropped) return nullptr;
        node = IdleNode(*instance);
    }
    const ObjectHandle<SceneObject> handle = node.mapped();
    // Inactive while it is placed, so that its hooks see it where it will be.
    instance->SetActive(false);
    instance->SetParent(group);
    if (instance->Parent() != group) {
        Debug::LogError("The pool \"" + m_name + "\" cannot place an instance under \"" + group->name() +
                        "\"; nothing is spawned.");
        return nullptr;
    }
    Place(*instance);
    if (auto placed = m_spawned.insert(std::move(node)); !placed.inserted) {
        placed.position->second = handle;  // the entry of a destroyed object at the same address
    }
    PruneSpawned();

    const std::uint64_t seen = ++m_changes;
    auto stillOut = [&] {
        return !m_dropped && handle.IsAlive() && (m_changes == seen || IsSpawned(*instance));
    };
    instance->SetActive(true);
    if (!stillOut()) return nullptr;
    RunHook("OnSpawn", [&] { strategy().OnSpawn(instance->transform()); });
    // A hook that gave the instance back or destroyed it leaves nothing to hand out.
    return stillOut() ? instance : nullptr;
}

bool TemplatePool::Despawn(SceneObject& instance)
{
    auto entry = m_spawned.find(&instance);
    if (entry == m_spawned.end() || entry->second.Get() != &instance) return false;
    const ObjectHandle<SceneObject> handle = entry->second;
    const std::uint64_t seen = m_changes;
    // While nothing changed the set, `entry` still points at the instance's entry.
    auto stillOut = [&] {
        if (m_dropped || !handle.IsAlive()) return false;
        if (m_changes == seen) return true;
        entry = m_spawned.find(&instance);
        return entry != m_spawned.end() && entry->second.Get() == &instance;
    };
    RunHook("OnRecycle", [&] { strategy().OnRecycle(instance.transform()); });
    // Still listed while OnDisable runs, so that dropping the pool from a hook destroys it too.
    if (stillOut()) instance.SetActive(false);
    SceneObject* box = stillOut() ? Container() : nullptr;
    if (!box || !stillOut()) return true;  // a hook gave it back, destroyed it or dropped the pool
    Spawned::node_type node = m_spawned.extract(entry);
    ++m_changes;
    instance.SetParent(box);
    if (instance.Parent() == box) m_idle.push_back(std::move(node));  // else it is on its way out
    return true;
}

// ---- Helpers ----

TemplatePool::Spawned::node_type TemplatePool::IdleNode(SceneObject& instance)
{
    Spawned scratch;
    return scratch.extract(scratch.emplace(&instance, ObjectHandle<SceneObject>(&instance)).first);
}

SceneObject* TemplatePool::MakeInstance(SceneObject& parent)
{
    SceneObject* made = m_template->Instantiate(&parent);  // logs its own failures
    if (made) made->SetName(m_options.keepTemplateName ? m_name : made->name() + "(Clone)");
    return made;
}

// Made again when other code destroyed it, so that given-back instances always have a home.
SceneObject* TemplatePool::Container()
{
    if (SceneObject* box = m_container.Get()) return box;
    SceneObject* group = m_dropped ? nullptr : m_groupObject.Get();
    if (!group) return nullptr;
    World& world = group->GetWorld();
    SceneObject* box = world.CreateObject(m_name);
    box->SetActive(false);
    box->SetParent(group);
    if (box->Parent() != group) {
        Debug::LogError("The pool \"" + m_name + "\" cannot make its container under \"" + group->name() + "\".");
        world.DestroyImmediate(box);
        return nullptr;
    }
    m_container = ObjectHandle<SceneObject>(box);
    RunHook("ProcessRootContainer", [&] { strategy().ProcessRootContainer(box->transform()); });
    return m_container.Get();
}

void TemplatePool::Place(SceneObject& instance) const
{
    Transform& transform = instance.transform();
    transform.SetLocalPosition(m_position);
    transform.SetLocalRotation(m_rotation);
    transform.SetLocalScale(m_scale);
}

// Instances destroyed while out leave dead entries; sweeping when the map has doubled keeps
// the cost per spawn constant.
void TemplatePool::PruneSpawned()
{
    if (m_spawned.size() < m_pruneAt) return;
    std::erase_if(m_spawned, [](const auto& entry) { return entry.second.Get() != entry.first; });
    ++m_changes;
    m_pruneAt = std::max<std::size_t>(16, 2 * m_spawned.size());
}

// A strategy's failure is logged and the pool goes on, as with any other hook.
template <class F>
void TemplatePool::RunHook(const char* hook, F&& call) const
{
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogException("Pool strategy " + std::string(hook) + " of \"" + m_name + "\": " + e.what());
    } catch (...) {
        Debug::LogException("Pool strategy " + std::string(hook) + " of \"" + m_name + "\": unknown exception");
    }
}

}  // namespace Engine
