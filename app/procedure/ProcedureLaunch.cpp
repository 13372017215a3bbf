/*
 * Runs both set-up calls on the boot object before the state change, because the splash procedure
 * opens a window through UIManager as soon as it is entered.
 */
#include "app/procedure/ProcedureLaunch.h"

#include "app/boot/AppBoot.h"
#include "app/procedure/ProcedureSplash.h"

namespace Quillborne::App {

void ProcedureLaunch::OnEnter(Framework::Procedure::ProcedureOwner* procedureOwner)
{
    ProcedureBase::OnEnter(procedureOwner);
    InitPool();
    InitUISystem();
    ChangeState<ProcedureSplash>(procedureOwner);
}

void ProcedureLaunch::InitPool() { AppComponent::AppBoot::Instance()->InitialPool(); }

void ProcedureLaunch::InitUISystem() { AppComponent::AppBoot::Instance()->InitialUI(); }

}  // namespace Quillborne::App
