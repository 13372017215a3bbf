// The player's demonstration, beside the boot object of the first scene: it prints each start-up
// procedure entered and each start-gate signal (from the log), and once the start-up has
// opened the main window it runs the demo steps (sample content, UI, guide, list, audio,
// analytics) as a second machine of the state-machine module, named "PlayerDemo", and prints
// what they do.
#pragma once

#include "kernel/fsm/FsmHandle.h"
#include "kernel/procedure/IProcedureManager.h"
#include "kernel/updater/FrameUpdater.h"
#include "platform/engine/Component.h"

#include <functional>
#include <string>
#include <string_view>

namespace Quillborne::Player {

class PlayerDemo : public Engine::Component {
public:
    static constexpr const char* MachineName = "PlayerDemo";

    // Where the player reports what it does (stdout by default).
    static std::function<void(const std::string&)> Report;
    // The boot object's asset system has started on the sample content.
    static bool AssetsStarted();
    // True once the demo's last step (ProcedureRunning) has been entered in this process.
    static bool DemoRunning() { return s_demoRunning; }
    static void NoteDemoRunning() { s_demoRunning = true; }
    // The log lines the player prints: the procedures entered and the start gate's signals.
    static bool IsStartUpLine(std::string_view line);

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationQuit() override;

private:
    void StartDemo();
    void WatchStartUp();
    // Prints the main music once it plays (its clip loads after the start gate asked for it).
    void WatchMainMusic();

    static inline bool s_demoRunning = false;
    bool m_started = false;
    int m_mainWindowFrame = -1;
    bool m_mainMusicPlaying = false;
    std::string m_versionWindowLine;
    int m_frames = 0;
    Framework::Fsm::FsmHandle<Framework::Procedure::IProcedureManager> m_machine;
    Framework::FrameUpdater::Event<Framework::BoolEventArgs>::Handler m_onPause;
};

}  // namespace Quillborne::Player
