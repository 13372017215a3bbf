/*
 * Plays a user's part in the running player: it answers the privacy consent, opens the download
 * page, changes the scene, looks at the console if a hook is set and leaves by the quit toast,
 * printing what it sees. Update handles one stage a frame, and Enter moves to the next; callbacks
 * of windows, the scene load and the console set flags that a later Update reads. Log lines arrive
 * separately through NoteLogLine and are shared under one lock. Without RunQuitRoad the road ends
 * once the consent is settled. A step that fails goes through Fail, which quits the application.
 */
#include "player/PlayerRoad.h"

#include "app/boot/AppBoot.h"
#include "app/component/ComponentBoot.h"
#include "app/component/ProcedureComponent.h"
#include "app/component/SceneComponent.h"
#include "app/constant/Constant.h"
#include "app/data/AppData.h"
#include "app/play/AppPlayMgr.h"
#include "app/procedure/ProcedureBase.h"
#include "app/procedure/ProcedureChangeScene.h"
#include "app/window/MainWindow.h"
#include "app/window/ReadQuitWindow.h"
#include "app/window/UserPrivacyAgreeWindow.h"
#include "kernel/utility/Text.h"
#include "kernel/variable/Variable.h"
#include "online/web/H5Mgr.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Widgets.h"
#include "platform/reflect/TypeName.h"
#include "platform/sdk/analytics/GameAnalyticsService.h"
#include "player/PlayerDemo.h"
#include "player/ScreenPoint.h"
#include "ui/windows/UIManager.h"

#include <algorithm>
#include <mutex>

namespace Quillborne::Player {

using namespace Framework;
using AppComponent::AppBoot;
using Text = Utility::Text;
using UI::UIManager;

namespace {

constexpr std::string_view kConsentWaitLine = "AppPlayMgr: waiting for the privacy consent";
constexpr std::string_view kProcedurePrefix = "procedure ";
constexpr std::string_view kProcedureSuffix = " entered";
constexpr std::string_view kAppPlayLaunch = "ProcedureAppPlayLaunch";
constexpr const char* kLoadingWindow = App::ProcedureChangeScene::SceneLoadingWindowName;
constexpr const char* kNextScene = "Main";
// The analytics' start events come 15 s of real time after Init: the road waits for them, so
// that the quit comes after every line the demo prints.
constexpr std::string_view kStartEvent = "\"name\":\"f_app_start\"";
// Frames a window is left to settle after its opening before a touch or a key reaches it.
constexpr int kSettleFrames = 3;
// The quit toast closes itself 2 s after it opened: the second back press comes well before.
constexpr float kSecondPressSeconds = 0.5f;
// Real time a stage may take before the road gives up on it.
constexpr float kStageLimitSeconds = 30.0f;
// The nine start-up procedures, in the order of the chain.
constexpr std::string_view kProcedures[] = {"ProcedureLaunch",         "ProcedureSplash",          "ProcedureSplashPostProcess",
                                            "ProcedureCheckVersion",   "ProcedureHotFix",          "ProcedureLoadTableConfig",
                                            "ProcedureAppPlayPreProcess", "ProcedureAppPlayLaunch", "ProcedureChangeScene"};

std::mutex s_linesLock;
bool s_consentAsked = false;
bool s_appPlayEntered = false;
std::set<std::string> s_entered;

// Clicks the middle of the button by an injected touch; false without the button.
bool ClickButton(Engine::Button* button, const std::string& name)
{
    if (button == nullptr) return false;
    const auto* rect = button->sceneObject().GetComponent<Engine::RectTransform>();
    if (rect == nullptr) return false;
    const Engine::Vector2 screen = ScreenMiddleOf(*rect);
    PlayerDemo::Report(Text::Format("click injected at ({0}, {1}) over {2} on frame {3}", screen.x, screen.y, name,
                                    Engine::Time::frameCount()));
    // The touch goes to a screen point through the event system, not to the button's handler: true
    // means it was sent, not that the button reacted. The callers' next stages check the effect.
    UIManager::EventSystem()->Click(screen);
    return true;
}

bool StartEventsSent()
{
    const std::vector<std::string>& lines = Engine::Sdk::GameAnalyticsService::Journal().Lines();
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return line.find(kStartEvent) != std::string::npos; });
}

// Before the core data exists the consent counts as not stored.
bool ConsentStored() { return App::AppData::CoreData != nullptr && App::AppData::CoreData->GetIsPrivacyAgree(); }

}  // namespace

// Takes log lines and keeps what two kinds of them tell. "procedure ProcedureSplash entered" loses
// 10 characters in front and 8 behind and leaves "ProcedureSplash"; a line that goes on after
// "entered", for instance with a frame number, is not taken.
void PlayerRoad::NoteLogLine(std::string_view line)
{
    std::lock_guard lock(s_linesLock);
    if (line.starts_with(kConsentWaitLine)) s_consentAsked = true;
    if (line.starts_with(kProcedurePrefix) && line.ends_with(kProcedureSuffix)) {
        line.remove_prefix(kProcedurePrefix.size());
        line.remove_suffix(kProcedureSuffix.size());
        s_entered.emplace(line);
        if (line == kAppPlayLaunch) s_appPlayEntered = true;
    }
}

// Hands out a copy, so the caller can walk it without the lock. The set sorts by name, not by the
// order of entry.
std::set<std::string> PlayerRoad::ProceduresEntered()
{
    std::lock_guard lock(s_linesLock);
    return s_entered;
}

void PlayerRoad::Awake()
{
    // The flags and the set outlive the component, so lines of an earlier run must not count for
    // this one; lines noted before Awake are dropped with them.
    std::lock_guard lock(s_linesLock);
    s_consentAsked = false;
    s_appPlayEntered = false;
    s_entered.clear();
}

// Apart from Fail, stages are changed through here, so that the clock and the frame counter both
// start at zero; a count carried over would cut the next stage's settling short.
void PlayerRoad::Enter(Stage stage)
{
    m_stage = stage;
    m_stageStart = Engine::Time::realtimeSinceStartup();
    m_waitFrames = 0;
}

float PlayerRoad::StageSeconds() const { return Engine::Time::realtimeSinceStartup() - m_stageStart; }

// Sets Done directly: Update then does nothing more, and the time limit does not apply to that
// stage, so Update does not report a second failure after this one.
void PlayerRoad::Fail(const std::string& what)
{
    PlayerDemo::Report("road failed: " + what);
    m_stage = Stage::Done;
    Engine::Application::Quit();
}

void PlayerRoad::Update()
{
    // The two waits depend on the start-up and the demo, so the road sets them no limit, and Done
    // is the end; the other stages fail after 30 s.
    const bool waiting = m_stage == Stage::WaitingForAppPlay || m_stage == Stage::WaitingForDemo || m_stage == Stage::Done;
    if (!waiting && StageSeconds() > kStageLimitSeconds) {
        Fail(Text::Format("stuck at stage {0} for {1:F1} s", static_cast<int>(m_stage), StageSeconds()));
        return;
    }
    switch (m_stage) {
    case Stage::WaitingForAppPlay: {
        bool asked = false, entered = false;
        {
            // Both flags are taken under one lock and acted on without it, because the steps below
            // report and open windows: a log line noted from there would otherwise block on the
            // same lock.
            std::lock_guard lock(s_linesLock);
            asked = s_consentAsked;
            entered = s_appPlayEntered;
        }
        // The question is tested before the entry, because an app-play step that waits for the
        // consent may have been entered as well: with both flags set the consent still has to be
        // given.
        if (asked && !RunQuitRoad) {
            // The later start runs on the data root of a first start that agreed.
            Fail("the consent stored at the first start is asked for again");
        } else if (asked) {
            OpenConsentWindow();
        } else if (entered) {
            // The app-play step ran in the frame its procedure was entered: without the wait
            // for consent it found the consent stored.
            PlayerDemo::Report(Text::Format("privacy: consent stored at an earlier start ({0}): the consent window is skipped, "
                                            "privacy steps done {1}",
                                            ConsentStored() ? "true" : "false",
                                            App::AppPlayMgr::Instance().PrivacyStepsDone() ? "true" : "false"));
            Enter(RunQuitRoad ? Stage::WaitingForDemo : Stage::Done);
        }
        break;
    }
    case Stage::ConsentOpening:
        // The && keeps the count at 0 until the window's callback has run; the click then comes on
        // the third update that sees it open.
        if (m_consentOpened && ++m_waitFrames >= kSettleFrames) ClickAgree();
        break;
    case Stage::ConsentClicked:
        WatchConsent();
        break;
    case Stage::WaitingForDemo:
        if (PlayerDemo::DemoRunning() && StartEventsSent()) ClickDownload();
        break;
    case Stage::Downloading:
        if (++m_waitFrames >= kSettleFrames) ReportWebView();
        break;
    case Stage::SceneWindowOpening:
    case Stage::SceneLoading:
        WatchSceneLoading();
        break;
    case Stage::SceneActivated:
        if (++m_waitFrames >= kSettleFrames) FinishScene();
        break;
    case Stage::ConsoleLooking:
        if (m_consoleDone) PressEscapeOnMainWindow();
        break;
    case Stage::MainWindowClosing:
        // A closed window leaves the open list (for the hidden one).
        if (UIManager::GetUI<App::MainWindow>() == nullptr) {
            // Zero just on the first frame that finds the window gone, so the line is printed
            // once; that frame counts as 1 and the toast is opened at 3.
            if (m_waitFrames == 0)
                PlayerDemo::Report(Text::Format("Escape closed MainWindow by frame {0}", Engine::Time::frameCount()));
            if (++m_waitFrames >= kSettleFrames) OpenQuitToast();
        }
        break;
    case Stage::QuitToastOpening:
        if (m_toastOpened && StageSeconds() >= kSecondPressSeconds) {
            PlayerDemo::Report(Text::Format("second Escape pressed on frame {0}, {1:F2} s after the quit toast opened: the toast "
                                            "quits through ComponentBoot.Shutdown(Quit)",
                                            Engine::Time::frameCount(), StageSeconds()));
            // After the report, which still needs the old stage's clock, and before the key, so
            // that the one-second limit of Quitting runs from the press.
            Enter(Stage::Quitting);
            Engine::Input::PressKey(Engine::KeyCode::Escape);
        }
        break;
    case Stage::Quitting:
        // The toast's Escape ends the application in the next frame; the world loop ends on
        // the quit request. A toast still open a second later has not quit.
        if (StageSeconds() > 1.0f && !Engine::Application::QuitRequested()) Fail("the quit toast did not quit on Escape");
        break;
    case Stage::Done:
        break;
    }
}

void PlayerRoad::OpenConsentWindow()
{
    Enter(Stage::ConsentOpening);
    // Given the window's own AgreeAction type, not left as a bare lambda: std::any keeps the exact
    // type it is given, and an any_cast to another type fails. The action sets a flag, which
    // WatchConsent checks.
    App::UserPrivacyAgreeWindow::AgreeAction action = [this] {
        m_agreeActionRan = true;
        PlayerDemo::Report(Text::Format("privacy: the agree action ran on frame {0}", Engine::Time::frameCount()));
    };
    // Null while its template loads: the callback says when it has opened.
    (void)UIManager::OpenUIWindow<App::UserPrivacyAgreeWindow>(
        UI::UICallBack([this](UI::UIWindowBase*, const UI::UIParams&) {
            m_consentOpened = true;
            PlayerDemo::Report(Text::Format("privacy: UserPrivacyAgreeWindow opened on frame {0}", Engine::Time::frameCount()));
        }),
        UI::UIParams{std::any(std::move(action))});
    PlayerDemo::Report(Text::Format("privacy: the app-play step waits for the consent; UserPrivacyAgreeWindow opening with an "
                                    "agree action on frame {0}",
                                    Engine::Time::frameCount()));
}

void PlayerRoad::ClickAgree()
{
    auto* window = UIManager::GetUI<App::UserPrivacyAgreeWindow>();
    if (window == nullptr || !ClickButton(window->GetButton("Btn_agree"), "UserPrivacyAgreeWindow/Btn_agree")) {
        Fail("the consent window has no Btn_agree to click");
        return;
    }
    Enter(Stage::ConsentClicked);
}

void PlayerRoad::WatchConsent()
{
    const App::AppPlayMgr* play = &App::AppPlayMgr::Instance();
    // The window closes with its exit animation once the privacy steps have run.
    if (!play->PrivacyStepsDone() || UIManager::GetUI<App::UserPrivacyAgreeWindow>() != nullptr) {
        if (StageSeconds() > 5.0f) Fail(Text::Format("Btn_agree's click changed nothing: consent stored {0}, privacy steps done {1}",
                                                     ConsentStored() ? "true" : "false", play->PrivacyStepsDone() ? "true" : "false"));
        return;
    }
    PlayerDemo::Report(Text::Format("privacy: consent stored {0} by frame {1}; AppPlayMgr.OnPrivacyAgreed ran the privacy steps: "
                                    "analytics started in privacy mode (PrivacyOkInit), permissions asked after two 1 ms waits, "
                                    "the consent window closed; the agree action ran {2}",
                                    ConsentStored() ? "true" : "false", Engine::Time::frameCount(),
                                    m_agreeActionRan ? "once" : "not at all"));
    // The privacy steps could be done without the action having run, so its own flag is tested
    // too.
    if (!m_agreeActionRan) {
        Fail("the agree action did not run");
        return;
    }
    Enter(RunQuitRoad ? Stage::WaitingForDemo : Stage::Done);
}

void PlayerRoad::ClickDownload()
{
    PlayerDemo::Report(Text::Format("road: the demo has run and the start events are out (frame {0}); MainWindow's download button next",
                                    Engine::Time::frameCount()));
    auto* window = UIManager::GetUI<App::MainWindow>();
    if (window == nullptr || !ClickButton(window->GetButton("Btn_Download"), "MainWindow/Btn_Download")) {
        Fail("MainWindow has no Btn_Download to click");
        return;
    }
    Enter(Stage::Downloading);
}

void PlayerRoad::ReportWebView()
{
    App::H5Mgr* pages = App::H5Mgr::Existing();
    Engine::WebView* view = pages == nullptr ? nullptr : pages->CurrentView();
    if (view == nullptr) {
        Fail("the download button opened no web view");
        return;
    }
    const Engine::WebView::State state = view->CurrentState();
    PlayerDemo::Report(Text::Format("download page: the web view shows {0} in a frame {1} x {2} ({3})", state.url,
                                    state.frame.width, state.frame.height,
                                    state.visibility == Engine::WebView::Visibility::Shown ? "shown" : "not shown"));
    ChangeScene();
}

void PlayerRoad::ChangeScene()
{
    // The cast gives null when no procedure is current or it is not an App::ProcedureBase. The
    // machine is reached through the procedure, so in both cases there is nothing to change the
    // state of.
    auto* current = dynamic_cast<App::ProcedureBase*>(AppBoot::Procedure->CurrentProcedure());
    Procedure::ProcedureOwner* machine = current == nullptr ? nullptr : current->ProcedureOwner();
    if (machine == nullptr) {
        Fail("no start-up procedure is current");
        return;
    }
    // Both values must be in the machine before ChangeState, so that the procedure can find them
    // when it is entered.
    machine->SetData(App::Constant::Procedure::NextSceneName, VarString(kNextScene));
    machine->SetData(App::Constant::Procedure::IsNeedLoadingUI, VarBool(true));
    PlayerDemo::Report(Text::Format("road: ProcedureChangeScene next, NextSceneName \"{0}\", IsNeedLoadingUI true (frame {1})",
                                    kNextScene, Engine::Time::frameCount()));
    machine->ChangeState<App::ProcedureChangeScene>();
    Enter(Stage::SceneWindowOpening);
}

// Serves two stages. In the first it waits for the loading window and then starts the load; in the
// same update it goes on to the second, which samples the bar until the load's callback has set
// m_sceneDone.
void PlayerRoad::WatchSceneLoading()
{
    UI::UIWindowBase* window = UIManager::GetUI(kLoadingWindow);
    if (m_stage == Stage::SceneWindowOpening) {
        if (window == nullptr) return;
        // The window holds the load's activation when it opens, so the load starts after it;
        // the hold is asked for once more on the load itself, which the window's own hold,
        // made before any load, could not reach.
        Enter(Stage::SceneLoading);
        AppComponent::SceneComponent* scene = AppBoot::Scene;
        PlayerDemo::Report(Text::Format("scene {0}: SceneLoadingWindow open on frame {1}; loading the scene through AppBoot.Scene, "
                                        "its activation held",
                                        kNextScene, Engine::Time::frameCount()));
        // The callback looks the window up anew, since the outer pointer may be stale when the
        // load ends. It leaves the change of stage to the checks below, so success and failure are
        // both handled in Update.
        scene->LoadScene(App::Constant::AssetPath::GetScene(kNextScene), [this](const std::string& name, bool success) {
            m_sceneDone = true;
            m_sceneSucceeded = success;
            UI::UIWindowBase* loading = UIManager::GetUI(kLoadingWindow);
            const Engine::Text* bar = loading == nullptr ? nullptr : loading->GetText("Txt_bottomRight");
            PlayerDemo::Report(Text::Format("scene {0} {1} on frame {2} with the loading bar at {3}", name,
                                            success ? "activated" : "failed to load", Engine::Time::frameCount(),
                                            bar == nullptr ? std::string("(no bar)") : bar->text()));
        });
        scene->StopAutoActiveScene();
    }
    if (window != nullptr) {
        // Keeps changes, not frames: "0%", "0%", "40%", "100%" on four updates end up as "0% 40%
        // 100%".
        if (Engine::Text* percent = window->GetText("Txt_bottomRight"); percent != nullptr && percent->text() != m_lastPercent) {
            m_lastPercent = percent->text();
            m_percents += (m_percents.empty() ? "" : " ") + m_lastPercent;
        }
        // The frame from which the held load reads as complete.
        if (m_loadCompleteFrame < 0 && AppBoot::Scene->GetLoadingProgress() >= 1.0f) m_loadCompleteFrame = Engine::Time::frameCount();
    }
    // The bar is sampled before this test, so its text on the last frame is still recorded.
    if (!m_sceneDone) return;
    if (!m_sceneSucceeded) {
        Fail("the scene did not load");
        return;
    }
    Enter(Stage::SceneActivated);
}

void PlayerRoad::FinishScene()
{
    // WatchSceneLoading no longer runs in the settling frames, so a last change of the bar is
    // picked up here, before the window closes.
    if (UI::UIWindowBase* window = UIManager::GetUI(kLoadingWindow)) {
        if (const Engine::Text* percent = window->GetText("Txt_bottomRight"); percent != nullptr && percent->text() != m_lastPercent)
            m_percents += (m_percents.empty() ? "" : " ") + percent->text();
    }
    PlayerDemo::Report(Text::Format("loading bar as it changed, frame by frame: {0} (the held load read as complete from frame {1})",
                                    m_percents, m_loadCompleteFrame));
    UIManager::CloseUIWindow(kLoadingWindow, false);
    const std::set<std::string> entered = ProceduresEntered();
    std::string names;
    int count = 0;
    // Walks the chain and not the set, so the names come out in chain order and procedures outside
    // the nine are left out of the count.
    for (std::string_view name : kProcedures) {
        if (!entered.contains(std::string(name))) continue;
        ++count;
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    PlayerDemo::Report(Text::Format("scene change done: SceneLoadingWindow closed; {0} of the nine start-up procedures entered: {1}",
                                    count, names));
    // Tested after the report, so the printed names show which one is missing.
    if (count != static_cast<int>(std::size(kProcedures))) {
        Fail("a start-up procedure was never entered");
        return;
    }
    LookAtConsole();
}

void PlayerRoad::LookAtConsole()
{
    if (!ConsoleLook) {
        PressEscapeOnMainWindow();
        return;
    }
    // Entered before the hook is called, since the hook may call back at once: a Fail in there
    // sets Done, which a later Enter would overwrite.
    Enter(Stage::ConsoleLooking);
    // The callback holds this component, so it must not be called after the component is gone. If
    // it does not come at all, the stage limit ends the road.
    ConsoleLook([this](bool ok, const std::string& what) {
        if (!ok) {
            Fail("console: " + what);
            return;
        }
        m_consoleDone = true;
    });
}

void PlayerRoad::PressEscapeOnMainWindow()
{
    PlayerDemo::Report(Text::Format("Escape pressed on frame {0} with MainWindow on top", Engine::Time::frameCount()));
    Enter(Stage::MainWindowClosing);
    Engine::Input::PressKey(Engine::KeyCode::Escape);
}

void PlayerRoad::OpenQuitToast()
{
    Enter(Stage::QuitToastOpening);
    (void)UIManager::OpenUIWindow<App::ReadQuitWindow>(UI::UICallBack([this](UI::UIWindowBase*, const UI::UIParams&) {
        m_toastOpened = true;
        // Restarts the clock so that loading time does not count: if opening took 0.6 s from
        // Enter, the 0.5 s wait would already be over and the second Escape would go out at once.
        m_stageStart = Engine::Time::realtimeSinceStartup();
        PlayerDemo::Report(Text::Format("quit toast ReadQuitWindow opened on frame {0}, as at a first back press",
                                        Engine::Time::frameCount()));
    }));
}

}  // namespace Quillborne::Player
