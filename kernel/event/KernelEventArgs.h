// The kernel's small pooled argument records.
#pragma once

#include "kernel/event/EventArgs.h"

namespace Quillborne::Framework {

class IntEventArgs : public QuillborneFrameworkEventArgs {
public:
    IntEventArgs() = default;
    explicit IntEventArgs(int arg) : IntArg(arg) {}

    static IntEventArgs* Create(int intArg)
    {
        // Acquire takes no constructor arguments, so the value is written afterwards, over
        // whatever the record held.
        auto* e = ReferencePool::Acquire<IntEventArgs>();
        e->IntArg = intArg;
        return e;
    }
    // The pool may hand the record out again, so the caller must drop its pointer here.
    static void Release(IntEventArgs* e) { ReferencePool::Release(e); }
    // The pool calls this on release, so a reused record starts from the same value as a new one.
    void Clear() override { IntArg = 0; }

    int IntArg = 0;
};

class IntIntEventArgs : public QuillborneFrameworkEventArgs {
public:
    IntIntEventArgs() = default;
    IntIntEventArgs(int arg, int arg2) : IntArg(arg), IntArg2(arg2) {}

    static IntIntEventArgs* Create(int intArg, int intArg2)
    {
        auto* e = ReferencePool::Acquire<IntIntEventArgs>();
        e->IntArg = intArg;
        e->IntArg2 = intArg2;
        return e;
    }
    static void Release(IntIntEventArgs* e) { ReferencePool::Release(e); }
    // A field added to this record must be reset here too, or its old value could reach the next
    // user.
    void Clear() override { IntArg = IntArg2 = 0; }

    int IntArg = 0;
    int IntArg2 = 0;
};

// Has no Create of its own: a record taken straight from the pool reads false until the caller
// sets IsTrue.
class BoolEventArgs : public QuillborneFrameworkEventArgs {
public:
    BoolEventArgs() = default;
    explicit BoolEventArgs(bool isTrue) : IsTrue(isTrue) {}
    void Clear() override { IsTrue = false; }

    bool IsTrue = false;
};

class UpdateEventArgs : public QuillborneFrameworkEventArgs {
public:
    UpdateEventArgs() = default;
    UpdateEventArgs(float deltaTime, float unscaledDeltaTime) : DeltaTime(deltaTime), UnscaledDeltaTime(unscaledDeltaTime) {}
    // Both times go back to 0, matching their initializers below.
    void Clear() override { DeltaTime = UnscaledDeltaTime = 0; }

    float DeltaTime = 0;
    float UnscaledDeltaTime = 0;
};

// Offered to hot-update code; nothing in the system fires it.
class StartBootResSystemEventArgs : public AppEventArgsOf<StartBootResSystemEventArgs> {
public:
    static StartBootResSystemEventArgs* Create(int resState)
    {
        // Inherited from the base, which receives this class as its template argument and so can
        // return the right type.
        auto* e = AcquireFromPool();
        e->ResState = resState;
        return e;
    }
    void Clear() override { ResState = 0; }

    int ResState = 0;
};

}  // namespace Quillborne::Framework
