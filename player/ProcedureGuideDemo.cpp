/*
 * Drives a SampleGuide over the sample window with injected clicks, flags and an event, and prints
 * how the guide's step changes. OnEnter builds the guide and opens the window; OnUpdate runs one
 * stage per update, and the saved step found in Opening picks the path: step 0 goes through
 * Starting, Clicking, Title, Coins and Ending, a later step through Restarted. Both paths, and
 * Fail, end in Done, which closes the window and moves on to ProcedureListDemo. m_frames counts
 * the updates since it was last reset, which gives the guide time to react before it is read or
 * clicked.
 */
#include "player/ProcedureGuideDemo.h"

#include "app/guide/GuideWindow.h"
#include "kernel/event/IEventManager.h"
#include "kernel/module/FrameworkBoot.h"
#include "kernel/procedure/IProcedureManager.h"
#include "kernel/utility/Text.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Graphic.h"
#include "player/PlayerDemo.h"
#include "player/ProcedureListDemo.h"
#include "player/SampleGuide.h"
#include "player/ScreenPoint.h"
#include "services/records/FileBasedPrefs.h"
#include "ui/guide/GuideWindowBase.h"
#include "ui/input/InputUIOnClickEvent.h"
#include "ui/windows/UIManager.h"
#include "ui/windows/UIWindowBase.h"

#include <algorithm>

namespace Quillborne::Player {

using namespace Framework;
using Text = Utility::Text;
using UI::UIManager;

namespace {

// The names are sorted, so the printed line does not depend on the order in which the window hands
// out its objects.
std::string HighlightsOf(UI::UIWindowBase& window)
{
    std::vector<std::string> names;
    for (Engine::SceneObject* object : window.GetHeightLightObjects()) names.push_back(object->name());
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined.empty() ? "none" : joined;
}

}  // namespace

// Defined here because the header only declares SampleGuide: the unique_ptr member needs the
// complete type wherever it may delete the guide.
ProcedureGuideDemo::ProcedureGuideDemo() = default;
ProcedureGuideDemo::~ProcedureGuideDemo() = default;

void ProcedureGuideDemo::OnEnter(Procedure::ProcedureOwner* owner)
{
    ProcedureBase::OnEnter(owner);
    m_stage = Stage::Opening;
    m_frames = 0;
    m_okClicks = 0;
    SampleGuide::RegisterEvents();
    m_guide = std::make_unique<SampleGuide>();
    m_guide->Init();
    PlayerDemo::Report(Text::Format("guide ready: saved step {0}, sequence 0 {1}", m_guide->CurrentGuideKey(),
                                       FileBasedPrefs::GetBool("guideStartKey:0", false) ? "entered before" : "never entered"));
    UI::UIWindowBase* window = UIManager::OpenUIWindow(kWindow);
    if (window == nullptr) {
        Fail("the sample window did not open");
        return;
    }
    // The count shows whether an injected click got through to the window's own listener or was
    // stopped on the way.
    window->AddOnClickListener("Btn_Ok", [this](const UI::InputUIOnClickEvent&) { ++m_okClicks; });
}

void ProcedureGuideDemo::OnUpdate(Procedure::ProcedureOwner* owner, float elapseSeconds, float realElapseSeconds)
{
    ProcedureBase::OnUpdate(owner, elapseSeconds, realElapseSeconds);
    // The check stands before the switch, so a step that runs out of time is closed in this same
    // update. The number printed is the stage's place in the enum: stage 3 is Title, stage 6 is
    // Restarted.
    if (m_stage != Stage::Done && owner->CurrentStateTime() > kLimitSeconds)
        Fail(Text::Format("stuck at stage {0} after {1:F2} s", static_cast<int>(m_stage), owner->CurrentStateTime()));
    UI::UIWindowBase* window = UIManager::GetUI(kWindow);
    ++m_frames;
    switch (m_stage) {
    case Stage::Opening:
        // Read before Start, so this is the step Init took from the save file.
        if (m_guide->CurrentGuideKey() != 0) {
            // A later start of the application: the first sequence was finished and saved.
            m_guide->Start(0);
            PlayerDemo::Report(Text::Format("guide started at the saved step {0}: {1}", m_guide->CurrentGuideKey(),
                                               m_guide->IsStart() ? "running" : "not running"));
            m_stage = Stage::Restarted;
        } else {
            m_guide->Start(0);
            PlayerDemo::Report(Text::Format("guide started at step {0} on frame {1}", m_guide->CurrentGuideKey(),
                                               Engine::Time::frameCount()));
            m_stage = Stage::Starting;
        }
        // The counter rises before the switch, so the next stage sees 1 in its first update, and
        // its test for fewer than 6 frames passes in the sixth.
        m_frames = 0;
        break;
    case Stage::Starting:
        // The guide window loads from the UI bundle; highlights apply a frame after they are set.
        if (m_guide->GuideWindow() == nullptr || !m_guide->IsOperationUI() || m_frames < 6) break;
        PlayerDemo::Report(Text::Format("step 0 shown on frame {0}: highlighted {1}; welcome functions {2}; tip \"{3}\"",
                                           Engine::Time::frameCount(), HighlightsOf(*window), m_guide->calls.size(),
                                           LastTip()));
        m_stage = Stage::Clicking;
        break;
    case Stage::Clicking:
        // A false return means Fail has already set Done; the break leaves that stage in place for
        // the next update.
        if (!ClickAt("the screen's corner", 8, 8)) break;
        // The step and the click count are read straight after the click, which relies on Click
        // delivering it before it returns. They are printed, not tested: a wrong count does not
        // fail the demonstration.
        PlayerDemo::Report(Text::Format("click elsewhere swallowed: still step {0}, Btn_Ok clicks {1}",
                                           m_guide->CurrentGuideKey(), m_okClicks));
        if (!ClickChild("Btn_Ok")) break;
        PlayerDemo::Report(Text::Format("click on the highlighted Btn_Ok: step {0}, Btn_Ok clicks {1}, highlighted {2}; tip \"{3}\"",
                                           m_guide->CurrentGuideKey(), m_okClicks, HighlightsOf(*window), LastTip()));
        m_stage = Stage::Title;
        m_frames = 0;
        break;
    case Stage::Title:
        // The condition is still unmet in the first two updates, so the waiting step can be
        // printed before titleRead lets the guide go on. Step 2 is looked for from the third
        // update; if it never comes, the time limit ends the wait.
        if (m_frames == 2) {
            PlayerDemo::Report(Text::Format("step {0} waits for its condition", m_guide->CurrentGuideKey()));
            m_guide->titleRead = true;
        } else if (m_frames > 2 && m_guide->CurrentGuideKey() == 2) {
            PlayerDemo::Report(Text::Format("condition held: step {0} on frame {1}", m_guide->CurrentGuideKey(),
                                               Engine::Time::frameCount()));
            // Step 3 is looked for from the next update on, so it does not matter here whether the
            // event is delivered at once or later.
            FrameworkBoot::Event()->Fire(std::any(), ReferencePool::Acquire<CoinsCollectedEventArgs>());
            PlayerDemo::Report("coins collected: event fired");
            m_stage = Stage::Coins;
        }
        break;
    case Stage::Coins:
        if (m_guide->CurrentGuideKey() != 3) break;
        PlayerDemo::Report(Text::Format("event received: step {0} (an end point) on frame {1}", m_guide->CurrentGuideKey(),
                                           Engine::Time::frameCount()));
        m_stage = Stage::Ending;
        m_frames = 0;
        break;
    case Stage::Ending:
        // The highlight lifts Btn_Ok above the mask in the frame after the step shows it.
        if (m_frames < 3 || !ClickChild("Btn_Ok")) break;
        PlayerDemo::Report(Text::Format("click on Btn_Ok at the end point: Btn_Ok clicks {0}; guide {1}", m_okClicks,
                                           m_guide->IsStart() ? "still running" : "closed"));
        // Step and entry flag are read from the saved records rather than from the guide, which
        // shows what a later start will find.
        PlayerDemo::Report(Text::Format("saved step {0}, sequence 0 entered {1}; highlighted {2}",
                                           FileBasedPrefs::GetInt("CurrentGuide", 0),
                                           FileBasedPrefs::GetBool("guideStartKey:0", false) ? "true" : "false",
                                           HighlightsOf(*window)));
        m_stage = Stage::Done;
        break;
    case Stage::Restarted:
        // Start leaves the guide stopped when the saved step has nothing more to run; there is
        // then nothing to click.
        if (!m_guide->IsStart()) {
            m_stage = Stage::Done;
            break;
        }
        if (m_frames < 6) break;
        // The step's post-condition holds the step until the shop is unlocked.
        if (!ClickAt("the screen's corner", 8, 8)) break;
        PlayerDemo::Report(Text::Format("a click anywhere while the shop is locked: step {0}, guide {1}",
                                           m_guide->CurrentGuideKey(), m_guide->IsStart() ? "running" : "closed"));
        // Set between two clicks at the same point, so the lock is the only thing this code
        // changes from one to the other.
        m_guide->shopUnlocked = true;
        if (!ClickAt("the screen's corner", 8, 8)) break;
        PlayerDemo::Report(Text::Format("a click anywhere once it is unlocked: guide {0}; saved step {1}",
                                           m_guide->IsStart() ? "still running" : "closed", FileBasedPrefs::GetInt("CurrentGuide", 0)));
        m_stage = Stage::Done;
        break;
    case Stage::Done:
        // The guide is disposed before the window it works on is closed. OnLeave calls Dispose on
        // it once more, so a second call has to do no harm.
        m_guide->Dispose();
        UIManager::CloseUIWindow(kWindow, false);
        ChangeState<ProcedureListDemo>(owner);
        break;
    }
}

std::string ProcedureGuideDemo::LastTip() const
{
    // The app's guide window sets the default tip at once.
    auto* window = dynamic_cast<App::GuideWindow*>(m_guide ? m_guide->GuideWindow() : nullptr);
    return window == nullptr ? std::string("(no guide window)") : window->GetText("Text_tip")->text();
}

// Only marks the stage as Done and does not leave the procedure, so callers must return or break
// at once, or their next stage assignment would overwrite it.
void ProcedureGuideDemo::Fail(const std::string& why)
{
    PlayerDemo::Report("guide demonstration failed: " + why);
    m_stage = Stage::Done;
}

// Takes screen coordinates. True means the click was injected, not that it hit anything; false
// means Fail has been called.
bool ProcedureGuideDemo::ClickAt(const char* what, float x, float y)
{
    Engine::EventSystem* events = UIManager::EventSystem();
    if (events == nullptr) {
        Fail("no event system");
        return false;
    }
    PlayerDemo::Report(Text::Format("click injected at ({0}, {1}) over {2}", x, y, what));
    events->Click({x, y});
    return true;
}

// A missing window, child or rectangle ends in the same failure message. The point is worked out
// from the rectangle at each call, so it follows the child if the layout has moved.
bool ProcedureGuideDemo::ClickChild(const char* child)
{
    UI::UIWindowBase* window = UIManager::GetUI(kWindow);
    Engine::SceneObject* object = window == nullptr ? nullptr : window->GetSceneObject(child);
    auto* rect = object == nullptr ? nullptr : object->GetComponent<Engine::RectTransform>();
    if (rect == nullptr) {
        Fail(std::string("no ") + child + " to click");
        return false;
    }
    const Engine::Vector2 screen = ScreenMiddleOf(*rect);
    return ClickAt(child, screen.x, screen.y);
}

// Also covers a departure in the middle of the stages, when the Done stage has not disposed the
// guide.
void ProcedureGuideDemo::OnLeave(Procedure::ProcedureOwner* owner, bool isShutdown)
{
    if (m_guide) m_guide->Dispose();
    m_guide.reset();
    ProcedureBase::OnLeave(owner, isShutdown);
}

}  // namespace Quillborne::Player
