// The player's list step: the sample list window opened from the shipped UI bundle, given
// 1,000 rows, scrolled from the top to the bottom a step a frame, sent near row 500 with
// ScrollToCell, and clicked on a row through the event system. Each step prints which rows are
// bound and how many item objects there are; then the audio step follows.
#pragma once

#include "kernel/procedure/ProcedureBase.h"

namespace Quillborne::Player {

class SampleListView;

class ProcedureListDemo final : public Framework::Procedure::ProcedureBase {
public:
    static constexpr const char* kWindow = "SampleListWindow";
    static constexpr int kRows = 1000;
    // Frames the scroll from the top to the bottom takes.
    static constexpr int kScrollFrames = 8;
    static constexpr int kScrollToRow = 500;
    // Game time the whole step may take before it gives up.
    static constexpr float kLimitSeconds = 4;

protected:
    void OnEnter(Framework::Procedure::ProcedureOwner* owner) override;
    void OnUpdate(Framework::Procedure::ProcedureOwner* owner, float elapseSeconds, float realElapseSeconds) override;

private:
    enum class Stage { Opening, Scrolling, Clicking, Done };

    SampleListView* List();
    void Fill();
    void ScrollStep();
    void ScrollToRow();
    void Click();
    // "rows a..b bound to n item objects, the first reading "Row a"".
    std::string Bound();

    Stage m_stage = Stage::Opening;
    bool m_opened = false;
    int m_scrollFrame = 0;
};

}  // namespace Quillborne::Player
