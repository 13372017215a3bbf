// The boot object of the first scene: configures the process, makes the sixteen app components
// once and publishes them here (the one way all code reaches the framework), passes every frame
// and application callback on, starts the asset system and, when it is ready, the start-up
// procedures; its destruction stops the framework.
#pragma once

#include "app/procedure/ProcedureBase.h"
#include "assets/download/VerifyBy.h"
#include "assets/manager/Assets.h"
#include "kernel/singleton/ComponentSingleton.h"
#include "kernel/singleton/SingletonHolder.h"
#include "platform/engine/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillborne::Framework {
class FrameUpdater;
}

namespace Quillborne::AppComponent {

class EventComponent;
class FsmComponent;
class ProcedureComponent;
class DataRecordComponent;
class TableConfigComponent;
class DataNodeComponent;
class TimeComponent;
class TimerComponent;
class ScenePoolComponent;
class LanguageComponent;
class SceneComponent;
class AudioComponent;
class DataAnalyzeComponent;
class ShareComponent;
class VibrationComponent;
class ReviewComponent;

class AppBoot : public Framework::ComponentSingleton<AppBoot> {
public:
    static constexpr Framework::SingletonPathAttribute SingletonPath{"[QUILL BORNE]/AppBoot"};

    // Written by the creation sequence only, in this order; never reset.
    static inline EventComponent* Event = nullptr;
    static inline FsmComponent* Fsm = nullptr;
    static inline ProcedureComponent* Procedure = nullptr;
    static inline DataRecordComponent* DataRecord = nullptr;
    static inline TableConfigComponent* TableConfig = nullptr;
    static inline DataNodeComponent* DataNode = nullptr;
    static inline TimeComponent* Time = nullptr;
    static inline TimerComponent* Timer = nullptr;
    static inline ScenePoolComponent* Pool = nullptr;
    static inline LanguageComponent* Language = nullptr;
    static inline SceneComponent* Scene = nullptr;
    static inline AudioComponent* Audio = nullptr;
    static inline DataAnalyzeComponent* DataAnalyze = nullptr;
    static inline ShareComponent* Share = nullptr;
    static inline VibrationComponent* Vibration = nullptr;
    static inline ReviewComponent* Review = nullptr;
    static inline Framework::FrameUpdater* Updater = nullptr;

    // How the asset system is started: Assets::Initialize unless set (a test stands in for it).
    using AssetsInitializer = std::function<void(Framework::Assets::Assets::Completed)>;
    static inline AssetsInitializer InitializeAssets;

    static constexpr const char* PoolRootName = "PoolRoot";
    static constexpr const char* ResErrorTitle = "提示";
    static constexpr const char* ResRetryText = "重试";
    static constexpr const char* ResQuitText = "退出";

    AppBoot();
    ~AppBoot() override;

    // ---- Scene-set fields (the defaults are the constructor's) ----
    bool noUpdateCanPlay = false;
    Framework::Assets::VerifyBy verifyBy = Framework::Assets::VerifyBy::CRC;
    std::string downloadURL_Release;
    std::vector<std::string> searchPaths;
    std::vector<std::string> patches4Init;
    bool updateAll = false;
    // Where the built-in bundles and the server folder's platform are read from; empty: the
    // asset system's defaults (the streaming-assets folder, the engine's platform).
    std::string buildInBundlesPath;
    std::string assetsPlatform;

    // The scene's values: a field of the wrong form is logged and keeps its default.
    void ApplyFields(const nlohmann::json& fields);

    // ---- Game speed and screen ----
    float GameSpeed() const { return m_gameSpeed; }
    // A negative or not-a-number speed is 0 (paused).
    void GameSpeed(float value);
    bool IsGamePaused() const { return m_gameSpeed <= 0; }
    bool IsNormalGameSpeed() const { return m_gameSpeed == 1; }
    void PauseGame();
    void ResumeGame();
    void ResetNormalGameSpeed();
    int FrameRate() const { return m_frameRate; }
    void FrameRate(int value);
    bool RunInBackground() const { return m_isRunInBackground; }
    void RunInBackground(bool value);
    bool NeverSleep() const { return m_isNeverSleep; }
    void NeverSleep(bool value);
    bool NeedCheckVersion() const { return m_needCheckVersion; }
    bool InterpreterMode() const { return m_interpreterMode; }
    Engine::Vector2 CurrentScreenSize() const { return m_currentScreenSize; }
    Engine::Vector2 ReferenceScreenSize() const { return m_referenceScreenSize; }
    float ScaleFactor() const { return m_scaleFactor; }

    // ---- Start-up, for the launch and table procedures ----
    // Each runs once per boot object; a second call does nothing.
    void InitialPool();
    void InitialUI();
    void ProcedureLoadTableConfigOnEnter();

    // Destroys the boot object's scene object; the stop sequence runs at the end of the frame.
    void Shutdown();

    // The start-up's failure box: "提示" with the error, "重试" runs `retry`, "退出" ends the
    // application through the component registry. A box that cannot be made is logged and
    // neither runs: the start-up stays where it is.
    void ShowFailureBox(const std::string& error, std::function<void()> retry);

    // Whole seconds since 1970 UTC, the fraction rounded half to even.
    static std::int64_t GetLocalTimeStampSeconds();
    static std::int64_t RoundMillisecondsToSeconds(std::int64_t milliseconds);

    // The asset system reported success; the last error text it reported otherwise.
    bool ResSystemReady() const { return m_resReady; }
    const std::string& ResSystemError() const { return m_resError; }
    std::int64_t AppOpenDurationTimeStamp() const { return m_appOpenDurationTimeStamp; }
    std::int64_t AppCloseDurationTimeStamp() const { return m_appCloseDurationTimeStamp; }
    // The procedures still held (all nine until the procedure machine takes them).
    const std::vector<std::unique_ptr<App::ProcedureBase>>& Procedures() const { return m_procedures; }
    int AwakeProcedureIndex() const { return m_awakeProcedureIndex; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnGUI() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void SetLogMode();
    void Init();
    void AwakeComponents();
    void AwakePlugins();
    void AwakeResSystem(std::function<void()> onResOk);
    void AwakeProcedure();
    void InstallAudioClipLoader();
    void RestrictUIMaxOpenNum();
    void OnLowMemory();
    // The failure box: retry the asset system, or quit.
    void ShowResSystemError(const std::string& error);

    bool m_needCheckVersion = true;
    bool m_interpreterMode = false;
    int m_frameRate = 30;
    float m_gameSpeed = 1;
    bool m_isRunInBackground = true;
    bool m_isNeverSleep = true;

    std::vector<std::unique_ptr<App::ProcedureBase>> m_procedures;
    int m_awakeProcedureIndex = 5;
    float m_gameSpeedBeforePause = 1;
    Engine::Vector2 m_currentScreenSize{};
    Engine::Vector2 m_referenceScreenSize{};
    float m_scaleFactor = 1;
    std::int64_t m_appOpenDurationTimeStamp = 0;
    std::int64_t m_appCloseDurationTimeStamp = 0;

    std::unique_ptr<Framework::Assets::Assets> m_assets;
    bool m_resReady = false;
    std::string m_resError;
    bool m_poolMade = false;
    bool m_uiMade = false;
    int m_lowMemoryListener = 0;
    // The window open limits are a process-wide table that refuses a name twice.
    static inline bool s_uiRestricted = false;
};

}  // namespace Quillborne::AppComponent
