// The player's guide step: the sample guide runs the sample guide table over the sample window
// with injected input: a click on the highlighted button, a click elsewhere that the spotlight
// swallows, the title condition, the coin event, the end point and its saved progress, read
// back by a new guide over the save file. Each step is printed; then the list step follows.
#pragma once

#include "kernel/procedure/ProcedureBase.h"

#include <memory>
#include <string>

namespace Quillborne::Player {

class SampleGuide;

class ProcedureGuideDemo final : public Framework::Procedure::ProcedureBase {
public:
    static constexpr const char* kWindow = "SampleWindow";
    // Game time the whole step may take before it gives up.
    static constexpr float kLimitSeconds = 6;

    ProcedureGuideDemo();
    ~ProcedureGuideDemo() override;

protected:
    void OnEnter(Framework::Procedure::ProcedureOwner* owner) override;
    void OnUpdate(Framework::Procedure::ProcedureOwner* owner, float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(Framework::Procedure::ProcedureOwner* owner, bool isShutdown) override;

private:
    enum class Stage { Opening, Starting, Clicking, Title, Coins, Ending, Restarted, Done };

    void Fail(const std::string& why);
    bool ClickAt(const char* what, float x, float y);
    bool ClickChild(const char* child);
    // The default tip the guide window shows now.
    std::string LastTip() const;

    Stage m_stage = Stage::Opening;
    int m_frames = 0;
    int m_okClicks = 0;
    std::unique_ptr<SampleGuide> m_guide;
};

}  // namespace Quillborne::Player
