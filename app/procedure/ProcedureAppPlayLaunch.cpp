/*
 * Passes entering and leaving this state on to the AppPlayMgr singleton, each time after the base
 * hook, so the entry log line comes before the app-play step.
 */
#include "app/procedure/ProcedureAppPlayLaunch.h"

#include "app/play/AppPlayMgr.h"

namespace Quillborne::App {

void ProcedureAppPlayLaunch::OnEnter(Framework::Procedure::ProcedureOwner* procedureOwner)
{
    ProcedureBase::OnEnter(procedureOwner);
    AppPlayMgr::Instance().OnEnterProcedureAppPlay();
}

void ProcedureAppPlayLaunch::OnLeave(Framework::Procedure::ProcedureOwner* procedureOwner, bool isShutdown)
{
    ProcedureBase::OnLeave(procedureOwner, isShutdown);
    AppPlayMgr::Instance().OnLeaveProcedureAppPlay();
}

}  // namespace Quillborne::App
