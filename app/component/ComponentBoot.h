// The registry of the app components, in creation order: lookups by exact type or by type
// name, and the one orderly way to end the application. Main thread only.
#pragma once

#include "app/component/FrameworkComponent.h"
#include "app/component/ShutdownType.h"

#include <list>
#include <string_view>
#include <typeindex>

namespace Quillborne::AppComponent {

class ComponentBoot {
public:
    ComponentBoot() = delete;

    // The build index of the first scene.
    static constexpr int QuillborneFrameworkSceneId = 0;

    // Null, or a second component of exactly the same type, is logged and not registered.
    static void RegisterComponent(FrameworkComponent* frameworkComponent);

    // The first registered component whose run-time type is exactly `type` (a base does not
    // match); null when none.
    static FrameworkComponent* GetComponent(std::type_index type);
    // The first, in list order, whose full type name ("Quillborne.AppComponent.TimerComponent")
    // or else short type name ("TimerComponent") equals `typeName`; ordinal, case-sensitive.
    static FrameworkComponent* GetComponent(std::string_view typeName);
    template <typename T>
    static T* GetComponent()
    {
        return static_cast<T*>(GetComponent(std::type_index(typeid(T))));
    }

    // Destroys the boot object (its stop sequence runs at the end of the frame), empties the
    // registry, then quits or does nothing more. Restart is refused: the components are made
    // once per process, so a reloaded first scene could not make them again.
    static void Shutdown(ShutdownType shutdownType);

    // For diagnostics and tests: the registered components in creation order.
    static const std::list<FrameworkComponent*>& Components() { return s_QuillborneFrameworkComponents; }

private:
    static inline std::list<FrameworkComponent*> s_QuillborneFrameworkComponents;
};

}  // namespace Quillborne::AppComponent
