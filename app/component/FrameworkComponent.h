// The base of every app component: a plain object (not a scene component) that fronts one
// framework module. Its one behaviour is the registration with ComponentBoot when it is made.
#pragma once

namespace Quillborne::AppComponent {

class FrameworkComponent {
public:
    virtual ~FrameworkComponent() = default;
    FrameworkComponent(const FrameworkComponent&) = delete;
    FrameworkComponent& operator=(const FrameworkComponent&) = delete;

protected:
    FrameworkComponent() = default;
    // Runs once, right after the component's creation guard made it. Every component's own
    // form runs this one first.
    virtual void OnCreate();
};

}  // namespace Quillborne::AppComponent
