// Event-argument bases. Every argument object is pooled; BaseEventArgs adds the id that
// the event manager dispatches on, and AppEventArgsOf gives each event class its own id.
#pragma once

#include "kernel/base/Delegate.h"
#include "kernel/reference/IReference.h"
#include "kernel/reference/ReferencePool.h"

#include <any>

namespace Quillborne::Framework {

// The plain arguments of events that carry nothing.
class EventArgs {
public:
    virtual ~EventArgs() = default;
};

class QuillborneFrameworkEventArgs : public EventArgs, public IReference {
public:
    void Clear() override = 0;
};

class BaseEventArgs : public QuillborneFrameworkEventArgs {
public:
    virtual int Id() const = 0;
};

class AppEventArgs : public BaseEventArgs {};

// A handler of (sender, arguments); handlers must not keep the arguments after returning.
template <typename T>
using EventHandler = Delegate<void(const std::any& sender, T& e)>;

// Ids are handed out once per class, on the class's first use, and never reused in a run.
int NextEventId();

// Base of a concrete event class: `class FooEventArgs : public AppEventArgsOf<FooEventArgs>`.
template <typename TSelf, typename TBase = AppEventArgs>
class AppEventArgsOf : public TBase {
public:
    static inline const int EventId = NextEventId();
    int Id() const override { return EventId; }

protected:
    static TSelf* AcquireFromPool() { return ReferencePool::Acquire<TSelf>(); }
};

}  // namespace Quillborne::Framework
