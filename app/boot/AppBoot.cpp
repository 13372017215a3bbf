/*
 * Brings the application up in stages and then relays the engine's callbacks. Awake applies the
 * process settings and creates the components; Start builds the asset system, whose completion
 * callback either hands the procedures to the procedure component or opens a box that can run the
 * same step again. The pool and UI roots are made on first need, by a start-up procedure or by
 * that box, and flags keep them from being made twice. Once running, frame and application events
 * go to the framework modules and the updater. OnDestroy takes everything down in a fixed order.
 */
#include "app/boot/AppBoot.h"

#include "app/boot/AssetsAudioClipLoader.h"

#include "app/component/AudioComponent.h"
#include "app/component/ComponentBoot.h"
#include "app/component/DataAnalyzeComponent.h"
#include "app/component/DataNodeComponent.h"
#include "app/component/DataRecordComponent.h"
#include "app/component/EventComponent.h"
#include "app/component/FsmComponent.h"
#include "app/component/LanguageComponent.h"
#include "app/component/ProcedureComponent.h"
#include "app/component/ReviewComponent.h"
#include "app/component/SceneComponent.h"
#include "app/component/ScenePoolComponent.h"
#include "app/component/ShareComponent.h"
#include "app/component/TableConfigComponent.h"
#include "app/component/TimeComponent.h"
#include "app/component/TimerComponent.h"
#include "app/component/VibrationComponent.h"
#include "app/procedure/ProcedureAppPlayLaunch.h"
#include "app/procedure/ProcedureAppPlayPreProcess.h"
#include "app/procedure/ProcedureChangeScene.h"
#include "app/procedure/ProcedureCheckVersion.h"
#include "app/procedure/ProcedureHotFix.h"
#include "app/procedure/ProcedureLaunch.h"
#include "app/procedure/ProcedureLoadTableConfig.h"
#include "app/procedure/ProcedureSplash.h"
#include "app/procedure/ProcedureSplashPostProcess.h"
#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/log/Log.h"
#include "kernel/module/FrameworkBoot.h"
#include "kernel/updater/FrameUpdater.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/input/TouchGestures.h"
#include "platform/engine/tween/TweenFacility.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "services/audio/AudioManager.h"
#include "ui/messages/MessageBox.h"
#include "ui/windows/UIManager.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace Quillborne::AppComponent {

using Framework::FrameworkBoot;
using Framework::Log;

namespace {

// An array of texts; anything else is refused and `out` keeps its value.
void ReadTexts(const Engine::ComponentFields& read, const char* name, std::vector<std::string>& out)
{
    // An absent field leaves the default silently; only a present field of the wrong form is
    // reported.
    const nlohmann::json* field = read.Find(name);
    if (field == nullptr) return;
    // Collected apart from the target, so a list whose third entry is not a text leaves the old
    // value whole instead of half replaced. An empty array is valid and does replace the default.
    std::vector<std::string> texts;
    if (!field->is_array()) {
        read.Refuse(name, "an array of texts");
        return;
    }
    for (const nlohmann::json& text : *field) {
        if (!text.is_string()) {
            read.Refuse(name, "an array of texts");
            return;
        }
        texts.push_back(text.get<std::string>());
    }
    out = std::move(texts);
}

}  // namespace

AppBoot::AppBoot()
{
    // The order matters because the entrance is chosen by position: m_awakeProcedureIndex is 5,
    // which is ProcedureLaunch when counted from 0. Inserting a procedure before it means changing
    // that index too.
    m_procedures.push_back(std::make_unique<App::ProcedureAppPlayLaunch>());
    m_procedures.push_back(std::make_unique<App::ProcedureAppPlayPreProcess>());
    m_procedures.push_back(std::make_unique<App::ProcedureChangeScene>());
    m_procedures.push_back(std::make_unique<App::ProcedureCheckVersion>());
    m_procedures.push_back(std::make_unique<App::ProcedureHotFix>());
    m_procedures.push_back(std::make_unique<App::ProcedureLaunch>());
    m_procedures.push_back(std::make_unique<App::ProcedureLoadTableConfig>());
    m_procedures.push_back(std::make_unique<App::ProcedureSplash>());
    m_procedures.push_back(std::make_unique<App::ProcedureSplashPostProcess>());
}

AppBoot::~AppBoot() = default;

// Only stores the values. Speed, frame rate, background running and sleep reach the engine when
// Init passes them on, and the asset settings are copied in AwakeResSystem, so the fields have to
// be applied before those steps.
void AppBoot::ApplyFields(const nlohmann::json& fields)
{
    const Engine::ComponentFields read(fields, *this, "AppBoot");
    read.Read("noUpdateCanPlay", noUpdateCanPlay);
    read.Read("verifyBy", verifyBy,
              {{"Size", Framework::Assets::VerifyBy::Size}, {"CRC", Framework::Assets::VerifyBy::CRC}});
    read.Read("downloadURL_Release", downloadURL_Release);
    ReadTexts(read, "searchPaths", searchPaths);
    ReadTexts(read, "patches4Init", patches4Init);
    read.Read("updateAll", updateAll);
    read.Read("buildInBundlesPath", buildInBundlesPath);
    read.Read("assetsPlatform", assetsPlatform);
    read.Read("m_needCheckVersion", m_needCheckVersion);
    read.Read("m_interpreterMode", m_interpreterMode);
    read.Read("m_frameRate", m_frameRate);
    // Zero is accepted and starts the game paused. A NaN fails the comparison and is refused like
    // a negative speed.
    read.Read("m_gameSpeed", m_gameSpeed, [](float speed) { return speed >= 0; }, "a speed, 0 or more");
    read.Read("m_isRunInBackground", m_isRunInBackground);
    read.Read("m_isNeverSleep", m_isNeverSleep);
}

// ---- Creation ----

void AppBoot::Awake()
{
    // Comes first so that the log filter already holds for the messages of the steps below.
    SetLogMode();
    // Adopts this object as the singleton: it moves under "[QUILL BORNE]" and becomes "AppBoot".
    static_cast<void>(Instance());
    Init();
    AwakeComponents();
    AwakePlugins();
}

void AppBoot::SetLogMode() { Log::EnableLog(Log::LogFilter::logError); }

void AppBoot::Init()
{
    // Set before any component is made. The frame callbacks use this pointer without testing it.
    Updater = &Framework::FrameUpdater::Instance();
    // These calls look circular, but each setter also passes the value to the engine, which is how
    // the scene's fields take effect.
    FrameRate(m_frameRate);
    GameSpeed(m_gameSpeed);
    RunInBackground(m_isRunInBackground);
    NeverSleep(m_isNeverSleep);
    // The callback captures this object, so the id is kept for OnDestroy to remove it; otherwise a
    // later low-memory notice would reach a destroyed object.
    m_lowMemoryListener = Engine::Application::AddLowMemoryListener([this] { OnLowMemory(); });
    // Measured once here; CurrentScreenSize keeps giving the start-up size if the window changes
    // later.
    m_currentScreenSize = {static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height())};
}

void AppBoot::AwakeComponents()
{
    // The order binds: later components use earlier ones in their own start-up.
    Event = EventComponent::LockSingleton();
    Fsm = FsmComponent::LockSingleton();
    Procedure = ProcedureComponent::LockSingleton();
    DataRecord = DataRecordComponent::LockSingleton();
    TableConfig = TableConfigComponent::LockSingleton();
    DataNode = DataNodeComponent::LockSingleton();
    Time = TimeComponent::LockSingleton();
    Timer = TimerComponent::LockSingleton();
    Pool = ScenePoolComponent::LockSingleton();
    Language = LanguageComponent::LockSingleton();
    Scene = SceneComponent::LockSingleton();
    // AudioMgr tests this pointer and drops play requests for as long as it is null.
    Audio = AudioComponent::LockSingleton();
    DataAnalyze = DataAnalyzeComponent::LockSingleton();
    Share = ShareComponent::LockSingleton();
    Vibration = VibrationComponent::LockSingleton();
    Review = ReviewComponent::LockSingleton();
}

void AppBoot::AwakePlugins()
{
    Engine::TweenFacility::Init({.recycleAllByDefault = false,
                                 .useSafeMode = true,
                                 .logBehaviour = Engine::TweenLogBehaviour::ErrorsOnly});
    static_cast<void>(Engine::TouchGestures::Instance());
}

// The procedures start from the completion callback, so none of them runs before the asset system
// has reported success.
void AppBoot::Start() { AwakeResSystem([this] { AwakeProcedure(); }); }

void AppBoot::AwakeResSystem(std::function<void()> onResOk)
{
    using Framework::Assets::Assets;
    // A retry starts over on a fresh asset system: the failed one may be half set up.
    m_assets.reset();
    // Created and filled in before the start below, because Initialize is given nothing but the
    // callback.
    m_assets = std::make_unique<Assets>();
    m_assets->updateAll = updateAll;
    m_assets->downloadURL = downloadURL_Release;
    m_assets->verifyBy = verifyBy;
    m_assets->searchPaths = searchPaths;
    m_assets->patches4Init = patches4Init;
    if (!buildInBundlesPath.empty()) m_assets->basePath = buildInBundlesPath;
    if (!assetsPlatform.empty()) m_assets->platform = assetsPlatform;
    // Goes back to false for each attempt. The last error text stays readable during a retry and
    // is cleared only on success.
    m_resReady = false;
    auto completed = [this, onResOk = std::move(onResOk)](const std::string& error) {
        if (error.empty()) {
            m_resReady = true;
            m_resError.clear();
            // Done before onResOk, so the loader is in place when the first procedure runs and may
            // want to play something.
            InstallAudioClipLoader();
            if (onResOk) onResOk();
            return;
        }
        m_resError = error;
        Log::Error(std::string("updateAll： ") + (updateAll ? "True" : "False"));
        Log::Error("初始化 资源系统 错误： " + error);
        ShowResSystemError(error);
    };
    if (InitializeAssets)
        InitializeAssets(std::move(completed));
    else
        Assets::Initialize(std::move(completed));
}

void AppBoot::InstallAudioClipLoader()
{
    // The audio names are asset paths: the clips come from the asset system, once it is ready.
    // A loader set by other code beforehand stays.
    auto* audio = dynamic_cast<Framework::Audio::AudioManager*>(FrameworkBoot::GetModule<Framework::Audio::IAudioManager>());
    // The loader is set on the concrete manager and not through the interface, hence the cast. If
    // the module is of another class the cast gives null and nothing is installed.
    if (audio != nullptr && !audio->HasClipLoader()) audio->SetClipLoader(std::make_shared<AssetsAudioClipLoader>());
}

void AppBoot::ShowResSystemError(const std::string& error)
{
    // Retrying runs the whole asset step again with the same continuation. A new failure ends here
    // again, so there is no limit on the number of attempts.
    ShowFailureBox(error, [this] { AwakeResSystem([this] { AwakeProcedure(); }); });
}

// The retry function may be empty; the retry button then starts nothing. The call returns as soon
// as the box is shown, and the choice arrives later through the callback.
void AppBoot::ShowFailureBox(const std::string& error, std::function<void()> retry)
{
    // The box lives under the UI root and its pool group.
    InitialPool();
    InitialUI();
    // A box that could not be made answers during Show: that is no choice of the user's, so
    // nothing follows (the failure is logged). Boxes can stack, so the flag is per call.
    auto opening = std::make_shared<bool>(true);
    (void)Framework::UI::MessageBox::Show(
        ResErrorTitle, error,
        [opening, retry = std::move(retry)](bool again) {
            // The flag is shared and not a plain local because the callback usually runs after
            // this method has returned. It is true only while Show is running, so an answer from
            // inside Show is ignored and a later one counts.
            if (*opening) return;
            if (again) {
                if (retry) retry();
            } else {
                ComponentBoot::Shutdown(ShutdownType::Quit);
            }
        },
        ResRetryText, ResQuitText);
    *opening = false;
}

void AppBoot::AwakeProcedure()
{
    // The machine takes the procedures over, once; the entrance stays the one at the index.
    if (m_procedures.size() <= static_cast<std::size_t>(m_awakeProcedureIndex))
        throw Framework::QuillborneFrameworkException("The start-up procedures are already started.");
    // Read before the moves below empty the vector's entries. Moving a unique_ptr does not move
    // the object it owns, so this plain pointer stays valid for Start.
    Framework::Procedure::ProcedureBase* entrance = m_procedures.at(static_cast<std::size_t>(m_awakeProcedureIndex)).get();
    // A vector of pointers to the app's base class does not convert to one of the framework's base
    // class, so the entries are moved over one at a time.
    std::vector<std::unique_ptr<Framework::Procedure::ProcedureBase>> procedures;
    procedures.reserve(m_procedures.size());
    for (auto& procedure : m_procedures) procedures.push_back(std::move(procedure));
    // The moves leave nine null entries behind. Clearing them brings the size to 0, which is what
    // makes the check at the top throw on a second call.
    m_procedures.clear();
    Procedure->Start(std::move(procedures), entrance);
    // Marks the beginning of the active time. If Start throws, the stamp stays 0, which OnDestroy
    // reads as never started.
    m_appOpenDurationTimeStamp = GetLocalTimeStampSeconds();
}

// ---- Engine callbacks ----

void AppBoot::Update()
{
    // The framework modules advance before the updater's listeners, so a listener sees the
    // modules' state of this same frame. The late and fixed passes go to the updater alone.
    FrameworkBoot::Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
    Updater->Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
}

void AppBoot::LateUpdate() { Updater->LateUpdate(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime()); }

void AppBoot::FixedUpdate() { Updater->FixedUpdate(Engine::Time::fixedDeltaTime(), Engine::Time::fixedUnscaledDeltaTime()); }

void AppBoot::OnGUI() { Updater->GuiPass(); }

void AppBoot::OnApplicationPause(bool paused) { Updater->AppPause(paused); }

void AppBoot::OnApplicationFocus(bool focused) { Updater->AppFocus(focused); }

void AppBoot::OnApplicationQuit()
{
    // Set before the listeners are told, so code that runs during AppQuit already finds the flag
    // raised.
    SetIsApplicationQuit(true);
    Updater->AppQuit();
}

void AppBoot::OnDestroy()
{
    m_appCloseDurationTimeStamp = GetLocalTimeStampSeconds();
    // Without a start there is no active time to report: 0, not the whole close stamp.
    const std::int64_t active = m_appOpenDurationTimeStamp == 0 ? 0 : m_appCloseDurationTimeStamp - m_appOpenDurationTimeStamp;
    // Sent first, while the framework is still running. Opened at 1000 and closed at 1090 reports
    // "90". The pointer is null when the object goes before its components were made.
    if (DataAnalyze != nullptr)
        DataAnalyze->CustomEventCount("app_duration", {{"duration_active", std::to_string(static_cast<std::int32_t>(active))}});
    Framework::UI::MessageBox::Dispose();
    Engine::Application::RemoveLowMemoryListener(m_lowMemoryListener);
    FrameworkBoot::Shutdown();
    // Released last, so the modules can still reach the asset system while they shut down.
    m_assets.reset();
}

void AppBoot::OnLowMemory() {}

// ---- Game speed and screen ----

void AppBoot::GameSpeed(float value)
{
    // std::max(value, 0.0f) would keep a NaN: it compares false both ways.
    m_gameSpeed = value > 0 ? value : 0;
    Engine::Time::SetTimeScale(m_gameSpeed);
}

void AppBoot::PauseGame()
{
    // Pausing twice must not save the 0 of the first pause, or resuming would stay at 0. From
    // speed 2, a pause saves 2 and sets 0, and ResumeGame brings back 2.
    if (m_gameSpeed <= 0) return;
    m_gameSpeedBeforePause = m_gameSpeed;
    GameSpeed(0);
}

void AppBoot::ResumeGame()
{
    // Does nothing while the game runs. After a direct GameSpeed(0) nothing was saved, so the
    // speed of the last PauseGame comes back, or 1 if there was none.
    if (m_gameSpeed > 0) return;
    GameSpeed(m_gameSpeedBeforePause);
}

void AppBoot::ResetNormalGameSpeed()
{
    // Also ends a pause, at speed 1 and without regard to the saved speed.
    if (m_gameSpeed == 1) return;
    GameSpeed(1);
}

void AppBoot::FrameRate(int value)
{
    m_frameRate = value;
    Engine::Time::SetTargetFrameRate(value);
}

void AppBoot::RunInBackground(bool value)
{
    m_isRunInBackground = value;
    Engine::Application::SetRunInBackground(value);
}

void AppBoot::NeverSleep(bool value)
{
    m_isNeverSleep = value;
    // False hands the decision back to the device's own sleep setting.
    Engine::Application::SetSleepTimeout(value ? Engine::SleepTimeout::NeverSleep : Engine::SleepTimeout::SystemSetting);
}

// ---- Start-up operations ----

void AppBoot::InitialPool()
{
    if (m_poolMade) return;
    // Set before the work, so a call that arrives while the root is being made returns at once.
    m_poolMade = true;
    Engine::SceneObject* root = sceneObject().GetWorld().CreateObject(PoolRootName);
    // The root becomes a sibling of the boot object, not its child.
    root->SetParent(sceneObject().Parent());
    Pool->Init(root->transform());
}

void AppBoot::InitialUI()
{
    if (m_uiMade) return;
    m_uiMade = true;
    Framework::UI::UIManager::Init();
    // Without a canvas, or without a scaler on it, the scale factor of 1 or the zero reference
    // size remains.
    if (Engine::Canvas* canvas = Framework::UI::UIManager::GetCanvas()) {
        m_scaleFactor = canvas->scaleFactor();
        if (const auto* scaler = canvas->sceneObject().GetComponent<Engine::CanvasScaler>())
            m_referenceScreenSize = scaler->referenceResolution();
    }
    RestrictUIMaxOpenNum();
}

void AppBoot::RestrictUIMaxOpenNum()
{
    // Process-wide, unlike m_uiMade: a second boot object makes its UI again but must not enter
    // the same four names again.
    if (s_uiRestricted) return;
    s_uiRestricted = true;
    auto& limits = Framework::UI::UIManager::s_uiRestrict;
    for (const char* name : {"CompanyLogoWindow", "CheckVersionWindow", "MainWindow", "XieyiWindow"}) {
        // An existing entry wins: emplace leaves the earlier limit as it is and reports false,
        // which is only logged.
        if (!limits.emplace(name, 1).second) Log::Error("The open limit of window '{0}' is already set.", std::string(name));
    }
}

void AppBoot::ProcedureLoadTableConfigOnEnter() { TableConfig->Init(); }

void AppBoot::Shutdown()
{
    // The world takes a second request for an object already going as none.
    sceneObject().GetWorld().Destroy(&sceneObject());
}

std::int64_t AppBoot::RoundMillisecondsToSeconds(std::int64_t milliseconds)
{
    std::int64_t seconds = milliseconds / 1000;
    std::int64_t rest = milliseconds % 1000;
    // Division truncates toward zero, so a time before 1970 has a negative rest. Moving one second
    // over makes it a floor: -2500 gives -2 and -500, then -3 and 500.
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    // An exact half goes to the even second: 2500 stays 2, 3500 becomes 4, and the -3 with rest
    // 500 becomes -2. The test for != 0 also catches negative odd numbers, whose remainder is -1.
    if (rest > 500 || (rest == 500 && seconds % 2 != 0)) ++seconds;
    return seconds;
}

// The clock is read in UTC, so a change of time zone between opening and closing does not alter
// the reported duration.
std::int64_t AppBoot::GetLocalTimeStampSeconds() { return RoundMillisecondsToSeconds(Engine::Clock::UtcNowMilliseconds()); }

}  // namespace Quillborne::AppComponent
