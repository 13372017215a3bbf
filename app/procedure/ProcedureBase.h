// The base of the app's start-up procedures: a state of the procedure machine that keeps the
// machine it runs in, so a procedure's own helpers can change state outside the hooks.
#pragma once

#include "kernel/procedure/IProcedureManager.h"
#include "kernel/procedure/ProcedureBase.h"

namespace Quillborne::App {

class ProcedureBase : public Framework::Procedure::ProcedureBase {
public:
    ~ProcedureBase() override = 0;

    // The machine this procedure belongs to; null until the machine initialised it.
    Framework::Procedure::ProcedureOwner* ProcedureOwner() const { return m_ProcedureOwner; }

protected:
    ProcedureBase() = default;

    void OnInit(Framework::Procedure::ProcedureOwner* procedureOwner) override;
    void OnEnter(Framework::Procedure::ProcedureOwner* procedureOwner) override;
    void OnDestroy(Framework::Procedure::ProcedureOwner* procedureOwner) override;

    Framework::Procedure::ProcedureOwner* m_ProcedureOwner = nullptr;
};

}  // namespace Quillborne::App
