// The static module registry: creates a module on the first request for its interface,
// keeps the modules in descending priority, steps the per-frame ones and shuts them down.
// Main thread only (checked in debug builds).
#pragma once

#include "kernel/log/Log.h"
#include "kernel/module/QuillborneFrameworkModule.h"
#include "platform/engine/MainThread.h"
#include "platform/reflect/TypeRegistry.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>

namespace Quillborne::Framework {

namespace Event {
class IEventManager;
}
namespace Timer {
class ITimerManager;
}
class IDataRecordManager;
namespace TableConfig {
class ITableConfigManager;
}

class FrameworkBoot {
public:
    using ModuleRegistry = Engine::Reflect::TypeRegistry<QuillborneFrameworkModule>;

    // Makes a module class known to GetModule by its full name. The kernel's own modules
    // are known from the start; every other layer's are registered by linking the layer
    // (its <Layer>Modules.cpp).
    template <typename T>
    static void RegisterModuleType()
    {
        Engine::MainThread::Check("The module registry");
        ModuleRegistry::Instance().Register<T>();
    }

    template <typename T>
    static T* GetModule()
    {
        const std::string& fullName = Engine::Reflect::FullName<T>();
        QuillborneFrameworkModule* module = GetModule(fullName, IsInterface<T>());
        return module == nullptr ? nullptr : dynamic_cast<T*>(module);
    }

    static void Update(float elapseSeconds, float realElapseSeconds);
    static void Shutdown();

    static Event::IEventManager* Event();
    // Defined by the services layer, which holds the timer module.
    static Timer::ITimerManager* Timer();
    // Defined by the services layer, which holds the settings module.
    static IDataRecordManager* DataRecord();
    // Defined by the services layer, which holds the table module.
    static TableConfig::ITableConfigManager* TableConfig();

    // A module reference kept until the next Shutdown; an empty result is asked for again.
    template <typename T>
    static T* Cached()
    {
        static T* module = nullptr;
        static std::uint64_t generation = 0;
        if (module == nullptr || generation != s_generation) {
            module = GetModule<T>();
            generation = s_generation;
        }
        return module;
    }

    // Changes at every Shutdown: a module reference taken under another generation is gone.
    static std::uint64_t Generation() { return s_generation; }

    // For diagnostics and tests: the modules in registry order (highest priority first).
    static std::vector<QuillborneFrameworkModule*> Modules();
    static std::vector<QuillborneFrameworkModule*> UpdateModules();

private:
    // Interfaces are abstract classes named I + capital letter (IEventManager).
    template <typename T>
    static bool IsInterface()
    {
        if constexpr (!std::is_abstract_v<T>) {
            return false;
        } else {
            auto name = Engine::Reflect::ShortName<T>();
            return name.size() > 1 && name[0] == 'I' && name[1] >= 'A' && name[1] <= 'Z';
        }
    }

    static QuillborneFrameworkModule* GetModule(const std::string& interfaceFullName, bool isInterface);
    static QuillborneFrameworkModule* CreateModule(const ModuleRegistry::Entry& entry);

    static inline std::uint64_t s_generation = 1;
};

}  // namespace Quillborne::Framework
