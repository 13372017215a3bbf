// The app's door to the procedure manager: the start-up procedures as the states of one
// machine, started once by the boot object in its entrance procedure.
#pragma once

#include "app/component/ModuleComponent.h"
#include "kernel/procedure/IProcedureManager.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Quillborne::AppComponent {

class ProcedureComponent final
    : public ModuleComponent<ProcedureComponent, Framework::Procedure::IProcedureManager> {
public:
    static constexpr std::string_view ModuleMissingMessage = "Procedure manager is invalid.";
    static constexpr bool ModuleMissingIsFatal = true;

    using ProcedureBase = Framework::Procedure::ProcedureBase;

    // The machine's current procedure; null before the start or without the module.
    ProcedureBase* CurrentProcedure();
    // The procedure Start was given (not the one current later); null before Start and once
    // the module, which owns the procedures, is gone.
    ProcedureBase* EntranceProcedure() const { return HasModule() ? m_EntranceProcedure : nullptr; }

    // Makes the machine of `procedures` (over the state machine module) and enters the
    // procedure of the entrance's run-time type. The entrance must be one of `procedures`:
    // anything else throws before the machine is made.
    void Start(std::vector<std::unique_ptr<ProcedureBase>> procedures, ProcedureBase* entranceProcedure);

    template <typename T>
    bool HasProcedure()
    {
        return Forward(false, [](auto& procedures) { return procedures.template HasProcedure<T>(); });
    }
    template <typename T>
    T* GetProcedure()
    {
        return Forward(static_cast<T*>(nullptr), [](auto& procedures) { return procedures.template GetProcedure<T>(); });
    }

private:
    ProcedureBase* m_EntranceProcedure = nullptr;
};

}  // namespace Quillborne::AppComponent
