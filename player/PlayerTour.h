// The player's tour of the game server's families, beside the online part: once the login is
// done and its journal verdict printed, it walks the roads the hot-update code takes through the
// withdrawal, identity, red-packet, ad-reward, rank and play families, one request after the
// other (each next step from the previous step's caller action, once the hooks' follow-ups
// have ended), and prints each completion the client logs as "tour: {Family} {outcome}" with
// what the step changed in the online state. After the last step it reads the simulator's
// journal once more and prints its count, each violation, each request of the tour with its
// outcome and the journal's verdict, and the touch texts the simulator decrypted from the
// level-pass end beside the recorded sums plus one (and from the random end beside the sums
// themselves). The demo waits until it is done.
#pragma once

#include "platform/engine/Component.h"
#include "platform/net/WebRequest.h"
#include "player/PlayerOnline.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillborne::Player {

class PlayerTour : public Engine::Component {
public:
    // True when no tour runs in this process, or once it has printed the journal's verdict.
    static bool Settled();

protected:
    void Awake() override;
    void Update() override;

private:
    using Action = std::function<void()>;

    // One request of a road. A step with caller actions ends when one of them runs; a step
    // without (the rank shortcuts) or whose hook keeps the caller's pair (a pre-check that holds
    // its order back) ends once its family's completion is logged and nothing is pending.
    struct Step {
        std::string family;
        // Local work just before the request: touches, stamps, a line.
        std::function<void()> before;
        // Sends the request; the actions are null for an entry that takes none.
        std::function<void(Action onsuccess, Action onfail)> send;
        bool takesActions = true;
        // Game time after the step ended until its hook's last follow-up has been sent; the next
        // step waits that long and until nothing is pending. 0: it starts at once, and the
        // follow-ups run beside it.
        float settleSeconds = 0;
        // A line once the follow-ups have ended: what the step changed.
        std::function<void()> after;
    };
    enum class Stage { WaitingForLogin, Running, ReadingJournal, Done };
    enum class StepState { Idle, Sent, Settling };

    std::vector<Step> Roads();
    void Begin();
    void PrintCompletions();
    void RunSteps();
    void SendStep();
    bool StepEnded() const;
    void ReadJournal();
    void ReportJournal(const Engine::WebRequest& request);
    static void ReportTouches(const nlohmann::json& journal, const char* family, const char* what, const char* expected,
                              const std::string& screen, const std::string& gyroscope);

    static inline bool s_active = false;
    static inline bool s_settled = false;

    Stage m_stage = Stage::WaitingForLogin;
    StepState m_stepState = StepState::Idle;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    // Completions of the client already printed (an index into the online part's list), and
    // those of the tour, for the journal's verdicts.
    std::size_t m_printed = 0;
    std::vector<PlayerOnline::Completion> m_completions;
    // The step's own completion has been logged (the first of its family after it was sent).
    bool m_familyCompleted = false;
    // Set by the caller actions of the current step; the step number guards against late ones.
    std::optional<bool> m_actionOk;
    float m_sentTime = 0;
    float m_endTime = 0;
    std::string m_balanceBefore;
    // The recorded touch sums as the random end sends them, and plus one as the level-pass end does.
    std::string m_screen;
    std::string m_gyroscope;
    std::string m_screenPlusOne;
    std::string m_gyroscopePlusOne;
    std::unique_ptr<Engine::WebRequest> m_journal;
};

}  // namespace Quillborne::Player
