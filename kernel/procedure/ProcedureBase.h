// The base of the application's procedures: the states of the procedure machine, whose owner is
// the procedure manager.
#pragma once

#include "kernel/fsm/FsmState.h"
#include "kernel/fsm/IFsm.h"

namespace Quillborne::Framework::Procedure {

class IProcedureManager;

// The procedure machine, as each procedure's hooks receive it.
using ProcedureOwner = Fsm::IFsm<IProcedureManager>;

class ProcedureBase : public Fsm::FsmState<IProcedureManager> {
public:
    ~ProcedureBase() override = default;

protected:
    ProcedureBase() = default;

    void OnInit(ProcedureOwner* procedureOwner) override { FsmState::OnInit(procedureOwner); }
    void OnEnter(ProcedureOwner* procedureOwner) override { FsmState::OnEnter(procedureOwner); }
    void OnUpdate(ProcedureOwner* procedureOwner, float elapseSeconds, float realElapseSeconds) override
    {
        FsmState::OnUpdate(procedureOwner, elapseSeconds, realElapseSeconds);
    }
    void OnLeave(ProcedureOwner* procedureOwner, bool isShutdown) override { FsmState::OnLeave(procedureOwner, isShutdown); }
    void OnDestroy(ProcedureOwner* procedureOwner) override { FsmState::OnDestroy(procedureOwner); }
};

}  // namespace Quillborne::Framework::Procedure
