#include "app/procedure/ProcedureAppPlayLaunch.h"

namespace Quillborne::App {

void ProcedureAppPlayLaunch::OnEnter(Framework::Procedure::ProcedureOwner* procedureOwner)
{
    ProcedureBase::OnEnter(procedureOwner);
}

void ProcedureAppPlayLaunch::OnLeave(Framework::Procedure::ProcedureOwner* procedureOwner, bool isShutdown)
{
    ProcedureBase::OnLeave(procedureOwner, isShutdown);
}

}  // namespace Quillborne::App
