// The state machine manager's interface: machines keyed by owner type and name, created with
// their states, found, and destroyed back into the reference pool.
#pragma once

#include "kernel/fsm/Fsm.h"
#include "kernel/fsm/FsmBase.h"
#include "kernel/fsm/FsmHandle.h"
#include "kernel/fsm/TypeNamePair.h"

#include <functional>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Quillborne::Framework::Fsm {

class IFsmManager {
public:
    virtual ~IFsmManager() = default;

    virtual int Count() const = 0;

    // A form without a name uses the empty name. A null owner type throws "Owner type is invalid.".
    template <typename T>
    bool HasFsm(std::string_view name = {}) const
    {
        return HasFsm(&typeid(T), name);
    }
    bool HasFsm(const std::type_info* ownerType) const { return HasFsm(ownerType, {}); }
    virtual bool HasFsm(const std::type_info* ownerType, std::string_view name) const = 0;

    // An empty handle when there is no such machine.
    template <typename T>
    FsmHandle<T> GetFsm(std::string_view name = {}) const
    {
        // The key's owner type is T, so the machine found is a Fsm<T>.
        auto* fsm = dynamic_cast<Fsm<T>*>(GetFsm(&typeid(T), name).Get());
        return fsm != nullptr ? fsm->Handle() : FsmHandle<T>();
    }
    FsmBaseHandle GetFsm(const std::type_info* ownerType) const { return GetFsm(ownerType, {}); }
    virtual FsmBaseHandle GetFsm(const std::type_info* ownerType, std::string_view name) const = 0;

    // In table order.
    virtual std::vector<FsmBaseHandle> GetAllFsms() const = 0;
    virtual void GetAllFsms(std::vector<FsmBaseHandle>& results) const = 0;

    // Creates a machine (not running) from the states, which it then owns. A key already in use
    // throws "Already exist FSM '{0}'." before any state is touched.
    template <typename T, typename... States>
    FsmHandle<T> CreateFsm(T* owner, std::unique_ptr<States>... states)
    {
        return CreateFsm<T>(std::string_view(), owner, std::move(states)...);
    }

    template <typename T, typename... States>
    FsmHandle<T> CreateFsm(std::string_view name, T* owner, std::unique_ptr<States>... states)
    {
        typename Fsm<T>::StateList list;
        list.reserve(sizeof...(States));
        (list.push_back(std::move(states)), ...);
        return CreateFsm<T>(name, owner, std::move(list));
    }

    template <typename T>
    FsmHandle<T> CreateFsm(T* owner, std::vector<std::unique_ptr<FsmState<T>>> states)
    {
        return CreateFsm<T>(std::string_view(), owner, std::move(states));
    }

    template <typename T>
    FsmHandle<T> CreateFsm(std::string_view name, T* owner, std::vector<std::unique_ptr<FsmState<T>>> states)
    {
        // One reference captured, so the callback fits inside the std::function: no allocation.
        struct Making {
            std::string_view name;
            T* owner;
            std::vector<std::unique_ptr<FsmState<T>>>& states;
            Fsm<T>* made = nullptr;
        } making{name, owner, states};
        AddFsm(TypeNamePair(&typeid(T), name), [&making]() -> FsmBase* {
            making.made = Fsm<T>::Create(making.name, making.owner, std::move(making.states));
            return making.made;
        });
        return making.made->Handle();
    }

    // Each returns whether a machine was removed. A hook that throws while the machine is torn
    // down passes its exception on, after the machine is out of the table and fully destroyed.
    template <typename T>
    bool DestroyFsm(std::string_view name = {})
    {
        return DestroyFsm(&typeid(T), name);
    }
    bool DestroyFsm(const std::type_info* ownerType) { return DestroyFsm(ownerType, {}); }
    virtual bool DestroyFsm(const std::type_info* ownerType, std::string_view name) = 0;
    // A handle whose machine is gone removes nothing; an empty handle throws "FSM is invalid.".
    template <typename T>
    bool DestroyFsm(const FsmHandle<T>& fsm)
    {
        return DestroyFsm(static_cast<FsmBaseHandle>(fsm));
    }
    virtual bool DestroyFsm(const FsmBaseHandle& fsm) = 0;

protected:
    // Checks that the key is free, then makes the machine and adds it under the key.
    virtual void AddFsm(const TypeNamePair& key, const std::function<FsmBase*()>& create) = 0;
};

}  // namespace Quillborne::Framework::Fsm
