/*
 * Runs the UI demonstration as a small state machine: OnEnter builds the UI root and asks for the
 * window, and OnUpdate then moves the stage on, one check a frame. The window's callback only
 * raises m_opened; the next update sees it and shows the message box, a counted wait leads to the
 * injected click, and the toast is stepped until it ends. Failures don't throw: they print a line
 * and set the stage to Done, so the window is closed and the next procedure starts either way.
 */
#include "player/ProcedureUIDemo.h"

#include "app/boot/AppBoot.h"
#include "kernel/procedure/IProcedureManager.h"
#include "kernel/utility/Text.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "player/PlayerDemo.h"
#include "player/ProcedureGuideDemo.h"
#include "player/PlayerProcedures.h"
#include "player/SampleWindow.h"
#include "player/ScreenPoint.h"
#include "ui/messages/FloatMessage.h"
#include "ui/messages/MessageBox.h"
#include "ui/windows/UIManager.h"
#include "ui/windows/UIWindowBase.h"

namespace Quillborne::Player {

using namespace Framework;
using Text = Utility::Text;
using UI::UIManager;

namespace {

// Counts entries into this step in the running process. It lives outside the object because
// OnEnter resets the members; the toast shows the number.
int s_starts = 0;

}  // namespace

// The members are reset here and not only in the header, so entering the same procedure object
// again starts from Opening with no flag or count left over.
void ProcedureUIDemo::OnEnter(Procedure::ProcedureOwner* owner)
{
    ProcedureBase::OnEnter(owner);
    ++s_starts;
    m_stage = Stage::Opening;
    m_opened = false;
    m_boxFrames = 0;
    // The class must be registered before the open below, since the template names its component
    // as text and that name has to resolve when the window is built.
    SampleWindow::Register();
    // The boot object's own steps: the pool root with its default group, then the UI root.
    if (AppComponent::AppBoot* boot = AppComponent::AppBoot::Existing()) {
        boot->InitialPool();
        boot->InitialUI();
    }
    PlayerDemo::Report(Text::Format("UI root ready on frame {0}: {1} with its UI camera and event system",
                                       Engine::Time::frameCount(), UIManager::UIManagerGo()->name()));
    // The callback may come frames after this call returns, so it just sets a flag and leaves the
    // box to OnUpdate. The returned pointer is used for nothing but the report.
    UI::UIWindowBase* window = UIManager::OpenUIWindow(kWindow, UI::UICallBack([this](UI::UIWindowBase* opened, const UI::UIParams&) {
        m_opened = true;
        PlayerDemo::Report(Text::Format("window {0} opened on frame {1} with event key {2}", kWindow,
                                           Engine::Time::frameCount(), opened->UIEventKey()));
    }));
    PlayerDemo::Report(Text::Format("open {0}: {1} on frame {2}, its template loading from the UI bundle", kWindow,
                                       window == nullptr ? "null" : "a window", Engine::Time::frameCount()));
}

void ProcedureUIDemo::OnUpdate(Procedure::ProcedureOwner* owner, float elapseSeconds, float realElapseSeconds)
{
    ProcedureBase::OnUpdate(owner, elapseSeconds, realElapseSeconds);
    // Stops a stage that waits for something that never comes. Setting Done before the switch
    // means the same update also closes the window and leaves; Done itself is left out so the
    // failure is not reported again.
    if (m_stage != Stage::Done && owner->CurrentStateTime() > kLimitSeconds) {
        PlayerDemo::Report(Text::Format("UI demonstration failed: stuck at stage {0} after {1:F2} s",
                                           static_cast<int>(m_stage), owner->CurrentStateTime()));
        m_stage = Stage::Done;
    }
    switch (m_stage) {
    case Stage::Opening:
        if (m_opened) ShowBox();
        break;
    case Stage::BoxShown:
        // The box is shown during one update and counted from the next, so with kBoxFrames at 4
        // the click falls on the fourth update after it. The equality holds for one frame only, so
        // there is one click.
        if (++m_boxFrames == kBoxFrames) ClickOk();
        break;
    case Stage::ToastShown:
        // The toast is advanced from here, once a frame, and a false result means it has finished.
        // The stage set below is acted on in the next update.
        if (m_toast && !m_toast->MoveNext()) {
            PlayerDemo::Report(Text::Format("toast hidden on frame {0}, {1:F2} s after it was shown; in the hidden list for reuse",
                                               Engine::Time::frameCount(), Engine::Time::time() - m_toastShownAt));
            m_toast.reset();
            m_stage = Stage::Done;
        }
        break;
    case Stage::Done:
        // Success, failed shows and the time limit all come through here, so this is the one place
        // that closes the window and picks the next procedure.
        UIManager::CloseUIWindow(kWindow, false);
        ChangeState<ProcedureGuideDemo>(owner);
        break;
    }
}

void ProcedureUIDemo::ShowBox()
{
    // The answer callback only prints. Moving on to the toast is ClickOk's work, so the order of
    // stages does not depend on when the callback runs.
    m_box = UI::MessageBox::Show("Quillborne", "Open the sample shop?", [](bool ok) {
        PlayerDemo::Report(Text::Format("message box answered {0} on frame {1}", ok ? "true" : "false",
                                           Engine::Time::frameCount()));
    });
    if (!m_box) {
        PlayerDemo::Report("message box failed to show (the log says why)");
        m_stage = Stage::Done;
        return;
    }
    PlayerDemo::Report(Text::Format("message box shown on frame {0}: Escape handling of the window manager {1}",
                                       Engine::Time::frameCount(), UIManager::IsEscapeWork() ? "on" : "off"));
    m_stage = Stage::BoxShown;
}

void ProcedureUIDemo::ClickOk()
{
    // The path must match the box's template, for the object found and its RectTransform are used
    // straight away.
    Engine::SceneObject* ok = m_box->sceneObject()->Find("root/Buttons/Ok");
    const Engine::Vector2 screen = ScreenMiddleOf(*ok->GetComponent<Engine::RectTransform>());
    PlayerDemo::Report(Text::Format("click injected at ({0}, {1}) over root/Buttons/Ok", screen.x, screen.y));
    // The click goes in by screen position, so it reaches whatever the event system finds at that
    // point, as a player's click would.
    UIManager::EventSystem()->Click(screen);
    if (m_box->completed()) {
        PlayerDemo::Report("message box failed to take the click");
        m_stage = Stage::Done;
        return;
    }
    PlayerDemo::Report(Text::Format("Escape handling of the window manager back {0}",
                                       UIManager::IsEscapeWork() ? "on" : "off"));
    m_box.reset();
    ShowToast();
}

void ProcedureUIDemo::ShowToast()
{
    // OnEnter has already counted this entry, so the first one reads "Welcome to start 1".
    const std::string text = Text::Format("Welcome to start {0}", s_starts);
    m_toast = UI::FloatMessage::Show(text, 2, [] {
        PlayerDemo::Report(Text::Format("toast closed on frame {0}", Engine::Time::frameCount()));
    });
    if (!m_toast) {
        PlayerDemo::Report("toast failed to show (the log says why)");
        m_stage = Stage::Done;
        return;
    }
    // Taken only once a toast exists; OnUpdate subtracts it to print how long the toast lasted.
    m_toastShownAt = Engine::Time::time();
    PlayerDemo::Report(Text::Format("toast \"{0}\" shown on frame {1} for 2 s; it floats up and fades on the tweens",
                                       text, Engine::Time::frameCount()));
    m_stage = Stage::ToastShown;
}

void ProcedureUIDemo::OnLeave(Procedure::ProcedureOwner* owner, bool isShutdown)
{
    // Leaving on the time limit or at shutdown can happen with the box or toast still held, so
    // both references are dropped here. After a full run they are already empty.
    m_box.reset();
    m_toast.reset();
    ProcedureBase::OnLeave(owner, isShutdown);
}

}  // namespace Quillborne::Player
