// The player's two start-up procedures: a short start step that leaves a value in the
// machine's named data, then the running step that stays until the player quits.
#pragma once

#include "kernel/procedure/ProcedureBase.h"

namespace Quillborne::Player {

class ProcedureStartup final : public Framework::Procedure::ProcedureBase {
public:
    static constexpr float kSeconds = 0.5f;  // game time spent here before moving on

protected:
    void OnEnter(Framework::Procedure::ProcedureOwner* owner) override;
    void OnUpdate(Framework::Procedure::ProcedureOwner* owner, float elapseSeconds, float realElapseSeconds) override;
};

class ProcedureRunning final : public Framework::Procedure::ProcedureBase {
protected:
    void OnEnter(Framework::Procedure::ProcedureOwner* owner) override;
    void OnLeave(Framework::Procedure::ProcedureOwner* owner, bool isShutdown) override;
};

}  // namespace Quillborne::Player
