// The base of the states of a machine whose owner is a T: one instance per state class, driven
// through its hooks by the machine that owns it.
#pragma once

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/utility/Text.h"
#include "platform/reflect/TypeName.h"

#include <mutex>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <string>
#include <unordered_map>

namespace Quillborne::Framework::Fsm {

template <typename T>
class IFsm;
template <typename T>
class Fsm;
template <typename T>
class FsmState;

namespace Detail {

// The classes known to be states of machines with owner T: every state handed to a machine and
// every state class named in code. A class given at run time counts as a state class only if it
// is among them, since a std::type_info cannot tell its base classes.
template <typename T>
class StateClasses {
public:
    // Gives the class's full name, made once per class and kept for the whole run.
    static const std::string& Add(const std::type_info& type)
    {
        Set& set = Get();
        std::lock_guard lock(set.lock);
        auto it = set.types.find(type);
        if (it == set.types.end()) it = set.types.emplace(type, Engine::Reflect::FullNameOf(type)).first;
        return it->second;
    }

    static bool Contains(const std::type_info& type)
    {
        Set& set = Get();
        std::lock_guard lock(set.lock);
        return set.types.contains(type);
    }

private:
    struct Set {
        std::mutex lock;
        std::unordered_map<std::type_index, std::string> types;
    };
    static Set& Get()
    {
        static Set set;
        return set;
    }
};

// Makes TState known once per class.
template <typename T, typename TState>
void KnowState()
{
    static_assert(std::is_base_of_v<FsmState<T>, TState>, "a state of a machine with owner T derives from FsmState<T>");
    static const bool known = (StateClasses<T>::Add(typeid(TState)), true);
    (void)known;
}

}  // namespace Detail

template <typename T>
class FsmState {
public:
    virtual ~FsmState() = default;
    FsmState(const FsmState&) = delete;
    FsmState& operator=(const FsmState&) = delete;

protected:
    FsmState() = default;

    // Right after the state is added to its machine, before any state is entered.
    virtual void OnInit(IFsm<T>* fsm) { (void)fsm; }
    virtual void OnEnter(IFsm<T>* fsm) { (void)fsm; }
    // Once a frame while current; elapseSeconds is scaled time, realElapseSeconds unscaled.
    virtual void OnUpdate(IFsm<T>* fsm, float elapseSeconds, float realElapseSeconds)
    {
        (void)fsm, (void)elapseSeconds, (void)realElapseSeconds;
    }
    // isShutdown is true when the machine is being destroyed.
    virtual void OnLeave(IFsm<T>* fsm, bool isShutdown) { (void)fsm, (void)isShutdown; }
    // When the machine is destroyed, whether or not the state was ever entered.
    virtual void OnDestroy(IFsm<T>* fsm) { (void)fsm; }

    template <typename TState>
    void ChangeState(IFsm<T>* fsm)
    {
        Detail::KnowState<T, TState>();
        MachineOf(fsm).ChangeState(typeid(TState));
    }

    void ChangeState(IFsm<T>* fsm, const std::type_info* stateType)
    {
        Fsm<T>& machine = MachineOf(fsm);
        machine.CheckStateType(stateType);
        machine.ChangeState(*stateType);
    }

private:
    friend class Fsm<T>;

    // Only a machine of this framework can be changed from a state.
    static Fsm<T>& MachineOf(IFsm<T>* fsm)
    {
        auto* machine = dynamic_cast<Fsm<T>*>(fsm);
        if (machine == nullptr) throw QuillborneFrameworkException("FSM is invalid.");
        return *machine;
    }
};

}  // namespace Quillborne::Framework::Fsm

// The machine defines how a state changes it.
#include "kernel/fsm/Fsm.h"
