/*
 * Creates framework modules on demand, owns them, and drives their per-frame update and shutdown.
 * A request for an interface name is turned into a class name, looked up in the type registry, and
 * answered with the existing instance or a new one. One list owns the modules in descending
 * priority, while a second holds plain pointers to those that want updates. Update walks the
 * second list forwards; Shutdown walks the owning list backwards, then destroys the modules and
 * raises the generation so that cached pointers are fetched again.
 */
#include "kernel/module/FrameworkBoot.h"

#include "kernel/base/ExceptionText.h"
#include "kernel/event/EventManager.h"
#include "kernel/fsm/FsmManager.h"
#include "kernel/procedure/ProcedureManager.h"
#include "kernel/reference/ReferencePool.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace Quillborne::Framework {

namespace {

std::vector<std::unique_ptr<QuillborneFrameworkModule>> s_modules;  // descending priority
std::vector<QuillborneFrameworkModule*> s_updateModules;            // same order, per-frame ones
// Kept apart because inserting into s_updateModules while Update iterates over it would invalidate
// the loop's iterators.
std::vector<QuillborneFrameworkModule*> s_joinedDuringUpdate;
bool s_updating = false;

const std::string kFrameworkPrefix = "Quillborne.Framework.";

void RegisterKernelModules()
{
    // The static local runs the registration once, on the first module request.
    static const bool done = [] {
        FrameworkBoot::RegisterModuleType<Event::EventManager>();
        FrameworkBoot::RegisterModuleType<Fsm::FsmManager>();
        FrameworkBoot::RegisterModuleType<Procedure::ProcedureManager>();
        return true;
    }();
    (void)done;
}

// Before the first module of lower priority: equal priorities keep creation order.
template <typename List, typename Item>
void InsertByPriority(List& list, Item item, int priority)
{
    // The strict comparison puts a new item after its equals: adding 5 to 10, 5, 3 places it
    // between the old 5 and the 3.
    auto at = std::find_if(list.begin(), list.end(), [priority](const auto& m) { return m->Priority() < priority; });
    list.insert(at, std::move(item));
}

}  // namespace

QuillborneFrameworkModule* FrameworkBoot::GetModule(const std::string& interfaceFullName, bool isInterface)
{
    Engine::MainThread::Check("The module registry");
    RegisterKernelModules();
    if (!isInterface) Log::Error("You must get module by interface, but '{0}' is not.", interfaceFullName);
    if (!interfaceFullName.starts_with(kFrameworkPrefix))
        Log::Error("You must get a Quillborne Framework module, but '{0}' is not.", interfaceFullName);

    std::string_view space = Engine::Reflect::NamespaceOf(interfaceFullName);
    std::string_view name = Engine::Reflect::ShortNameOf(interfaceFullName);
    std::string moduleName = Utility::Text::Format("{0}.{1}", space, name.substr(name.empty() ? 0 : 1));

    const ModuleRegistry::Entry* entry = ModuleRegistry::Instance().Find(moduleName);
    if (entry == nullptr || !entry->create) {
        Log::Error("Can not find Quillborne Framework module type '{0}'.", moduleName);
        return nullptr;
    }
    // Matching on the dynamic type keeps one instance per registered class, however often it is
    // requested.
    for (auto& module : s_modules)
        if (std::type_index(typeid(*module)) == entry->type) return module.get();
    return CreateModule(*entry);
}

QuillborneFrameworkModule* FrameworkBoot::CreateModule(const ModuleRegistry::Entry& entry)
{
    std::unique_ptr<QuillborneFrameworkModule> owned = entry.create();
    // Taken before ownership moves into the list; it stays valid when the vector reallocates,
    // since only the unique_ptr moves.
    QuillborneFrameworkModule* module = owned.get();
    int priority = module->Priority();
    InsertByPriority(s_modules, std::move(owned), priority);
    if (module->NeedUpdate()) {
        // A per-frame module made during the walk joins from the next frame.
        if (s_updating) s_joinedDuringUpdate.push_back(module);
        else InsertByPriority(s_updateModules, module, priority);
    }
    return module;
}

void FrameworkBoot::Update(float elapseSeconds, float realElapseSeconds)
{
    Engine::MainThread::Check("The module registry");
    s_updating = true;
    // The destructor also runs when a module's Update throws, so the flag is still cleared and
    // waiting modules still join.
    struct Reset {
        ~Reset()
        {
            s_updating = false;
            for (auto* module : s_joinedDuringUpdate) InsertByPriority(s_updateModules, module, module->Priority());
            s_joinedDuringUpdate.clear();
        }
    } reset;
    for (QuillborneFrameworkModule* module : s_updateModules) module->Update(elapseSeconds, realElapseSeconds);
}

void FrameworkBoot::Shutdown()
{
    Engine::MainThread::Check("The module registry");
    // Lowest priority first; one module's failure does not keep the others running.
    for (auto it = s_modules.rbegin(); it != s_modules.rend(); ++it) {
        try {
            (*it)->Shutdown();
        } catch (...) {
            Log::Error("Module shutdown failed: {0}", ExceptionText(std::current_exception()));
        }
    }
    // These pointers own nothing, so they are dropped before the modules they refer to are
    // destroyed.
    s_updateModules.clear();
    s_joinedDuringUpdate.clear();
    // Destroy in the same order as shut down, after all of them have stopped.
    while (!s_modules.empty()) s_modules.pop_back();
    // Cached compares this number with the one it stored, so its old pointers are not returned
    // after a shutdown.
    ++s_generation;
    ReferencePool::ClearAll();
}

Event::IEventManager* FrameworkBoot::Event() { return Cached<Event::IEventManager>(); }

std::vector<QuillborneFrameworkModule*> FrameworkBoot::Modules()
{
    std::vector<QuillborneFrameworkModule*> out;
    for (auto& module : s_modules) out.push_back(module.get());
    return out;
}

std::vector<QuillborneFrameworkModule*> FrameworkBoot::UpdateModules() { return s_updateModules; }

}  // namespace Quillborne::Framework
