// Scene loading: where scenes come from, which objects belong to which loaded scene, and the
// ordered queue of asynchronous scene operations.
#include "platform/engine/assets/SceneLoader.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/PathCheck.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/BundleFormat.h"
#include "platform/engine/assets/LoadedAssets.h"
#include "platform/engine/assets/SceneObjectTemplate.h"

#include <algorithm>
#include <set>

namespace Engine {

namespace {

// Keeps for each World a list of loaded scenes, the handle of the active one and the tickets of
// pending operations. The static calls fetch that state from the current World and call Sync
// before they read the list, as the World may have loaded a scene by itself. Resolve turns a name
// into a bundle's scene or a registered build; Activate makes the objects and records the roots
// that appeared. Asynchronous calls resolve at once and take a ticket; Advance does the rest, and
// changes the list only when its ticket is the lowest one left.
constexpr int kLoadFrames = 3;

std::string Quoted(std::string_view text) { return "\"" + PathCheck::Printable(text) + "\""; }

// What Resolve found, enough to build the scene in a later frame. fromBundle tells which of bundle
// and build counts; a registered scene has the same text as name and path.
struct SceneSource {
    std::string name;
    std::string path;
    std::weak_ptr<AssetBundle> bundle;  // for a bundle's scene
    std::function<void(World&)> build;  // for a registered scene (may be empty)
    bool fromBundle = false;
};

struct SceneRecord {
    SceneInfo info;
    // Held as handles, so a root destroyed elsewhere reads as null and drops out of RootsOf.
    std::vector<ObjectHandle<SceneObject>> roots;  // made by the load
    bool leaving = false;                          // an unload is queued for it
};

bool Names(const SceneInfo& info, std::string_view name) { return info.name == name || info.path == name; }

class SceneState : public WorldExtension {
public:
    explicit SceneState(World& world) : m_world(world) {}

    static SceneState* Current()
    {
        World* world = World::Current();
        return world ? &world->Extension<SceneState>() : nullptr;
    }

    World& world() { return m_world; }

    // A scene that the World loaded by itself replaces the list.
    void Sync()
    {
        // m_seen is the World's scene name as last known here. Activate updates it after its own
        // single loads, so a difference means the World changed scenes without this class. The new
        // record has no roots: as the active scene it gets the unclaimed objects through RootsOf.
        if (m_world.ActiveSceneName() == m_seen) return;
        m_seen = m_world.ActiveSceneName();
        m_scenes.clear();
        m_active = 0;
        if (m_seen.empty()) return;
        m_scenes.push_back({{m_nextHandle++, m_seen, m_seen}, {}, false});
        m_active = m_scenes.back().info.handle;
    }

    std::optional<SceneSource> Resolve(std::string_view name) const
    {
        if (name.empty()) return std::nullopt;
        // Bundles are asked first, in the order they were opened, so a bundle's scene hides a
        // registered one of the same name.
        if (LoadedAssets* loaded = LoadedAssets::Current()) {
            for (const auto& bundle : loaded->OpenBundles())
                if (std::optional<std::string> path = bundle->FindScene(name))
                    return SceneSource{BundleFormat::SceneNameOf(*path), *path, bundle, {}, true};
        }
        if (const std::function<void(World&)>* build = m_world.FindScene(name))
            return SceneSource{std::string(name), std::string(name), {}, *build, false};
        return std::nullopt;
    }

    // Builds the scene from its content (a bundle's) or its build (a registered one).
    SceneInfo Activate(const SceneSource& source, const std::vector<TemplateNode>* content, SceneLoadMode mode)
    {
        Sync();
        std::vector<ObjectHandle<SceneObject>> made;
        auto build = [&](World& world) {
            const std::vector<SceneObject*> roots = world.RootObjects();
            // The roots present before the build are remembered, and whatever is new afterwards
            // belongs to this scene. Handles are used rather than pointers because the build may
            // destroy an old root, and a new object could then get the same address.
            const std::vector<ObjectHandle<SceneObject>> before(roots.begin(), roots.end());
            InvokeGuarded("Scene build", [&] {
                if (content)
                    for (const TemplateNode& node : *content) node.Build(world, nullptr, node.name);
                else if (source.build)
                    source.build(world);
            });
            for (SceneObject* root : world.RootObjects()) {
                const bool old = std::any_of(before.begin(), before.end(), [root](const auto& h) { return h.Get() == root; });
                if (!old) made.emplace_back(root);
            }
        };
        // LoadScene has to run build before it returns, since made is read just below. m_seen is
        // updated at once, or the next Sync would take this load for one of the World's own and
        // replace the record with one without roots.
        if (mode == SceneLoadMode::Single) {
            m_world.LoadScene(source.name, build);
            m_seen = m_world.ActiveSceneName();
            m_scenes.clear();
        } else {
            build(m_world);
        }
        m_scenes.push_back({{m_nextHandle++, source.name, source.path}, std::move(made), false});
        // An additive load leaves the active scene alone unless there is none. Handles start at 1,
        // so 0 is free to mean no active scene.
        if (mode == SceneLoadMode::Single || m_active == 0) m_active = m_scenes.back().info.handle;
        return m_scenes.back().info;
    }

    // The pointer goes into m_scenes and holds only until a record is added or removed.
    SceneRecord* Find(int handle)
    {
        auto found = std::find_if(m_scenes.begin(), m_scenes.end(), [handle](const auto& r) { return r.info.handle == handle; });
        return found == m_scenes.end() ? nullptr : &*found;
    }

    // With staying set, records already queued for unloading are passed over. Two unload calls for
    // a scene loaded twice therefore pick two different instances.
    SceneRecord* FindByName(std::string_view name, bool staying)
    {
        for (SceneRecord& record : m_scenes)
            if (Names(record.info, name) && !(staying && record.leaving)) return &record;
        return nullptr;
    }

    // Counts the scenes that will be left once the queued unloads are done. With three loaded and
    // one leaving it gives 2, so one more unload is accepted; after that it gives 1 and the next
    // is refused.
    int Staying() const
    {
        return static_cast<int>(std::count_if(m_scenes.begin(), m_scenes.end(), [](const auto& r) { return !r.leaving; }));
    }

    // Objects made by the scene's load, plus, for the active scene, those made since that no
    // load claims; never objects kept across loads.
    std::vector<SceneObject*> RootsOf(const SceneRecord& record) const
    {
        std::vector<SceneObject*> roots;
        // Say A is active with root a, B was added with root b, and code then makes x. The claimed
        // set is {a, b}, so A gets a and x, while B gets only b. If B becomes active, x goes to B.
        std::set<SceneObject*> claimed;
        for (const SceneRecord& other : m_scenes)
            for (const auto& root : other.roots)
                if (SceneObject* alive = root.Get()) claimed.insert(alive);
        for (SceneObject* root : m_world.RootObjects()) {
            if (root->IsDontDestroyOnLoad()) continue;
            const bool own = std::any_of(record.roots.begin(), record.roots.end(), [root](const auto& h) { return h.Get() == root; });
            if (own || (record.info.handle == m_active && !claimed.contains(root))) roots.push_back(root);
        }
        return roots;
    }

    // Empty on success.
    std::string Unload(int handle)
    {
        SceneRecord* record = Find(handle);
        if (!record) return "it is no longer loaded";
        if (m_scenes.size() == 1) return "the last loaded scene cannot be unloaded";
        // Gathered while the record is still listed and m_active is unchanged, as both decide what
        // RootsOf returns. Handles are needed because destroying one root may take another with
        // it.
        const std::vector<ObjectHandle<SceneObject>> doomed = [&] {
            const std::vector<SceneObject*> roots = RootsOf(*record);
            return std::vector<ObjectHandle<SceneObject>>(roots.begin(), roots.end());
        }();
        // The list and the active handle are settled before any object is destroyed, so code that
        // runs during the destruction finds the scene already gone. record must not be used from
        // here on. The size check above ensures that a first scene remains to become active.
        std::erase_if(m_scenes, [handle](const auto& r) { return r.info.handle == handle; });
        if (m_active == handle) m_active = m_scenes.front().info.handle;
        for (const auto& root : doomed)
            if (SceneObject* alive = root.Get()) m_world.DestroyImmediate(alive);
        return {};
    }

    const SceneRecord* Active() const
    {
        auto found = std::find_if(m_scenes.begin(), m_scenes.end(), [this](const auto& r) { return r.info.handle == m_active; });
        return found == m_scenes.end() ? nullptr : &*found;
    }

    void SetActive(int handle) { m_active = handle; }
    const std::vector<SceneRecord>& Scenes() const { return m_scenes; }

    // Scene operations finish in the order they were started.
    int TakeTicket()
    {
        // Tickets only grow, and the lowest one still in the set is the head. With 4, 5 and 6
        // pending, 5 may fail and leave early; 6 still waits for 4.
        m_tickets.insert(m_nextTicket);
        return m_nextTicket++;
    }
    bool IsHead(int ticket) const { return !m_tickets.empty() && *m_tickets.begin() == ticket; }
    void Release(int ticket) { m_tickets.erase(ticket); }

private:
    World& m_world;
    std::vector<SceneRecord> m_scenes;
    int m_active = 0;
    int m_nextHandle = 1;
    std::string m_seen;
    std::set<int> m_tickets;
    int m_nextTicket = 1;
};

// The state of the world an operation was started in, while that world lives.
SceneState& StateOf(World& world) { return world.Extension<SceneState>(); }

}  // namespace

// ---- Loading ----

SceneLoadOperation::SceneLoadOperation(Key, World* world, std::string name, SceneLoadMode mode, int ticket)
    : m_world(world), m_name(std::move(name)), m_mode(mode), m_ticket(ticket)
{
}

SceneLoadOperation::~SceneLoadOperation() = default;

// The ticket has to be released on failure too, or every later operation would wait for it
// forever.
void SceneLoadOperation::Fail(std::string error)
{
    Debug::LogError(error);
    StateOf(*m_world).Release(m_ticket);
    Finish(std::move(error));
}

void SceneLoadOperation::Advance()
{
    if (!m_failure.empty()) return Fail(std::move(m_failure));
    if (m_step < kLoadFrames) {
        ++m_step;
        // Progress goes 0.3, 0.6, 0.9 over the three steps. Activation is tried in the next call
        // of Advance at the earliest.
        SetProgress(LoadedProgress * static_cast<float>(m_step) / kLoadFrames);
        if (m_step == kLoadFrames && m_fromBundle) {
            // Both checks are needed: a caller may still hold an unloaded bundle, so the lock can
            // succeed on one that is no longer alive.
            const std::shared_ptr<AssetBundle> bundle = m_bundle.lock();
            if (!bundle || !bundle->IsAlive())
                return Fail("The scene " + Quoted(m_name) + " cannot be loaded: its bundle was unloaded.");
            std::string error;
            std::optional<std::vector<TemplateNode>> content = bundle->ReadScene(m_path, error);
            if (!content) return Fail(error);
            // From here the operation owns the parsed trees, so the bundle may be unloaded while
            // activation is held back.
            m_content = std::make_shared<const std::vector<TemplateNode>>(std::move(*content));
        }
        return;
    }
    SceneState& state = StateOf(*m_world);
    // An operation whose activation is held back keeps its ticket, so the scene operations started
    // after it wait as well.
    if (!m_allow || !state.IsHead(m_ticket)) return;
    const SceneSource source{m_name, m_path, m_bundle, m_build, m_fromBundle};
    m_scene = state.Activate(source, m_content.get(), m_mode);
    m_content.reset();
    state.Release(m_ticket);
    Finish();
}

// ---- Unloading ----

SceneUnloadOperation::SceneUnloadOperation(Key, World* world, std::string name, int handle, int ticket,
                                           std::string failure)
    : m_world(world), m_name(std::move(name)), m_handle(handle), m_ticket(ticket), m_failure(std::move(failure))
{
}

SceneUnloadOperation::~SceneUnloadOperation() = default;

void SceneUnloadOperation::Advance()
{
    SceneState& state = StateOf(*m_world);
    // A failure known from the start touches no scene, so it is reported without waiting for its
    // turn.
    if (m_failure.empty()) {
        if (!state.IsHead(m_ticket)) return;
        // Unload checks again because things may have changed since the call: a single load
        // earlier in the queue removes the scene, and the handle is then no longer found.
        const std::string why = state.Unload(m_handle);
        if (!why.empty()) m_failure = "The scene " + Quoted(m_name) + " cannot be unloaded: " + why + ".";
    }
    state.Release(m_ticket);
    if (!m_failure.empty()) Debug::LogError(m_failure);
    Finish(std::move(m_failure));
}

// ---- The loader ----

namespace {

// Also syncs the state, so the caller can use the scene list directly. Returns null after logging
// when no world is running.
SceneState* StateOrLog(std::string_view what, std::string_view name)
{
    SceneState* state = SceneState::Current();
    if (!state) Debug::LogError("The scene " + Quoted(name) + " cannot be " + std::string(what) + ": no world is running.");
    else state->Sync();
    return state;
}

std::string Unknown(std::string_view name)
{
    return "The scene " + Quoted(name) + " cannot be loaded: no open bundle holds it and no scene of that name is registered.";
}

}  // namespace

bool SceneLoader::LoadScene(std::string_view name, SceneLoadMode mode)
{
    SceneState* state = StateOrLog("loaded", name);
    if (!state) return false;
    const std::optional<SceneSource> source = state->Resolve(name);
    if (!source) {
        Debug::LogError(Unknown(name));
        return false;
    }
    // The content is read in full before Activate, because a single load destroys the old objects
    // and bad content must be found before that.
    std::optional<std::vector<TemplateNode>> content;
    if (source->fromBundle) {
        std::string error;
        const std::shared_ptr<AssetBundle> bundle = source->bundle.lock();
        if (bundle) content = bundle->ReadScene(source->path, error);
        if (!content) {
            Debug::LogError(error);
            return false;
        }
    }
    // No ticket is taken: this load happens at once, ahead of asynchronous operations that are
    // still pending.
    state->Activate(*source, content ? &*content : nullptr, mode);
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(std::string_view name, SceneLoadMode mode)
{
    SceneState* state = SceneState::Current();
    if (!state) {
        // Without a world, Launch fails the operation at once.
        auto failed = std::make_shared<SceneLoadOperation>(SceneLoadOperation::Key{}, nullptr, std::string(name), mode, 0);
        FrameOperation::Launch(failed);
        return failed;
    }
    state->Sync();
    std::optional<SceneSource> source = state->Resolve(name);
    // An unknown scene gets a ticket as well; Fail releases it in the first frame. The name comes
    // from the source when there is one, so a load by path still reports the short scene name.
    auto operation = std::make_shared<SceneLoadOperation>(SceneLoadOperation::Key{}, &state->world(),
                                                          source ? source->name : std::string(name), mode,
                                                          state->TakeTicket());
    if (source) {
        operation->m_path = source->path;
        // A weak reference, so a pending load does not keep the bundle in memory.
        operation->m_bundle = source->bundle;
        operation->m_build = source->build;
        operation->m_fromBundle = source->fromBundle;
    } else {
        operation->m_failure = Unknown(name);
    }
    FrameOperation::Launch(operation);
    return operation;
}

std::shared_ptr<SceneUnloadOperation> SceneLoader::UnloadSceneAsync(std::string_view name)
{
    SceneState* state = SceneState::Current();
    if (!state) {
        // The null world must never reach Advance, which dereferences it; Launch ends this
        // operation first.
        auto failed = std::make_shared<SceneUnloadOperation>(SceneUnloadOperation::Key{}, nullptr, std::string(name), 0, 0,
                                                             std::string());
        FrameOperation::Launch(failed);
        return failed;
    }
    state->Sync();
    std::string failure;
    int handle = 0;
    // Only scenes in the list now are found, so one whose asynchronous load is still pending
    // counts as not loaded.
    if (SceneRecord* record = state->FindByName(name, true)) {
        if (state->Staying() <= 1) {
            failure = "The scene " + Quoted(name) + " cannot be unloaded: the last loaded scene cannot be unloaded.";
        } else {
            // Marked at the call and not when the unload runs, so that further calls before then
            // count this scene as gone. The handle, unlike the name, still picks this very
            // instance later.
            record->leaving = true;
            handle = record->info.handle;
        }
    } else {
        failure = "The scene " + Quoted(name) + " cannot be unloaded: it is not loaded.";
    }
    auto operation = std::make_shared<SceneUnloadOperation>(SceneUnloadOperation::Key{}, &state->world(),
                                                            std::string(name), handle, state->TakeTicket(), failure);
    FrameOperation::Launch(operation);
    return operation;
}

// Only looks the name up and reads no content, so LoadScene can still fail on a scene for which
// this is true. No Sync is needed, as Resolve does not use the scene list.
bool SceneLoader::CanLoad(std::string_view name)
{
    SceneState* state = SceneState::Current();
    return state && state->Resolve(name).has_value();
}

std::vector<SceneInfo> SceneLoader::GetLoadedScenes()
{
    std::vector<SceneInfo> scenes;
    SceneState* state = SceneState::Current();
    if (!state) return scenes;
    state->Sync();
    // Scenes with a queued unload are still listed until that unload has run.
    for (const SceneRecord& record : state->Scenes()) scenes.push_back(record.info);
    return scenes;
}

int SceneLoader::LoadedSceneCount() { return static_cast<int>(GetLoadedScenes().size()); }

SceneInfo SceneLoader::GetActiveScene()
{
    SceneState* state = SceneState::Current();
    if (!state) return {};
    state->Sync();
    const SceneRecord* active = state->Active();
    return active ? active->info : SceneInfo{};
}

bool SceneLoader::SetActiveScene(std::string_view name)
{
    SceneState* state = SceneState::Current();
    if (!state) return false;
    state->Sync();
    // A scene that is queued for unloading is accepted, since it is still loaded; Unload picks
    // another active scene when it goes.
    SceneRecord* record = state->FindByName(name, false);
    if (!record) {
        Debug::LogError("The scene " + Quoted(name) + " cannot be made active: it is not loaded.");
        return false;
    }
    // Only the handle changes. Objects that no load claims now count as the new active scene's,
    // and the World's own scene name stays as it was.
    state->SetActive(record->info.handle);
    return true;
}

SceneInfo SceneLoader::FindLoadedScene(std::string_view name)
{
    SceneState* state = SceneState::Current();
    if (!state) return {};
    state->Sync();
    SceneRecord* record = state->FindByName(name, false);
    return record ? record->info : SceneInfo{};
}

std::vector<SceneObject*> SceneLoader::RootObjectsOf(const SceneInfo& scene)
{
    SceneState* state = SceneState::Current();
    if (!state) return {};
    state->Sync();
    // Looked up by handle, not by name: handles are not reused within a World, so a SceneInfo kept
    // from before a reload gives an empty list and not the new instance's objects.
    SceneRecord* record = state->Find(scene.handle);
    return record ? state->RootsOf(*record) : std::vector<SceneObject*>{};
}

}  // namespace Engine
