// Registration and lookups; Shutdown lives with the boot object (app/boot/AppBootShutdown.cpp).
#include "app/component/ComponentBoot.h"

#include "kernel/log/Log.h"
#include "platform/reflect/TypeName.h"

#include <typeinfo>

namespace Quillborne::AppComponent {

using Framework::Log;

void ComponentBoot::RegisterComponent(FrameworkComponent* frameworkComponent)
{
    if (frameworkComponent == nullptr) {
        Log::Error("Quillborne Framework component is invalid.");
        return;
    }
    // Dereferencing first makes typeid report the object's run-time type, so two different
    // subclasses can both register.
    const std::type_index type(typeid(*frameworkComponent));
    if (GetComponent(type) != nullptr) {
        Log::Error("Quillborne Framework component type '{0}' is already exist.", Engine::Reflect::FullNameOf(typeid(*frameworkComponent)));
        return;
    }
    // Only the raw pointer is stored and nothing here deletes it, so the component must outlive
    // its place in the list.
    s_QuillborneFrameworkComponents.push_back(frameworkComponent);
}

FrameworkComponent* ComponentBoot::GetComponent(std::type_index type)
{
    for (FrameworkComponent* component : s_QuillborneFrameworkComponents)
        if (std::type_index(typeid(*component)) == type) return component;
    return nullptr;
}

FrameworkComponent* ComponentBoot::GetComponent(std::string_view typeName)
{
    for (FrameworkComponent* component : s_QuillborneFrameworkComponents) {
        const std::string fullName = Engine::Reflect::FullNameOf(typeid(*component));
        // Both forms are tested on one component before moving on, so an earlier short-name match
        // wins over a later full-name match. The full name is rebuilt for each component visited,
        // which makes this slower than the lookup by type.
        if (fullName == typeName || Engine::Reflect::ShortNameOf(fullName) == typeName) return component;
    }
    return nullptr;
}

}  // namespace Quillborne::AppComponent
