// States for the state machine tests: each notes its hooks in one journal and runs an optional
// action from each, so a test can script what a state does.
#pragma once

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/fsm/FsmManager.h"
#include "kernel/utility/Text.h"
#include "tests/support/ThrownMessage.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace FsmTesting {

using namespace Quillborne::Framework;
// Named one by one: the namespace and the machine class share the name Fsm.
using Fsm::FsmBaseHandle;
using Fsm::FsmHandle;
using Fsm::FsmManager;
using Fsm::FsmState;
using Fsm::IFsm;
template <typename T>
using Machine = Fsm::Fsm<T>;

struct Owner {
    int id = 0;
};
struct OtherOwner {};

using OwnerFsm = IFsm<Owner>;

inline std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

class JournalState : public FsmState<Owner> {
public:
    std::function<void(OwnerFsm*)> onInit, onEnter, onUpdate, onDestroy;
    std::function<void(OwnerFsm*, bool)> onLeave;
    int updates = 0;
    int hooksDone = 0;  // written after each action returns: a state freed under its own hook shows up here

    // The state's own change, as a concrete state would call it.
    template <typename TState>
    void Change(OwnerFsm* fsm)
    {
        ChangeState<TState>(fsm);
    }
    void Change(OwnerFsm* fsm, const std::type_info* stateType) { ChangeState(fsm, stateType); }

protected:
    explicit JournalState(std::string label) : m_Label(std::move(label)) {}

    void OnInit(OwnerFsm* fsm) override { Run("OnInit", onInit, fsm); }
    void OnEnter(OwnerFsm* fsm) override { Run("OnEnter", onEnter, fsm); }
    void OnUpdate(OwnerFsm* fsm, float elapseSeconds, float realElapseSeconds) override
    {
        ++updates;
        Run(Utility::Text::Format("OnUpdate {0} {1}", elapseSeconds, realElapseSeconds), onUpdate, fsm);
    }
    void OnLeave(OwnerFsm* fsm, bool isShutdown) override
    {
        Journal().push_back(m_Label + (isShutdown ? ".OnLeave shutdown" : ".OnLeave"));
        if (onLeave) onLeave(fsm, isShutdown);
        ++hooksDone;
    }
    void OnDestroy(OwnerFsm* fsm) override { Run("OnDestroy", onDestroy, fsm); }

private:
    void Run(const std::string& hook, const std::function<void(OwnerFsm*)>& action, OwnerFsm* fsm)
    {
        Journal().push_back(m_Label + "." + hook);
        if (action) action(fsm);
        ++hooksDone;
    }

    std::string m_Label;
};

class Idle final : public JournalState {
public:
    Idle() : JournalState("Idle") {}
};
class Walk final : public JournalState {
public:
    Walk() : JournalState("Walk") {}
};
class Sprint final : public JournalState {
public:
    Sprint() : JournalState("Sprint") {}
};
// Never put into a machine by the tests that use it.
class Jump final : public JournalState {
public:
    Jump() : JournalState("Jump") {}
};

// A state of machines with another owner type.
class Watch final : public FsmState<OtherOwner> {};

using Quillborne::Testing::ThrownMessage;

// Makes a state, keeping a pointer to it for the test (valid until the machine is destroyed).
template <typename TState>
std::unique_ptr<TState> Make(TState*& out)
{
    auto state = std::make_unique<TState>();
    out = state.get();
    return state;
}

}  // namespace FsmTesting
