// What the sixteen app components share: the creation guard behind LockSingleton and the one
// framework module each fronts.
//
//     class TimerComponent final : public ModuleComponent<TimerComponent, Framework::Timer::ITimerManager> {
//     public:
//         static constexpr std::string_view ModuleMissingMessage = "Timer manager is invalid.";
//         static constexpr bool ModuleMissingIsFatal = false;
//         int Post2Real(...) { return Forward(0, [&](auto& timers) { return timers.Post2Real(...); }); }
//     protected:
//         void OnCreate() override;  // runs Base::OnCreate() first, then its own start-up
//     };
//
// LockSingleton makes the component once per process; every later use is refused with
// "dirty singleton, using appboot to call me" (thrown under the application's log filter). The
// boot object keeps the result in its static property, which is how all code reaches it.
//
// The module reference lives until the module registry shuts down: after FrameworkBoot::Shutdown
// (or when the module was missing from the start) the module is gone, the first call logs the
// component's message once and every call answers its default.
#pragma once

#include "app/component/FrameworkComponent.h"
#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/log/Log.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/reflect/TypeName.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

namespace Quillborne::AppComponent {

template <typename T, typename TModule>
class ModuleComponent : public FrameworkComponent {
public:
    using ModuleType = TModule;

    static T* LockSingleton()
    {
        if (T* made = m_Instance.load(std::memory_order_acquire); made != nullptr) {
            if (s_dirty) {
                // The exception object's text form: its type name and its message.
                const Framework::QuillborneFrameworkException refused("dirty singleton, using appboot to call me");
                Framework::Log::Fatal(Engine::Reflect::FullNameOf(typeid(refused)) + ": " + refused.what());
                return nullptr;
            }
            return made;
        }
        std::lock_guard lock(s_lock);
        // Another thread may have made it between the test and the lock.
        if (T* made = m_Instance.load(std::memory_order_relaxed); made != nullptr) return made;
        s_owner = std::make_unique<T>();
        m_Instance.store(s_owner.get(), std::memory_order_release);
        s_dirty = true;
        static_cast<ModuleComponent*>(s_owner.get())->OnCreate();
        return s_owner.get();
    }

    // The framework's singleton-init hook name: runs the creation hook again. Nothing in the
    // system calls it; the registry refuses the second registration.
    void OnSingletonInit() { OnCreate(); }

    // Whether the module is there (and was not shut down since it was fetched).
    bool HasModule() const { return Current() != nullptr; }

protected:
    ModuleComponent() = default;

    // Registers the component and fetches its module; a missing module is reported at the
    // component's level (a fatal one throws under the application's filter).
    void OnCreate() override
    {
        FrameworkComponent::OnCreate();
        FetchModule();
    }

    // The module fetch alone, for components that do something between registration and fetch.
    bool FetchModule()
    {
        m_module = Framework::FrameworkBoot::GetModule<TModule>();
        m_generation = Framework::FrameworkBoot::Generation();
        m_reported = false;
        if (m_module != nullptr) return true;
        m_reported = true;
        if constexpr (T::ModuleMissingIsFatal)
            Framework::Log::Fatal(std::string(T::ModuleMissingMessage));
        else
            Framework::Log::Error(std::string(T::ModuleMissingMessage));
        return false;
    }

    // True the first time it is asked while the module now fetched is there, so once per module:
    // for a start-up that the creation hook run again must not repeat on the same module.
    bool FirstTimeForModule()
    {
        if (!HasModule() || m_setUpGeneration == m_generation) return false;
        m_setUpGeneration = m_generation;
        return true;
    }

    // The module, or null (its loss logged once, at error level: a call never throws for it).
    TModule* Module()
    {
        TModule* module = Current();
        if (module == nullptr && !m_reported) {
            m_reported = true;
            Framework::Log::Error(std::string(T::ModuleMissingMessage));
        }
        return module;
    }

    // Calls `call(module)` and returns its result, or `fallback` without the module.
    template <typename R, typename Call>
    R Forward(R fallback, Call&& call)
    {
        if (TModule* module = Module()) return call(*module);
        return fallback;
    }
    template <typename Call>
    void Forward(Call&& call)
    {
        if (TModule* module = Module()) call(*module);
    }

private:
    TModule* Current() const
    {
        if (m_module != nullptr && m_generation != Framework::FrameworkBoot::Generation()) m_module = nullptr;
        return m_module;
    }

    static inline std::atomic<T*> m_Instance{nullptr};
    static inline std::unique_ptr<T> s_owner;
    static inline std::mutex s_lock;
    static inline bool s_dirty = false;

    mutable TModule* m_module = nullptr;
    std::uint64_t m_generation = 0;
    std::uint64_t m_setUpGeneration = 0;
    bool m_reported = false;
};

}  // namespace Quillborne::AppComponent
