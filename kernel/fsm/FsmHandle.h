// Handles to state machines. A machine goes back to the reference pool when it is destroyed and
// may come out again for another owner, so a handle follows one life of the machine, not the
// object: once that life ends the handle reads as gone.
#pragma once

#include "kernel/base/QuillborneFrameworkException.h"

#include <memory>
#include <utility>

namespace Quillborne::Framework::Fsm {

class FsmBase;
template <typename T>
class IFsm;

// One life of a pooled machine, from Create until it is cleared; shared by the handles to it.
struct FsmLife {
    FsmBase* fsm = nullptr;  // null once the life is over
};

// A handle to a machine of any owner type.
class FsmBaseHandle {
public:
    FsmBaseHandle() = default;

    // The machine, or null when its life is over (or the handle never had one).
    FsmBase* Get() const { return m_Life ? m_Life->fsm : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    // Made by default: it never referred to any machine.
    bool IsEmpty() const { return m_Life == nullptr; }

    // A gone machine throws "FSM is invalid." instead of being reached.
    FsmBase* operator->() const { return &**this; }
    FsmBase& operator*() const
    {
        FsmBase* fsm = Get();
        if (fsm == nullptr) throw QuillborneFrameworkException("FSM is invalid.");
        return *fsm;
    }

    friend bool operator==(const FsmBaseHandle& a, const FsmBaseHandle& b) { return a.m_Life == b.m_Life; }

private:
    friend class FsmBase;
    template <typename>
    friend class FsmHandle;

    explicit FsmBaseHandle(std::shared_ptr<const FsmLife> life) : m_Life(std::move(life)) {}

    std::shared_ptr<const FsmLife> m_Life;
};

// A handle to a machine whose owner is a T.
template <typename T>
class FsmHandle {
public:
    FsmHandle() = default;

    IFsm<T>* Get() const { return m_Life && m_Life->fsm != nullptr ? m_Fsm : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return m_Life == nullptr; }

    IFsm<T>* operator->() const { return &**this; }
    IFsm<T>& operator*() const
    {
        IFsm<T>* fsm = Get();
        if (fsm == nullptr) throw QuillborneFrameworkException("FSM is invalid.");
        return *fsm;
    }

    operator FsmBaseHandle() const { return FsmBaseHandle(m_Life); }

    friend bool operator==(const FsmHandle& a, const FsmHandle& b) { return a.m_Life == b.m_Life; }

private:
    template <typename>
    friend class Fsm;

    FsmHandle(std::shared_ptr<const FsmLife> life, IFsm<T>* fsm) : m_Life(std::move(life)), m_Fsm(fsm) {}

    std::shared_ptr<const FsmLife> m_Life;
    IFsm<T>* m_Fsm = nullptr;
};

}  // namespace Quillborne::Framework::Fsm
