// The player's UI step: the UI root made, the sample window opened from the shipped UI bundle
// (the first open gives null while its template loads), a message box answered by a click
// injected through the event system on its OK button, then a toast that floats up, fades and
// goes by itself. Each step is printed; then the running step follows.
#pragma once

#include "kernel/procedure/ProcedureBase.h"

#include <memory>

namespace Quillborne::Framework::UI {
class FloatMessage;
class MessageBox;
}  // namespace Quillborne::Framework::UI

namespace Quillborne::Player {

class ProcedureUIDemo final : public Framework::Procedure::ProcedureBase {
public:
    static constexpr const char* kWindow = "SampleWindow";
    // Frames the box is left to show before the click.
    static constexpr int kBoxFrames = 4;
    // Game time the whole step may take before it gives up.
    static constexpr float kLimitSeconds = 4;

protected:
    void OnEnter(Framework::Procedure::ProcedureOwner* owner) override;
    void OnUpdate(Framework::Procedure::ProcedureOwner* owner, float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(Framework::Procedure::ProcedureOwner* owner, bool isShutdown) override;

private:
    enum class Stage { Opening, BoxShown, ToastShown, Done };

    void ShowBox();
    void ClickOk();
    void ShowToast();

    Stage m_stage = Stage::Opening;
    bool m_opened = false;
    int m_boxFrames = 0;
    std::shared_ptr<Framework::UI::MessageBox> m_box;
    std::shared_ptr<Framework::UI::FloatMessage> m_toast;
    float m_toastShownAt = 0;
};

}  // namespace Quillborne::Player
