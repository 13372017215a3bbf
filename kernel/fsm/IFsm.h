// The interface of a state machine whose owner is a T, as its states and its users see it.
#pragma once

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/fsm/FsmHandle.h"
#include "kernel/fsm/FsmState.h"
#include "kernel/utility/Text.h"
#include "kernel/variable/Variable.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Quillborne::Framework::Fsm {

template <typename T>
class IFsm {
public:
    virtual ~IFsm() = default;

    virtual const std::string& Name() const = 0;
    virtual std::string FullName() const = 0;
    // Null while the machine is pooled.
    virtual T* Owner() const = 0;
    virtual int FsmStateCount() const = 0;
    virtual bool IsRunning() const = 0;
    virtual bool IsDestroyed() const = 0;
    virtual FsmState<T>* CurrentState() const = 0;
    virtual FsmState<T>* LastState() const = 0;
    virtual float CurrentStateTime() const = 0;
    // A handle that can be kept past this call: it reads as gone once the machine is destroyed.
    virtual FsmHandle<T> Handle() const = 0;

    template <typename TState>
    void Start()
    {
        Detail::KnowState<T, TState>();
        StartState(typeid(TState));
    }
    virtual void Start(const std::type_info* stateType) = 0;

    template <typename TState>
    bool HasState() const
    {
        Detail::KnowState<T, TState>();
        return FindState(typeid(TState)) != nullptr;
    }
    virtual bool HasState(const std::type_info* stateType) const = 0;

    // Null when the machine has no state of that class.
    template <typename TState>
    TState* GetState() const
    {
        Detail::KnowState<T, TState>();
        // States are keyed by their concrete class, so the one found is a TState.
        return static_cast<TState*>(FindState(typeid(TState)));
    }
    virtual FsmState<T>* GetState(const std::type_info* stateType) const = 0;

    virtual std::vector<FsmState<T>*> GetAllStates() const = 0;
    virtual void GetAllStates(std::vector<FsmState<T>*>& results) const = 0;

    virtual bool HasData(std::string_view name) const = 0;
    // Null for a name not present.
    virtual std::shared_ptr<Variable> GetData(std::string_view name) const = 0;
    // Null for a name not present; a variable of another class throws.
    template <typename TData>
    std::shared_ptr<TData> GetData(std::string_view name) const
    {
        static_assert(std::is_base_of_v<Variable, TData>, "named data are variables");
        std::shared_ptr<Variable> data = GetData(name);
        if (!data) return nullptr;
        auto typed = std::dynamic_pointer_cast<TData>(data);
        if (!typed) {
            const Variable& held = *data;
            throw QuillborneFrameworkException(
                Utility::Text::Format("Data '{0}' type is invalid, expected '{1}' but got '{2}'.", name,
                                      Engine::Reflect::FullName<TData>(), Engine::Reflect::FullNameOf(typeid(held))));
        }
        return typed;
    }
    // Adds or replaces; the machine shares the variable with the caller.
    virtual void SetData(std::string_view name, std::shared_ptr<Variable> data) = 0;
    // Stores a new variable made from `data` (SetData<VarInt>("Score", 3)).
    template <typename TData>
        requires std::is_base_of_v<Variable, TData>
    void SetData(std::string_view name, TData data)
    {
        SetData(name, std::shared_ptr<Variable>(std::make_shared<TData>(std::move(data))));
    }
    virtual bool RemoveData(std::string_view name) = 0;

    template <typename TState>
    void ChangeState()
    {
        Detail::KnowState<T, TState>();
        ChangeStateTo(typeid(TState));
    }

protected:
    // The forms behind the template members, for a class already known to be a state class.
    virtual void StartState(const std::type_info& stateType) = 0;
    virtual void ChangeStateTo(const std::type_info& stateType) = 0;
    virtual FsmState<T>* FindState(const std::type_info& stateType) const = 0;
};

}  // namespace Quillborne::Framework::Fsm
