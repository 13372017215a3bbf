/*
 * Takes the app from start-up into play and serves the game-play pools. The records are loaded
 * first, since the table hooks need them; then the main scene, a start window and the app-play
 * step each signal a gate, which starts the game when its count is full. Consent runs beside the
 * gate: without it the game still starts, but the consent-bound analytics set-up and the
 * permission request wait for OnPrivacyAgreed. The pool methods share one group that is made on
 * entering the app-play procedure and released on leaving it.
 */
#include "app/play/AppPlayMgr.h"

#include "app/audio/AudioMgr.h"
#include "app/boot/AppBoot.h"
#include "app/component/AudioComponent.h"
#include "app/component/DataAnalyzeComponent.h"
#include "app/component/DataRecordComponent.h"
#include "app/component/ScenePoolComponent.h"
#include "app/component/TimerComponent.h"
#include "app/component/VibrationComponent.h"
#include "app/data/AppData.h"
#include "app/window/CheckVersionWindow.h"
#include "app/window/CompanyLogoWindow.h"
#include "app/window/MainWindow.h"
#include "app/window/UserPrivacyAgreeWindow.h"
#include "kernel/log/Log.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/TouchGestures.h"
#include "platform/engine/pool/PoolGroup.h"
#include "platform/engine/pool/PoolGroupTable.h"
#include "platform/engine/ui/Widgets.h"
#include "platform/reflect/TypeName.h"
#include "services/device/SDKTools.h"
#include "ui/windows/UIManager.h"

#include <algorithm>

namespace Quillborne::App {

using AppComponent::AppBoot;
using Framework::Log;
using Framework::LogLevel;
using Framework::UI::UIManager;

namespace {

// Event label of a permission state. Denied leaves the switch for the shared "-1", which also
// covers a value outside the listed cases.
const char* Label(Engine::PermissionState state)
{
    switch (state) {
    case Engine::PermissionState::Granted: return "1";
    case Engine::PermissionState::ShouldAsk: return "0";
    case Engine::PermissionState::Denied: break;
    }
    return "-1";
}

// A facade the boot object has not made yet: logged once per call site, never dereferenced.
template <class T>
T* Facade(T* facade, const char* name)
{
    if (facade == nullptr) Log::Error(Log::Format("AppPlayMgr: the {0} component is not created.", name));
    return facade;
}

}  // namespace

// Callbacks made by WhileAlive hold this same flag and may still be waiting in a delay, a gesture
// or a window; from here on they do nothing.
AppPlayMgr::~AppPlayMgr() { *m_alive = false; }

void AppPlayMgr::OnSingletonInit() { _tryStartGamePlayTime = 0; }

// Wraps a member function for use as a later callback. The callback keeps its own hold on the
// flag, so it can test it after this object is gone, before touching the object.
template <class... A>
std::function<void(A...)> AppPlayMgr::WhileAlive(void (AppPlayMgr::*method)(A...))
{
    return [this, alive = m_alive, method](A... args) {
        if (*alive) (this->*method)(args...);
    };
}

// ---- Start gate ----

void AppPlayMgr::LoadMainSceneDone() { Signal(GateSignal::MainScene, "main scene loaded"); }
// Both start windows speak for the one start-window source: only one of them is live.
void AppPlayMgr::CheckVersionWindowProgressDone() { Signal(GateSignal::StartWindow, "version window progress done"); }
void AppPlayMgr::LogoWindowProgressDone() { Signal(GateSignal::StartWindow, "logo window progress done"); }
void AppPlayMgr::TryStartGamePlay() { Signal(GateSignal::AppPlay, "app-play step done"); }

bool AppPlayMgr::GateHas(GateSignal signal) const { return m_gate[static_cast<int>(signal)]; }
// Back at 0 once the game has started, so 0 alone does not tell "nothing yet" from "started";
// GateHas keeps its flags.
int AppPlayMgr::GateCount() const { return _tryStartGamePlayTime; }

// Counts one source of the start gate and starts the game on the signal that completes the count.
// The order of the sources does not matter. A logo window that reports twice counts once: the
// second call finds its flag set, logs a warning and returns.
void AppPlayMgr::Signal(GateSignal signal, const char* name)
{
    // One flag per source, so a source that signals twice can never stand in for a missing one.
    bool& seen = m_gate[static_cast<int>(signal)];
    if (m_gameStarted || seen) {
        Log::Write(LogLevel::Warning, Log::Format(m_gameStarted ? "start gate: {0} after the game started, ignored"
                                                                : "start gate: {0} again, ignored",
                                                  name));
        return;
    }
    seen = true;
    ++_tryStartGamePlayTime;
    Log::Write(LogLevel::Info, Framework::Utility::Text::Format("start gate: {0} ({1}/{2})", name, _tryStartGamePlayTime, GateSignals));
    if (_tryStartGamePlayTime < GateSignals) return;
    // Set before StartGame, so a signal raised while the game is starting is turned away instead
    // of opening the gate again.
    m_gameStarted = true;
    _tryStartGamePlayTime = 0;
    StartGame();
}

// Runs once, from the completed gate. A missing facade or missing music costs only its own step;
// the main window is opened in every case.
void AppPlayMgr::StartGame()
{
    if (auto* vibration = Facade(AppBoot::Vibration, "Vibration")) vibration->Set_TurnOffVibration();
    // The name comes from ApplyAudioNames, which OnTableConfigPreReadFinish runs, so the table
    // pre-read has to finish before the gate opens for music to play.
    if (!AudioMgr::m_mainBgm) {
        Log::Error(std::string("AppPlayMgr: the main music is not named yet (the audio names were not applied); no music plays."));
    } else if (auto* audio = Facade(AppBoot::Audio, "Audio")) {
        (void)audio->PlayBgm(*AudioMgr::m_mainBgm, true, -1, 0, 0);
    }
    if (auto* record = Facade(AppBoot::DataRecord, "DataRecord")) {
        // A stored true stays; absent or false becomes a stored false.
        if (!record->GetBool(ReviewKey)) record->SetBool(ReviewKey, false);
    }
    // The start window closes only once the main window has opened.
    const Framework::UI::UICallBack opened([close = WhileAlive(&AppPlayMgr::CloseStartAppWindow)](
                                               Framework::UI::UIWindowBase*, const Framework::UI::UIParams&) { close(); });
    (void)UIManager::OpenUIWindow<MainWindow>(opened);
}

void AppPlayMgr::CloseProcedureSplashWindow() { UIManager::CloseAndDestroyUIWindow<CompanyLogoWindow>(true); }

// Picks the window by the same question the boot object answers for the version check; with no
// boot object the logo window is taken as the open one.
void AppPlayMgr::CloseStartAppWindow()
{
    const AppBoot* boot = AppBoot::Existing();
    if (boot != nullptr && boot->NeedCheckVersion())
        UIManager::CloseAndDestroyUIWindow<CheckVersionWindow>(true);
    else
        UIManager::CloseAndDestroyUIWindow<CompanyLogoWindow>(true);
}

// ---- Procedure hooks ----

void AppPlayMgr::OnProcedureInitDone()
{
    // The old record has to go before the load, or LoadAppDatas would still read it into the new
    // controllers.
    DeleteOldData();
    AppData::LoadAppDatas();
}

// One-time clean-up of the stored core record. The marker key decides: its mere presence, whatever
// its value, ends the method, so later starts keep the player's record.
void AppPlayMgr::DeleteOldData()
{
    auto* record = Facade(AppBoot::DataRecord, "DataRecord");
    if (record == nullptr || record->HasKey(NewVersionKey)) return;
    record->DeleteKey(Engine::Reflect::FullName<CoreData>());
    // Written after the deletion, so a run cut short between the two lines deletes again next time
    // instead of keeping the old record.
    record->SetBool(NewVersionKey, true);
}

void AppPlayMgr::OnEnterProcedureAppPlay()
{
    // Analytics and the pool group come before the last call, because that call signals the gate
    // and may start the game before it returns.
    if (auto* analyze = Facade(AppBoot::DataAnalyze, "DataAnalyze")) analyze->Init();
    InitGameplayPoolGroup();
    OnEnterProcedureAppPlayInitOkAndPrivacyOK();
}

void AppPlayMgr::OnLeaveProcedureAppPlay() { ReleaseGameplayPoolGroup(); }

void AppPlayMgr::OnTableConfigPreReadFinish()
{
    // Needs the pre-read tables, and gives StartGame its music name. The record call after it
    // throws if OnProcedureInitDone has not loaded the records yet.
    AudioMgr::ApplyAudioNames();
    AppData::OnTablePreReadDone();
}

void AppPlayMgr::OnTableConfigDelayLoadFinish() { AppData::OnTableDelayReadDone(); }

namespace {

// Records that are not loaded count as no consent, so nothing that depends on consent starts by
// accident.
bool HasConsent()
{
    if (AppData::CoreData == nullptr) {
        Log::Error(std::string("AppPlayMgr: the app records are not loaded; no consent is assumed."));
        return false;
    }
    return AppData::CoreData->GetIsPrivacyAgree();
}

}  // namespace

void AppPlayMgr::OnEnterProcedureAppPlayInitOkAndPrivacyOK()
{
    // From now on OnPrivacyAgreed may act; before this point it returns at once, and the consent
    // is picked up by the read below.
    m_appPlayStepRan = true;
    // Read once and kept. If the consent is given while TryStartGamePlay runs, OnPrivacyAgreed
    // does the privacy steps, and the old false here keeps them from running a second time.
    const bool consent = HasConsent();
    if (consent) {
        if (auto* analyze = Facade(AppBoot::DataAnalyze, "DataAnalyze")) analyze->PrivacyOkInit();
    }
    // Signalled with or without consent, so a player who has not agreed yet does not hold up the
    // start.
    TryStartGamePlay();
    if (!consent) {
        Log::Write(LogLevel::Info, std::string("AppPlayMgr: waiting for the privacy consent before analytics and permissions"));
        return;
    }
    RunPrivacySteps();
}

// Late entry for a consent given after the app-play step. The caller must first record it with
// SetIsPrivacyAgree(true), as the record is checked again here. Calls made too early or after the
// steps have run are ignored.
void AppPlayMgr::OnPrivacyAgreed()
{
    if (!m_appPlayStepRan || m_privacyStepsDone) return;
    if (!HasConsent()) {
        Log::Error(std::string("AppPlayMgr: OnPrivacyAgreed without the consent recorded; nothing is started."));
        return;
    }
    if (auto* analyze = Facade(AppBoot::DataAnalyze, "DataAnalyze")) analyze->PrivacyOkInit();
    RunPrivacySteps();
}

// The part of the app-play step that needs consent: the consent window closed, then two short
// waits on the main thread and the permission request.
void AppPlayMgr::RunPrivacySteps()
{
    // Set before the waits begin, so another OnPrivacyAgreed during them cannot queue a second
    // permission request.
    m_privacyStepsDone = true;
    if (UIManager::GetUI<UserPrivacyAgreeWindow>() != nullptr) UIManager::CloseAndDestroyUIWindow<UserPrivacyAgreeWindow>(true);
    (void)Engine::MainThreadDelay::Milliseconds(1, WhileAlive(&AppPlayMgr::AfterFirstWait));
}

// Second link of the chain: the request starts only after another delay, and each link tests again
// that this object is alive.
void AppPlayMgr::AfterFirstWait()
{
    (void)Engine::MainThreadDelay::Milliseconds(1, WhileAlive(&AppPlayMgr::TryGetAndroidPermissions));
}

// ---- Permissions ----

void AppPlayMgr::PreCheckAndroidPermissions()
{
    // Both start as ShouldAsk, so if the check gives no usable answer, TryGetAndroidPermissions
    // will still ask.
    _permissionStorage = Engine::PermissionState::ShouldAsk;
    _permissionPhone = Engine::PermissionState::ShouldAsk;
    CheckAndroidPermissions();
}

void AppPlayMgr::CheckAndroidPermissions()
{
    const auto states = Engine::RuntimePermissions::Check({PermissionStorage, PermissionPhone});
    // Answers are matched by position, storage first and phone second. A shorter list changes
    // neither state.
    if (states.size() < 2) return;
    _permissionStorage = states[0];
    _permissionPhone = states[1];
}

void AppPlayMgr::TryGetAndroidPermissions()
{
    // One open permission is enough to ask. Granted and Denied are both final here, so a refusal
    // is not followed by a new request.
    if (_permissionStorage == Engine::PermissionState::ShouldAsk || _permissionPhone == Engine::PermissionState::ShouldAsk)
        RequestAndroidPermissions();
}

void AppPlayMgr::RequestAndroidPermissions()
{
    const auto states = Engine::RuntimePermissions::Request({PermissionStorage, PermissionPhone});
    if (states.size() < 2) return;
    auto* analyze = Facade(AppBoot::DataAnalyze, "DataAnalyze");
    // Both permissions are requested together, but only one that was still open is updated and
    // reported. With storage already Granted and phone answered Denied, only the phone event is
    // sent, with label "-1".
    if (_permissionStorage == Engine::PermissionState::ShouldAsk) {
        _permissionStorage = states[0];
        if (analyze != nullptr) analyze->CustomEventCount(StorageEvent, Label(_permissionStorage));
    }
    if (_permissionPhone == Engine::PermissionState::ShouldAsk) {
        _permissionPhone = states[1];
        if (analyze != nullptr) analyze->CustomEventCount(PhoneEvent, Label(_permissionPhone));
    }
}

// ---- Game-play pools ----

void AppPlayMgr::InitGameplayPoolGroup()
{
    auto* pool = Facade(AppBoot::Pool, "Pool");
    // The flag records that the group really was made; while it is false the pool methods behave
    // as if there were no group.
    m_hasPoolGroup = pool != nullptr && pool->AutoInitNewPoolGroup(POOL_GROUP_GAMEPLAY) != nullptr;
}

void AppPlayMgr::ReleaseGameplayPoolGroup()
{
    // The pools are destroyed while the flag still stands, because GamePlayPoolGroup returns null
    // once it is cleared.
    if (Engine::PoolGroup* group = GamePlayPoolGroup()) {
        for (const std::string& name : group->PoolNames()) group->DestroyPool(name);
    }
    m_hasPoolGroup = false;
    // Read without Facade: having no pool component is acceptable when leaving, so no error is
    // logged.
    auto* pool = AppBoot::Pool;
    if (pool == nullptr) return;
    if (Engine::PoolGroupTable* groups = pool->GetWholeGroups(); groups != nullptr && groups->Contains(POOL_GROUP_GAMEPLAY))
        (void)pool->DestroyPoolGroup(POOL_GROUP_GAMEPLAY);
}

// Single way in to the group for the pool methods. It is looked up by name each time and never
// stored, so callers must handle null before entering or after leaving the app-play procedure.
Engine::PoolGroup* AppPlayMgr::GamePlayPoolGroup() const
{
    if (!m_hasPoolGroup || AppBoot::Pool == nullptr) return nullptr;
    return AppBoot::Pool->GetPoolByName(POOL_GROUP_GAMEPLAY);
}

void AppPlayMgr::CreatePool(std::shared_ptr<Engine::SceneObjectTemplate> templateAsset, int preloadNum,
                            const std::function<void(const std::string&)>& poolOK)
{
    if (templateAsset == nullptr) {
        Log::Error(std::string("AppPlayMgr: CreatePool without a template."));
        return;
    }
    Engine::PoolGroup* group = GamePlayPoolGroup();
    if (group == nullptr) {
        Log::Error(Framework::Utility::Text::Format("AppPlayMgr: no {0} for the pool of {1}.", POOL_GROUP_GAMEPLAY, templateAsset->name()));
        return;
    }
    // Copied now, since the template is moved into CreatePool below while the name is still needed
    // for poolOK.
    const std::string name = templateAsset->name();
    // An existing pool of that name is kept as it is: preloadNum has no effect then, but poolOK
    // still runs. If a new pool cannot be made, poolOK is not called.
    if (!group->HasPool(name)) {
        Engine::TemplatePoolOptions options;
        options.preloadAmount = preloadNum;
        if (group->CreatePool(std::move(templateAsset), options) == nullptr) return;
    }
    if (poolOK) poolOK(name);
}

bool AppPlayMgr::CheckHasPool(std::string_view poolName) const
{
    Engine::PoolGroup* group = GamePlayPoolGroup();
    return group != nullptr && group->HasPool(poolName);
}

void AppPlayMgr::ReleasePool(std::string_view assetName)
{
    if (Engine::PoolGroup* group = GamePlayPoolGroup()) (void)group->DestroyPool(assetName);
}

// Shared by the SpawnAssets overloads. A missing group or pool is logged; a pool that yields no
// instance gives null without a log, so callers must test the result.
Engine::Transform* AppPlayMgr::SpawnFromPool(std::string_view assetsName)
{
    Engine::PoolGroup* group = GamePlayPoolGroup();
    if (group == nullptr || !group->HasPool(assetsName)) {
        Log::Error(NoPoolFormat, std::string(assetsName));
        return nullptr;
    }
    Engine::SceneObject* spawned = group->Spawn(assetsName);
    return spawned == nullptr ? nullptr : &spawned->transform();
}

Engine::Transform* AppPlayMgr::SpawnAssets(std::string_view assetsName) { return SpawnFromPool(assetsName); }

Engine::Transform* AppPlayMgr::SpawnAssets(std::string_view assetsName, const Engine::Vector3& position)
{
    Engine::Transform* spawned = SpawnFromPool(assetsName);
    if (spawned != nullptr) {
        // Applied after the spawn, so a placement or rotation left from an earlier use is
        // overwritten.
        spawned->SetPosition(position);
        spawned->SetRotation(Engine::Quaternion{});
    }
    return spawned;
}

Engine::Transform* AppPlayMgr::SpawnAssets(std::string_view assetsName, Engine::Transform& parent)
{
    Engine::Transform* spawned = SpawnFromPool(assetsName);
    if (spawned != nullptr) spawned->sceneObject().SetParent(&parent.sceneObject());
    return spawned;
}

void AppPlayMgr::DespawnAssets(Engine::Transform& instance)
{
    Engine::PoolGroup* group = GamePlayPoolGroup();
    if (group == nullptr) {
        // Without the group the instance is left untouched, still in the scene.
        Log::Error(Framework::Utility::Text::Format("AppPlayMgr: no {0} to give {1} back to.", POOL_GROUP_GAMEPLAY, instance.sceneObject().name()));
        return;
    }
    (void)group->Despawn(instance.sceneObject());
}

void AppPlayMgr::DespawnTemplatePool(std::string_view templatePoolName)
{
    Engine::PoolGroup* group = GamePlayPoolGroup();
    std::shared_ptr<Engine::TemplatePool> pool = group == nullptr ? nullptr : group->GetPool(templatePoolName);
    if (pool == nullptr) {
        Log::Error(NoPoolFormat, std::string(templatePoolName));
        return;
    }
    // Handles, not pointers: a despawn hook may destroy another instance of the list.
    std::vector<Engine::ObjectHandle<Engine::SceneObject>> spawned;
    // The list is copied into handles first, because each Despawn may change the pool's own list
    // while it is being walked.
    for (Engine::SceneObject* instance : pool->SpawnedInstances()) spawned.emplace_back(instance);
    for (auto& handle : spawned)
        if (Engine::SceneObject* instance = handle.Get()) (void)group->Despawn(*instance);
}

// ---- Other ----

void AppPlayMgr::BtnClickDelay(Engine::Button& button, int timer)
{
    // Disabled before the timer is asked for, so the button is already dead to a second click when
    // the delay begins.
    button.SetInteractable(false);
    auto* timers = Facade(AppBoot::Timer, "Timer");
    // Weak: the button may be destroyed before the delay ends.
    Engine::ObjectHandle<Engine::Button> handle(&button);
    // An id of 0 stands for both a missing timer component and a delay that was not accepted.
    const auto id = timers == nullptr ? 0 : timers->Post2Real(
                                                [handle](int) {
                                                    if (Engine::Button* alive = handle.Get()) alive->SetInteractable(true);
                                                },
                                                static_cast<float>(timer));
    // Nothing will give the button back: it must not stay dead.
    if (id == 0) button.SetInteractable(true);
}

// Height outside the safe area less 30, never below 0. A screen 2400 high with a safe height of
// 2300 gives 100 - 30 = 70; with 2380 the difference is 20 and the result 0.
float AppPlayMgr::SafeScreenTopOffset() const
{
    const float d = static_cast<float>(Engine::Screen::height()) - Engine::Screen::safeArea().height;
    if (d <= 0) return 0;
    return std::max(0.0f, d - 30);
}

void AppPlayMgr::StartRecordNext10Click()
{
    // A second start must not subscribe twice (each touch would count twice).
    EndRecordNext10Click();
    // Count and sums are cleared together, so positions from an earlier recording do not leak into
    // this one.
    _startRecordNext10Click = 0;
    m_recordedTapPosition = {};
    m_recordedTLYPosition = {};
    auto& gestures = Engine::TouchGestures::Instance();
    m_tapSubscription = gestures.AddFingerTap(WhileAlive(&AppPlayMgr::HandleFingerTapRecord));
    m_swipeSubscription = gestures.AddFingerSwipe(WhileAlive(&AppPlayMgr::HandleFingerSwipeRecord));
}

void AppPlayMgr::EndRecordNext10Click()
{
    auto& gestures = Engine::TouchGestures::Instance();
    // The exchange zeroes the id as it is used, and 0 means not subscribed, so ending twice or
    // before any start does nothing.
    if (m_tapSubscription != 0) gestures.RemoveFingerTap(std::exchange(m_tapSubscription, 0));
    if (m_swipeSubscription != 0) gestures.RemoveFingerSwipe(std::exchange(m_swipeSubscription, 0));
}

void AppPlayMgr::HandleFingerTapRecord(const Engine::Finger& finger)
{
    RecordPosition({finger.screenPosition.x, finger.screenPosition.y, 0});
}

void AppPlayMgr::HandleFingerSwipeRecord(const Engine::Finger& finger)
{
    // Swipes go into the same count and sum as taps.
    RecordPosition({finger.screenPosition.x, finger.screenPosition.y, 0});
}

void AppPlayMgr::RecordPosition(const Engine::Vector3& position)
{
    if (_startRecordNext10Click > 10) {
        EndRecordNext10Click();
        return;
    }
    ++_startRecordNext10Click;
    // Sums are kept, not a list: touches at (100, 200) and (50, 80) leave (150, 280).
    m_recordedTapPosition = m_recordedTapPosition + position;
    m_recordedTLYPosition = m_recordedTLYPosition + Framework::SDKTools::Instance().Get3DTouchInfo();
}

}  // namespace Quillborne::App
