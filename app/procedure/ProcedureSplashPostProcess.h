// After the logo: records whether this is the first start ever, then goes on to the version
// check in its first update.
#pragma once

#include "app/procedure/ProcedureBase.h"

namespace Quillborne::App {

class ProcedureSplashPostProcess final : public ProcedureBase {
public:
    static constexpr const char* RunAppBeforeKey = "RUNAPPBEFORE";
    static constexpr const char* IsFirstTimeRunningNode = "App.IsFirstTimeRunning";

    ProcedureSplashPostProcess() = default;

protected:
    void OnEnter(Framework::Procedure::ProcedureOwner* procedureOwner) override;
    void OnUpdate(Framework::Procedure::ProcedureOwner* procedureOwner, float elapseSeconds,
                  float realElapseSeconds) override;

private:
    void CheckFirstTimeRunningApp();
    void GotoNextProcedure();
};

}  // namespace Quillborne::App
