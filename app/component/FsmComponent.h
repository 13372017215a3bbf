// The app's door to the state machine manager: machines keyed by owner type and name.
#pragma once

#include "app/component/ModuleComponent.h"
#include "kernel/fsm/IFsmManager.h"

#include <memory>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Quillborne::AppComponent {

// Lookups take either an owner type known only at run time or a type T known at compile time.
// Without the module they answer defaults, so false or an empty handle does not prove that no
// machine exists.
class FsmComponent final : public ModuleComponent<FsmComponent, Framework::Fsm::IFsmManager> {
public:
    static constexpr std::string_view ModuleMissingMessage = "FSM manager is invalid.";
    // Fatal applies to the fetch only; a call made after shutdown logs the message once at error
    // level and returns its default.
    static constexpr bool ModuleMissingIsFatal = true;

    using FsmBaseHandle = Framework::Fsm::FsmBaseHandle;
    template <typename T>
    using FsmHandle = Framework::Fsm::FsmHandle<T>;
    template <typename T>
    using FsmState = Framework::Fsm::FsmState<T>;

    int Count() { return Forward(0, [](auto& fsms) { return fsms.Count(); }); }

    bool HasFsm(const std::type_info* ownerType) { return HasFsm(ownerType, {}); }
    bool HasFsm(const std::type_info* ownerType, std::string_view name)
    {
        return Forward(false, [&](auto& fsms) { return fsms.HasFsm(ownerType, name); });
    }
    template <typename T>
    bool HasFsm(std::string_view name = {})
    {
        // The type of fsms is generic here, so the word template is needed for the compiler to
        // read HasFsm<T> as a template call and not as a comparison.
        return Forward(false, [&](auto& fsms) { return fsms.template HasFsm<T>(name); });
    }

    FsmBaseHandle GetFsm(const std::type_info* ownerType) { return GetFsm(ownerType, {}); }
    FsmBaseHandle GetFsm(const std::type_info* ownerType, std::string_view name)
    {
        return Forward(FsmBaseHandle(), [&](auto& fsms) { return fsms.GetFsm(ownerType, name); });
    }
    template <typename T>
    FsmHandle<T> GetFsm(std::string_view name = {})
    {
        return Forward(FsmHandle<T>(), [&](auto& fsms) { return fsms.template GetFsm<T>(name); });
    }

    std::vector<FsmBaseHandle> GetAllFsms()
    {
        return Forward(std::vector<FsmBaseHandle>(), [](auto& fsms) { return fsms.GetAllFsms(); });
    }
    // Without the module the list is emptied: there is no machine to report.
    void GetAllFsms(std::vector<FsmBaseHandle>& results)
    {
        // Forward is not used because its void form does not tell whether the call ran, and the
        // list must be cleared here only when it did not.
        if (auto* fsms = Module()) return fsms->GetAllFsms(results);
        results.clear();
    }

    // Without the module the states are dropped and the handle is empty.
    template <typename T, typename... States>
    FsmHandle<T> CreateFsm(T* owner, std::unique_ptr<States>... states)
    {
        return CreateFsm<T>(std::string_view(), owner, std::move(states)...);
    }
    template <typename T, typename... States>
    FsmHandle<T> CreateFsm(std::string_view name, T* owner, std::unique_ptr<States>... states)
    {
        std::vector<std::unique_ptr<FsmState<T>>> list;
        // Three states reserve room for three, so the fold below never reallocates. It pushes them
        // in argument order and converts each pointer to one of FsmState<T>.
        list.reserve(sizeof...(States));
        (list.push_back(std::move(states)), ...);
        // A vector cannot match the unique_ptr pack, so this picks the vector overload instead of
        // calling itself.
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
        // The lambda refers to states and moves them only if it runs; otherwise they stay in this
        // by-value parameter and are destroyed with it.
        return Forward(FsmHandle<T>(),
                       [&](auto& fsms) { return fsms.template CreateFsm<T>(name, owner, std::move(states)); });
    }

    bool DestroyFsm(const std::type_info* ownerType) { return DestroyFsm(ownerType, {}); }
    bool DestroyFsm(const std::type_info* ownerType, std::string_view name)
    {
        return Forward(false, [&](auto& fsms) { return fsms.DestroyFsm(ownerType, name); });
    }
    template <typename T>
    bool DestroyFsm(std::string_view name = {})
    {
        return Forward(false, [&](auto& fsms) { return fsms.template DestroyFsm<T>(name); });
    }
    // A typed handle matches this overload exactly, ahead of the FsmBaseHandle one below, so T
    // reaches the module.
    template <typename T>
    bool DestroyFsm(const FsmHandle<T>& fsm)
    {
        return Forward(false, [&](auto& fsms) { return fsms.template DestroyFsm<T>(fsm); });
    }
    bool DestroyFsm(const FsmBaseHandle& fsm)
    {
        return Forward(false, [&](auto& fsms) { return fsms.DestroyFsm(fsm); });
    }
};

}  // namespace Quillborne::AppComponent
