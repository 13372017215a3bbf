// The state machine of an owner T: one instance per state class, a current state, the time in it,
// and named data. Machines are pooled; the state machine manager creates and destroys them.
#pragma once

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/fsm/FsmBase.h"
#include "kernel/fsm/FsmState.h"
#include "kernel/fsm/IFsm.h"
#include "kernel/fsm/TypeNamePair.h"
#include "kernel/log/Log.h"
#include "kernel/reference/ReferencePool.h"
#include "kernel/utility/Text.h"
#include "platform/reflect/TypeName.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Quillborne::Framework::Fsm {

template <typename T>
class Fsm final : public FsmBase, public IFsm<T>, public IReference {
public:
    using StateList = std::vector<std::unique_ptr<FsmState<T>>>;

    // Pooled: made destroyed, brought to life by Create.
    Fsm() = default;

    // Takes a machine from the reference pool and hands it the states, calling each one's OnInit
    // as it is added. If anything fails, the states added so far are destroyed, the machine goes
    // back to the pool and the failure passes on.
    template <typename... States>
    static Fsm* Create(std::string_view name, T* owner, std::unique_ptr<States>... states)
    {
        StateList list;
        list.reserve(sizeof...(States));
        (list.push_back(std::move(states)), ...);
        return Create(name, owner, std::move(list));
    }

    static Fsm* Create(std::string_view name, T* owner, StateList states)
    {
        if (owner == nullptr) throw QuillborneFrameworkException("FSM owner is invalid.");
        if (states.empty()) throw QuillborneFrameworkException("FSM states is invalid.");
        for (const auto& state : states)
            if (!state) throw QuillborneFrameworkException("FSM states is invalid.");

        Fsm* fsm = ReferencePool::Acquire<Fsm>();
        fsm->BeginLife();
        fsm->ResetRun(&Fsm::Step);
        fsm->SetName(name);
        fsm->m_Owner = owner;
        fsm->m_IsDestroyed = false;
        fsm->m_States.reserve(states.size());
        try {
            for (auto& state : states) fsm->AddState(std::move(state));
        } catch (...) {
            std::exception_ptr error = std::current_exception();
            const std::string what = fsm->ShutdownText();
            if (std::exception_ptr cleanup = fsm->TearDown()) Detail::LogFailure(what, cleanup);
            ReferencePool::Release(fsm);
            std::rethrow_exception(error);
        }
        return fsm;
    }

    // ---- Facts ----

    const std::string& Name() const override { return FsmBase::Name(); }
    std::string FullName() const override { return FsmBase::FullName(); }
    T* Owner() const override { return m_Owner; }
    const std::type_info& OwnerType() const override { return typeid(T); }
    int FsmStateCount() const override { return static_cast<int>(m_States.size()); }
    bool IsRunning() const override { return Current() != nullptr; }
    bool IsDestroyed() const override { return m_IsDestroyed; }
    FsmState<T>* CurrentState() const override { return Current(); }
    FsmState<T>* LastState() const override { return m_LastState; }
    float CurrentStateTime() const override { return Run().time; }

    std::string_view CurrentStateName() const override
    {
        const FsmState<T>* current = Current();
        for (const StateEntry& entry : m_States)
            if (entry.state.get() == current) return *entry.fullName;
        return {};
    }

    FsmHandle<T> Handle() const override
    {
        return FsmHandle<T>(Life(), const_cast<Fsm*>(this));
    }

    // ---- States ----

    using IFsm<T>::Start;
    using IFsm<T>::HasState;
    using IFsm<T>::GetState;
    using IFsm<T>::GetData;
    using IFsm<T>::SetData;
    using IFsm<T>::ChangeState;

    void Start(const std::type_info* stateType) override
    {
        ThrowIfRunning();
        CheckStateType(stateType);
        StartState(*stateType);
    }

    bool HasState(const std::type_info* stateType) const override
    {
        CheckStateType(stateType);
        return FindState(*stateType) != nullptr;
    }

    FsmState<T>* GetState(const std::type_info* stateType) const override
    {
        CheckStateType(stateType);
        return FindState(*stateType);
    }

    std::vector<FsmState<T>*> GetAllStates() const override
    {
        std::vector<FsmState<T>*> results;
        GetAllStates(results);
        return results;
    }

    void GetAllStates(std::vector<FsmState<T>*>& results) const override
    {
        results.clear();
        results.reserve(m_States.size());
        for (const StateEntry& entry : m_States) results.push_back(entry.state.get());
    }

    // ---- Data ----

    bool HasData(std::string_view name) const override
    {
        CheckDataName(name);
        return m_Datas.find(name) != m_Datas.end();
    }

    std::shared_ptr<Variable> GetData(std::string_view name) const override
    {
        CheckDataName(name);
        auto it = m_Datas.find(name);
        return it == m_Datas.end() ? nullptr : it->second;
    }

    void SetData(std::string_view name, std::shared_ptr<Variable> data) override
    {
        CheckDataName(name);
        auto it = m_Datas.find(name);
        if (it == m_Datas.end()) m_Datas.emplace(std::string(name), std::move(data));
        else it->second = std::move(data);
    }

    bool RemoveData(std::string_view name) override
    {
        CheckDataName(name);
        auto it = m_Datas.find(name);
        if (it == m_Datas.end()) return false;
        m_Datas.erase(it);
        return true;
    }

    // Back to the pooled state. Called by the reference pool on release; a machine released
    // without its manager is torn down here, and a failing hook can only be logged.
    void Clear() override
    {
        if (m_IsDestroyed) return;
        const std::string what = ShutdownText();
        if (std::exception_ptr error = TearDown()) Detail::LogFailure(what, error);
    }

protected:
    // Tears the machine down, returns it to the pool, then passes on the first hook failure: the
    // machine is complete either way.
    void Shutdown() override
    {
        std::exception_ptr error = TearDown();
        ReferencePool::Release(this);
        if (error) std::rethrow_exception(error);
    }

    void StartState(const std::type_info& stateType) override
    {
        ThrowIfRunning();
        FsmState<T>* state = FindState(stateType);
        if (state == nullptr)
            throw QuillborneFrameworkException(Utility::Text::Format(
                "FSM '{0}' can not start state '{1}' which is not exist.", KeyText(), Engine::Reflect::FullNameOf(stateType)));
        SetCurrent(state);
        HookScope scope(*this);
        state->OnEnter(this);
    }

    void ChangeStateTo(const std::type_info& stateType) override { ChangeState(stateType); }

    FsmState<T>* FindState(const std::type_info& stateType) const override
    {
        for (const StateEntry& entry : m_States)
            if (*entry.type == stateType) return entry.state.get();
        return nullptr;
    }

private:
    friend class FsmState<T>;

    struct StateEntry {
        const std::type_info* type;
        std::unique_ptr<FsmState<T>> state;
        const std::string* fullName;  // kept once per class by the known state classes
    };

    // One frame of a running machine, called by the manager's walk with the machine's record
    // and nothing of the machine itself in hand: scaled time counts in the current state, then
    // its OnUpdate runs. The walk keeps the states alive should the update destroy the machine.
    static void Step(FsmRunRecord& run, float elapseSeconds, float realElapseSeconds)
    {
        run.time += elapseSeconds;
        static_cast<FsmState<T>*>(run.state)->OnUpdate(static_cast<Fsm*>(run.fsm), elapseSeconds, realElapseSeconds);
    }

    FsmState<T>* Current() const { return static_cast<FsmState<T>*>(Run().state); }
    // A state entered: its clock starts from zero.
    void SetCurrent(FsmState<T>* state)
    {
        FsmRunRecord& run = Run();
        run.state = static_cast<void*>(state);
        run.time = 0;
    }

    // Counts the hooks running on this machine. A hook may destroy its own machine; the states
    // are then kept until the last running hook has returned, so none is freed under its own feet.
    class HookScope {
    public:
        explicit HookScope(Fsm& fsm) : m_Fsm(fsm) { ++m_Fsm.m_HookDepth; }
        ~HookScope()
        {
            if (--m_Fsm.m_HookDepth == 0 && !m_Fsm.m_Retired.empty()) m_Fsm.m_Retired.clear();
        }
        HookScope(const HookScope&) = delete;
        HookScope& operator=(const HookScope&) = delete;

    private:
        Fsm& m_Fsm;
    };

    void AddState(std::unique_ptr<FsmState<T>> state)
    {
        FsmState<T>& added = *state;
        const std::type_info& type = typeid(added);
        if (FindState(type) != nullptr)
            throw QuillborneFrameworkException(Utility::Text::Format(
                "FSM '{0}' state '{1}' is already exist.", KeyText(), Engine::Reflect::FullNameOf(type)));
        const std::string& fullName = Detail::StateClasses<T>::Add(type);
        m_States.push_back(StateEntry{&type, std::move(state), &fullName});
        HookScope scope(*this);
        added.OnInit(this);
    }

    void ChangeState(const std::type_info& stateType)
    {
        FsmState<T>* current = Current();
        if (current == nullptr) throw QuillborneFrameworkException("Current state is invalid.");
        FsmState<T>* next = FindState(stateType);
        if (next == nullptr)
            throw QuillborneFrameworkException(Utility::Text::Format("FSM '{0}' can not change state to '{1}' which is not exist.",
                                                                     KeyText(), Engine::Reflect::FullNameOf(stateType)));
        const std::uint64_t life = LifeSerial();
        {
            HookScope scope(*this);
            current->OnLeave(this, false);
        }
        if (LifeSerial() != life) return;  // the state it left destroyed the machine
        m_LastState = current;
        SetCurrent(next);
        HookScope scope(*this);
        next->OnEnter(this);
    }

    // Runs the exit hooks (the current state's OnLeave for shutdown, then every state's OnDestroy
    // in table order) and empties the machine, whatever the hooks throw. Returns the first
    // failure; later ones are logged.
    std::exception_ptr TearDown()
    {
        const std::string what = ShutdownText();
        std::exception_ptr first;
        {
            HookScope scope(*this);
            if (FsmState<T>* current = Current())
                Detail::RunGuarded(first, what, [this, current] { current->OnLeave(this, true); });
            for (std::size_t i = 0; i < m_States.size(); ++i)
                Detail::RunGuarded(first, what, [this, i] { m_States[i].state->OnDestroy(this); });
        }
        EndLife();
        SetName("");
        m_Owner = nullptr;
        if (IsBeingStepped()) {
            auto kept = std::make_shared<StateList>();
            kept->reserve(m_States.size());
            for (StateEntry& entry : m_States) kept->push_back(std::move(entry.state));
            KeepUntilStepEnds(std::move(kept));
        } else if (m_HookDepth > 0) {
            for (StateEntry& entry : m_States) m_Retired.push_back(std::move(entry.state));
        }
        m_States.clear();
        m_Datas.clear();
        ResetRun(&Step);
        m_LastState = nullptr;
        m_IsDestroyed = true;
        return first;
    }

    void ThrowIfRunning() const
    {
        if (Current() != nullptr) throw QuillborneFrameworkException("FSM is running, can not start again.");
    }

    // Null, or a class that is not a state class of this owner type, is refused.
    void CheckStateType(const std::type_info* stateType) const
    {
        if (stateType == nullptr) throw QuillborneFrameworkException("State type is invalid.");
        if (FindState(*stateType) == nullptr && !Detail::StateClasses<T>::Contains(*stateType))
            throw QuillborneFrameworkException(
                Utility::Text::Format("State type '{0}' is invalid.", Engine::Reflect::FullNameOf(*stateType)));
    }

    static void CheckDataName(std::string_view name)
    {
        if (name.empty()) throw QuillborneFrameworkException("Data name is invalid.");
    }

    std::string KeyText() const { return TypeNamePair(&typeid(T), FsmBase::Name()).ToString(); }
    std::string ShutdownText() const { return Utility::Text::Format("FSM '{0}' shutdown", KeyText()); }

    int m_HookDepth = 0;
    std::vector<std::unique_ptr<FsmState<T>>> m_Retired;  // states of a life that ended inside a hook
    T* m_Owner = nullptr;
    std::vector<StateEntry> m_States;  // table order: the order given to Create
    std::map<std::string, std::shared_ptr<Variable>, std::less<>> m_Datas;
    FsmState<T>* m_LastState = nullptr;
    bool m_IsDestroyed = true;
};

}  // namespace Quillborne::Framework::Fsm
