/*
 * Settles on entry whether a record of an earlier start exists, publishes the answer as a data
 * node, and changes state on the following update. Leaving only in the update means the node is
 * already set when the next procedure is entered.
 */
#include "app/procedure/ProcedureSplashPostProcess.h"

#include "app/boot/AppBoot.h"
#include "app/component/DataNodeComponent.h"
#include "app/component/DataRecordComponent.h"
#include "app/procedure/ProcedureCheckVersion.h"
#include "kernel/variable/Variable.h"

namespace Quillborne::App {

using AppComponent::AppBoot;

void ProcedureSplashPostProcess::OnEnter(Framework::Procedure::ProcedureOwner* procedureOwner)
{
    ProcedureBase::OnEnter(procedureOwner);
    CheckFirstTimeRunningApp();
}

void ProcedureSplashPostProcess::OnUpdate(Framework::Procedure::ProcedureOwner* procedureOwner, float elapseSeconds,
                                          float realElapseSeconds)
{
    ProcedureBase::OnUpdate(procedureOwner, elapseSeconds, realElapseSeconds);
    GotoNextProcedure();
}

void ProcedureSplashPostProcess::CheckFirstTimeRunningApp()
{
    // Read before the key is written below; the other way round, HasKey would find it and no start
    // would count as the first.
    const bool first = !AppBoot::DataRecord->HasKey(RunAppBeforeKey);
    AppBoot::DataNode->SetData(IsFirstTimeRunningNode, Framework::VarBool(first));
    // HasKey tests only that the key is there, so the stored value itself is never read here.
    AppBoot::DataRecord->SetBool(RunAppBeforeKey, true);
}

void ProcedureSplashPostProcess::GotoNextProcedure() { ChangeState<ProcedureCheckVersion>(m_ProcedureOwner); }

}  // namespace Quillborne::App
