// The play manager: the start gate that opens the main window once the main scene has loaded,
// the app-play step has run and the live start window has shown its progress, the one-time data
// migration, the analytics and consent start, the runtime permissions, the game-play pool group,
// the button click delay, the safe-area offset and the recorder of the first touches.
#pragma once

#include "app/constant/Constant.h"
#include "kernel/singleton/Singleton.h"
#include "platform/device/RuntimePermissions.h"
#include "platform/engine/Math.h"
#include "platform/engine/MainThreadDelay.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class Button;
class PoolGroup;
class SceneObjectTemplate;
class Transform;
struct Finger;
}  // namespace Engine

namespace Quillborne::App {

// Main thread only.
class AppPlayMgr final : public Framework::Singleton<AppPlayMgr> {
public:
    static constexpr std::string_view POOL_GROUP_GAMEPLAY = Constant::Pool::POOL_GROUP_GAMEPLAY;
    static constexpr const char* NewVersionKey = "524newversion";
    static constexpr const char* ReviewKey = "ReviewInSelfApp_ios_appstore";
    static constexpr const char* PermissionStorage = "android.permission.WRITE_EXTERNAL_STORAGE";
    static constexpr const char* PermissionPhone = "android.permission.READ_PHONE_STATE";
    static constexpr const char* StorageEvent = "android_permission_storage";
    static constexpr const char* PhoneEvent = "android_permission_phone";
    static constexpr const char* NoPoolFormat = "不存在 {0} 的对象池";

    // The three sources of the start gate, each counted once per start.
    enum class GateSignal { MainScene, StartWindow, AppPlay };
    static constexpr int GateSignals = 3;

    // Pending waits and touch subscriptions that outlive a replaced instance find it gone.
    ~AppPlayMgr() override;

    void OnSingletonInit() override;

    // ---- Start gate ----
    // One signal each. The first of each source is logged at info level with its name and the
    // count ("start gate: main scene loaded (1/3)"); when all three are in the game starts,
    // once. Both start windows count for the one start-window source. A repeated signal, or
    // any signal after the start, is logged as a warning and ignored.
    void LoadMainSceneDone();
    void CheckVersionWindowProgressDone();
    void LogoWindowProgressDone();
    bool GateHas(GateSignal signal) const;
    int GateCount() const;
    bool GameStarted() const { return m_gameStarted; }

    // Closes and destroys the logo window with its exit animation.
    void CloseProcedureSplashWindow();

    // ---- Procedure hooks ----
    // The one-time migration, then the app records' load.
    void OnProcedureInitDone();
    // Analytics, the game-play pool group, then the app-play step (asynchronous).
    void OnEnterProcedureAppPlay();
    void OnLeaveProcedureAppPlay();
    // The audio names from the tables, then the app records told.
    void OnTableConfigPreReadFinish();
    void OnTableConfigDelayLoadFinish();
    // The consent window calls this once the user agreed: the steps of the app-play step that
    // waited for consent run now, once. Before the app-play step ran, or a second time, it does
    // nothing.
    void OnPrivacyAgreed();
    // Whether the app-play step found consent (or OnPrivacyAgreed brought it).
    bool PrivacyStepsDone() const { return m_privacyStepsDone; }

    // ---- Permissions ----
    void PreCheckAndroidPermissions();
    void TryGetAndroidPermissions();
    Engine::PermissionState PermissionStorageState() const { return _permissionStorage; }
    Engine::PermissionState PermissionPhoneState() const { return _permissionPhone; }

    // ---- Game-play pools ----
    // A pool for the template in the group when it has none of that name; then poolOK(name).
    void CreatePool(std::shared_ptr<Engine::SceneObjectTemplate> templateAsset, int preloadNum,
                    const std::function<void(const std::string&)>& poolOK = nullptr);
    bool CheckHasPool(std::string_view poolName) const;
    void ReleasePool(std::string_view assetName);
    // Null (logged "不存在 {0} 的对象池") without a pool of that name.
    Engine::Transform* SpawnAssets(std::string_view assetsName);
    Engine::Transform* SpawnAssets(std::string_view assetsName, const Engine::Vector3& position);
    Engine::Transform* SpawnAssets(std::string_view assetsName, Engine::Transform& parent);
    void DespawnAssets(Engine::Transform& instance);
    // Every object out of that pool back to it; a name without a pool is logged.
    void DespawnTemplatePool(std::string_view templatePoolName);
    // Null outside the app-play procedure.
    Engine::PoolGroup* GamePlayPoolGroup() const;

    // ---- Other ----
    // The button is not interactable for `timer` seconds of real time; a button destroyed
    // meanwhile is left alone.
    void BtnClickDelay(Engine::Button& button, int timer);
    // Screen height less safe-area height, less 30, when there is a cut-out; never negative.
    float SafeScreenTopOffset() const;

    void StartRecordNext10Click();
    void EndRecordNext10Click();
    void HandleFingerTapRecord(const Engine::Finger& finger);
    Engine::Vector3 RecordedTapPosition() const { return m_recordedTapPosition; }
    Engine::Vector3 RecordedTLYPosition() const { return m_recordedTLYPosition; }
    int RecordedCount() const { return _startRecordNext10Click; }

    void StartGuideSystem() {}
    void StartCreateBlock() {}

private:
    friend class Framework::Singleton<AppPlayMgr>;
    AppPlayMgr() = default;

    void Signal(GateSignal signal, const char* name);
    void TryStartGamePlay();
    void StartGame();
    void CloseStartAppWindow();
    void DeleteOldData();

    void OnEnterProcedureAppPlayInitOkAndPrivacyOK();
    void RunPrivacySteps();
    void AfterFirstWait();

    void CheckAndroidPermissions();
    void RequestAndroidPermissions();

    void InitGameplayPoolGroup();
    void ReleaseGameplayPoolGroup();
    Engine::Transform* SpawnFromPool(std::string_view assetsName);

    void HandleFingerSwipeRecord(const Engine::Finger& finger);
    void RecordPosition(const Engine::Vector3& position);
    // A call of `method` on this instance while it lives, nothing afterwards.
    template <class... A>
    std::function<void(A...)> WhileAlive(void (AppPlayMgr::*method)(A...));

    int _startRecordNext10Click = 0;
    Engine::Vector3 m_recordedTapPosition;
    Engine::Vector3 m_recordedTLYPosition;
    int m_tapSubscription = 0;
    int m_swipeSubscription = 0;

    int _tryStartGamePlayTime = 0;
    bool m_gate[GateSignals] = {false, false, false};
    bool m_gameStarted = false;

    // The group is looked up by name at each use, so one destroyed elsewhere reads as gone.
    bool m_hasPoolGroup = false;

    Engine::PermissionState _permissionStorage = Engine::PermissionState::Denied;
    Engine::PermissionState _permissionPhone = Engine::PermissionState::Denied;

    bool m_appPlayStepRan = false;
    bool m_privacyStepsDone = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Quillborne::App
