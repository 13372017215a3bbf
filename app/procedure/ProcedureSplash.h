// The logo procedure: the one-time migration and the record load, then the logo window. It
// moves on at the second hit: the window's action when it has opened, and a real-time timer
// that starts once the window's opening has completed, so the logo stays its fade-in plus the
// logo time. A later hit (the window's template may give one) counts only while this is the
// current procedure.
#pragma once

#include "app/procedure/ProcedureBase.h"
#include "services/timers/ITimerManager.h"
#include "ui/windows/UICallBack.h"

#include <memory>

namespace Quillborne::App {

class ProcedureSplash final : public ProcedureBase {
public:
    ProcedureSplash() = default;

    // Seconds the logo stays at least, after its fade-in.
    float logoTime() const { return m_logoShowTime; }
    // Hits counted since this procedure was last entered.
    int TryGotoNextProcedureTimes() const { return m_tryGotoNextProcedureTimes; }

    // The two hits. The logo window's open action is bound to the first; the timer to the second.
    void OnCompanyLogoSelfAnimFinish();
    void LogoTimeFinish(int repeatTime);

protected:
    void OnEnter(Framework::Procedure::ProcedureOwner* procedureOwner) override;
    void OnDestroy(Framework::Procedure::ProcedureOwner* procedureOwner) override;

private:
    void OnCompanyLogoWindowOpened(Framework::UI::UIWindowBase* window, const Framework::UI::UIParams& objs);
    void TryGotoNextProcedure();

    float m_logoShowTime = 0.2f;
    int m_tryGotoNextProcedureTimes = 0;
    Framework::Timer::TimerId m_logoTimer = 0;
    // Watched by the window's action, which may outlive this procedure.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

}  // namespace Quillborne::App
