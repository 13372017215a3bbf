// The player's online part, beside the boot object of the first scene: once the app-play
// launch has opened the main window it starts the online services as the hot-update code does
// in the game (PellamMgr.InitPellamConfigs: the two remote configuration items, then
// HTTPNetMgr.Init about 20 ms later), lets the configuration requests, the version check, the
// visitor login and the login's follow-ups run against the player's simulator, prints each
// request's outcome from the clients' logs, the items' outcomes and the login, and then the
// simulator's journal verdict. The demo waits until it is done.
#pragma once

#include "platform/engine/Component.h"
#include "platform/net/WebRequest.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Player {

class PlayerOnline : public Engine::Component {
public:
    // The simulator's loopback port; its journal is read there once the login is done.
    static inline int ServerPort = -1;

    // A completion line's family (or item) and outcome.
    struct Completion {
        std::string family;
        std::string outcome;
    };

    // True when no online part runs in this process, or once it has printed its verdict.
    static bool Settled();
    // True once the login and its follow-ups have been answered in this process.
    static bool LoggedIn() { return s_loggedIn; }
    // The clients' completion lines ("http {Family} {path}: {outcome}", "pellam {item}: {outcome}").
    static bool IsClientLine(std::string_view line);
    // Keeps the family (or item) and outcome of a completion line for the summaries.
    static void NoteClientLine(std::string_view line);
    // How many requests the simulator's journal held when the login's verdict was printed.
    static std::size_t JournalRequests() { return s_journalRequests; }
    // The game-server client's completions noted so far, from the `from`-th on (in the order logged).
    static std::vector<Completion> ClientCompletions(std::size_t from = 0);

protected:
    void Awake() override;
    void Update() override;

private:
    enum class Stage { WaitingForMainWindow, LoggingIn, ReadingJournal, Done };

    void StartClient();
    void WatchLogin();
    void ReadJournal();
    void ReportJournal(const Engine::WebRequest& request);

    static std::string Summary(std::vector<Completion> completions);
    void ReportConfiguration();

    static inline bool s_active = false;
    static inline bool s_settled = false;
    static inline bool s_loggedIn = false;
    static inline std::size_t s_journalRequests = 0;
    static inline std::vector<Completion> s_completions;
    static inline std::vector<Completion> s_configCompletions;

    Stage m_stage = Stage::WaitingForMainWindow;
    float m_initTime = 0;
    float m_loginTime = -1;
    bool m_configReported = false;
    std::unique_ptr<Engine::WebRequest> m_journal;
};

}  // namespace Quillborne::Player
