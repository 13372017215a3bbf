// The player's online part, beside the boot object of the first scene: once the app-play
// launch has opened the main window it starts the game-server client (HTTPNetMgr.Init, which
// the hot-update code calls in the game), lets the version check, the visitor login and the
// login's follow-ups run against the player's simulator, prints each request's outcome from
// the client's log and then the simulator's journal verdict. The demo waits until it is done.
#pragma once

#include "platform/engine/Component.h"
#include "platform/net/WebRequest.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Player {

class PlayerOnline : public Engine::Component {
public:
    // The simulator's loopback port; its journal is read there once the login is done.
    static inline int ServerPort = -1;

    // True when no online part runs in this process, or once it has printed its verdict.
    static bool Settled();
    // The client's completion lines ("http {Family} {path}: {outcome}").
    static bool IsClientLine(std::string_view line);
    // Keeps the family and outcome of a completion line for the summary.
    static void NoteClientLine(std::string_view line);

protected:
    void Awake() override;
    void Update() override;

private:
    enum class Stage { WaitingForMainWindow, LoggingIn, ReadingJournal, Done };

    void StartClient();
    void WatchLogin();
    void ReadJournal();
    void ReportJournal(const Engine::WebRequest& request);

    struct Completion {
        std::string family;
        std::string outcome;
    };
    static std::string Summary(std::vector<Completion> completions);

    static inline bool s_active = false;
    static inline bool s_settled = false;
    static inline std::vector<Completion> s_completions;

    Stage m_stage = Stage::WaitingForMainWindow;
    float m_initTime = 0;
    float m_loginTime = -1;
    std::unique_ptr<Engine::WebRequest> m_journal;
};

}  // namespace Quillborne::Player
