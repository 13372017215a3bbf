// The procedure manager's interface: the application's phases run as the states of one machine.
#pragma once

#include "kernel/procedure/ProcedureBase.h"

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Quillborne::Framework::Fsm {
class IFsmManager;
}

namespace Quillborne::Framework::Procedure {

class IProcedureManager {
public:
    virtual ~IProcedureManager() = default;

    // Every start and query before Initialize (or after Shutdown) throws
    // "You must initialize procedure first.".

    // Null while the machine is not started.
    virtual ProcedureBase* CurrentProcedure() const = 0;
    virtual const std::type_info* EntranceProcedureType() const = 0;
    // Scaled seconds since the current procedure was entered.
    virtual float CurrentProcedureTime() const = 0;

    // Creates the procedure machine (not started) in the given manager; each procedure's OnInit
    // runs now, in list order. The machine owns the procedures from here on.
    template <typename... Procedures>
    void Initialize(Fsm::IFsmManager* fsmManager, std::unique_ptr<Procedures>... procedures)
    {
        std::vector<std::unique_ptr<ProcedureBase>> list;
        list.reserve(sizeof...(Procedures));
        (list.push_back(std::move(procedures)), ...);
        Initialize(fsmManager, std::move(list));
    }
    virtual void Initialize(Fsm::IFsmManager* fsmManager, std::vector<std::unique_ptr<ProcedureBase>> procedures) = 0;

    template <typename T>
    void StartProcedure()
    {
        Fsm::Detail::KnowState<IProcedureManager, T>();
        StartProcedure(&typeid(T));
    }
    virtual void StartProcedure(const std::type_info* procedureType) = 0;

    template <typename T>
    bool HasProcedure() const
    {
        Fsm::Detail::KnowState<IProcedureManager, T>();
        return HasProcedure(&typeid(T));
    }
    virtual bool HasProcedure(const std::type_info* procedureType) const = 0;

    // Null when the procedure is not in the list.
    template <typename T>
    T* GetProcedure() const
    {
        static_assert(std::is_base_of_v<ProcedureBase, T>, "procedures derive from ProcedureBase");
        Fsm::Detail::KnowState<IProcedureManager, T>();
        // Procedures are kept by their concrete class, so the one found is a T.
        return static_cast<T*>(GetProcedure(&typeid(T)));
    }
    virtual ProcedureBase* GetProcedure(const std::type_info* procedureType) const = 0;
};

}  // namespace Quillborne::Framework::Procedure
