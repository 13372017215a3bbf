// The table reading: listens for the end of the pre-read and of the delayed read, starts the
// staged reading, and moves on when the pre-read has ended. The delayed read may end after the
// chain has moved on; its handler still tells the app-play manager, once. Handlers still
// subscribed when the machine goes are removed then.
#pragma once

#include "app/procedure/ProcedureBase.h"
#include "kernel/event/EventArgs.h"

#include <any>

namespace Quillborne::App {

class ProcedureLoadTableConfig final : public ProcedureBase {
public:
    ProcedureLoadTableConfig() = default;

    // How often each stage's end was passed on to the app-play manager.
    int PreReadsPassedOn() const { return m_preReadsPassedOn; }
    int DelayReadsPassedOn() const { return m_delayReadsPassedOn; }

protected:
    void OnEnter(Framework::Procedure::ProcedureOwner* procedureOwner) override;
    void OnDestroy(Framework::Procedure::ProcedureOwner* procedureOwner) override;

private:
    void OnTableConfigPreLoadFinish(const std::any& sender, Framework::AppEventArgs& e);
    void OnTableConfigDelayLoadFinish(const std::any& sender, Framework::AppEventArgs& e);
    void Unsubscribe(int id, void (ProcedureLoadTableConfig::*handler)(const std::any&, Framework::AppEventArgs&));

    int m_preReadsPassedOn = 0;
    int m_delayReadsPassedOn = 0;
};

}  // namespace Quillborne::App
