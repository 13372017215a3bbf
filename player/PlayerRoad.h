// The player's part of the start-up that the hot-update code plays in the game, beside the boot
// object of the first scene. On a first start the app-play step waits for the privacy consent:
// the player opens the consent window with an agree action and clicks its agree button by an
// injected touch, and prints that the privacy steps (analytics in privacy mode, permissions) ran
// and the action with them; on a later start it prints that the stored consent skipped the
// window. With the quit road on (the first start), once the demo has run and the analytics'
// start events are out, it clicks the main window's download button and prints the address the
// web view shows, changes to the scene-change procedure with a loading window over a held load
// of the main scene and prints the bar until the scene is activated, then presses Escape to
// close the main window, opens the quit toast as a first back press does, and presses Escape
// again, which quits the application.
#pragma once

#include "platform/engine/Component.h"

#include <functional>

#include <set>
#include <string>
#include <string_view>

namespace Quillborne::Player {

class PlayerRoad : public Engine::Component {
public:
    // The first start goes the whole road to the quit; a later start only the consent.
    static inline bool RunQuitRoad = false;
    // A look at the debug console after the scene change (developer builds): started once,
    // it calls `done` when it is over; the road goes on to the quit then.
    using ConsoleDone = std::function<void(bool ok, const std::string& what)>;
    static inline std::function<void(ConsoleDone done)> ConsoleLook;

    // The log lines the road listens to: the app-play step waiting for consent and the
    // procedures entered (any thread).
    static void NoteLogLine(std::string_view line);
    // The start-up procedures entered in this process, by name.
    static std::set<std::string> ProceduresEntered();

protected:
    void Awake() override;
    void Update() override;

private:
    enum class Stage {
        WaitingForAppPlay,
        ConsentOpening,
        ConsentClicked,
        WaitingForDemo,
        Downloading,
        SceneWindowOpening,
        SceneLoading,
        SceneActivated,
        ConsoleLooking,
        MainWindowClosing,
        QuitToastOpening,
        Quitting,
        Done
    };

    void OpenConsentWindow();
    void ClickAgree();
    void WatchConsent();
    void ClickDownload();
    void ReportWebView();
    void ChangeScene();
    void WatchSceneLoading();
    void FinishScene();
    void LookAtConsole();
    void PressEscapeOnMainWindow();
    void OpenQuitToast();
    // Reports the fault, ends the road and asks the application to quit.
    void Fail(const std::string& what);
    void Enter(Stage stage);
    float StageSeconds() const;

    Stage m_stage = Stage::WaitingForAppPlay;
    float m_stageStart = 0;
    bool m_consentOpened = false;
    bool m_agreeActionRan = false;
    bool m_sceneDone = false;
    bool m_sceneSucceeded = false;
    bool m_toastOpened = false;
    bool m_consoleDone = false;
    int m_waitFrames = 0;
    std::string m_lastPercent;
    std::string m_percents;  // the bar's texts as they changed
    int m_loadCompleteFrame = -1;
};

}  // namespace Quillborne::Player
