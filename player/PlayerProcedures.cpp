#include "player/PlayerProcedures.h"

#include "kernel/procedure/IProcedureManager.h"
#include "kernel/utility/Text.h"
#include "kernel/variable/Variable.h"
#include "player/BootComponent.h"
#include "platform/engine/Time.h"

namespace Quillborne::Player {

using namespace Framework;

void ProcedureStartup::OnEnter(Procedure::ProcedureOwner* owner)
{
    ProcedureBase::OnEnter(owner);
    BootComponent::Report(Utility::Text::Format("procedure ProcedureStartup entered on frame {0}", Engine::Time::frameCount()));
}

void ProcedureStartup::OnUpdate(Procedure::ProcedureOwner* owner, float elapseSeconds, float realElapseSeconds)
{
    ProcedureBase::OnUpdate(owner, elapseSeconds, realElapseSeconds);
    if (owner->CurrentStateTime() < kSeconds) return;
    owner->SetData<VarInt>("StartFrame", Engine::Time::frameCount());
    ChangeState<ProcedureRunning>(owner);
}

void ProcedureRunning::OnEnter(Procedure::ProcedureOwner* owner)
{
    ProcedureBase::OnEnter(owner);
    BootComponent::Report(Utility::Text::Format("procedure ProcedureRunning entered on frame {0}; named data StartFrame = {1}",
                                                Engine::Time::frameCount(), owner->GetData("StartFrame")->ToString()));
}

void ProcedureRunning::OnLeave(Procedure::ProcedureOwner* owner, bool isShutdown)
{
    ProcedureBase::OnLeave(owner, isShutdown);
    BootComponent::Report(Utility::Text::Format("procedure ProcedureRunning left (shutdown {0}) after {1:F2} s",
                                                isShutdown, owner->CurrentStateTime()));
}

}  // namespace Quillborne::Player
