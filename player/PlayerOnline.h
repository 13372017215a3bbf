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
    // The clients' completion lines ("http {Family} {path}: {outcome}", "pellam {item}: {outcome}").
    static bool IsClientLine(std::string_view line);
    // Keeps the family (or item) and outcome of a completion line for the summaries.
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
    void ReportConfiguration();

    static inline bool s_active = false;
    static inline bool s_settled = false;
    static inline std::vector<Completion> s_completions;
    static inline std::vector<Completion> s_configCompletions;

    Stage m_stage = Stage::WaitingForMainWindow;
    float m_initTime = 0;
    float m_loginTime = -1;
    bool m_configReported = false;
    std::unique_ptr<Engine::WebRequest> m_journal;
};

}  // namespace Quillborne::Player
