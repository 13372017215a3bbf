// Fixture of the login and account tests: the online fixture with the game-server simulator
// running in-process on 127.0.0.1 for each test as the client's server, and the reads the
// tests share (the simulator's journal by family, the login data node, shown boxes and toasts).
#pragma once

#include "assets/manager/Assets.h"
#include "online/net/HTTPNetMgr.h"
#include "sim/GameServerSim.h"
#include "tests/online/OnlineFixture.h"
#include "tests/support/LogRecorder.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Online::Testing {

// The value of the data node "PELLAM_LOGIN"; none while it is unset.
std::optional<bool> LoginNode();

class LoginTest : public OnlineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static AppComponent::HTTPNetMgr& Client() { return *AppComponent::HTTPNetMgr::Instance(); }

    // The simulator's journal entries of one family, in arrival order.
    std::vector<Sim::JournalEntry> Entries(std::string_view family) const;
    int Requests(std::string_view family) const { return static_cast<int>(Entries(family).size()); }
    // The families of the whole journal, in arrival order.
    std::vector<std::string> JournalFamilies() const;
    // One line per journal entry (family, HTTP status, reply status, verdict), for failure messages.
    std::string JournalText() const;
    // Waits in real time (no frame runs) until the simulator has seen `count` requests in all.
    bool WaitForJournal(std::size_t count) const;

    // Frames of no game time until the only transfers still running are the ones the simulator
    // holds, so game time never outruns a reply on its way (5 s of game time take a few
    // milliseconds of frames). False after 10 s of real time.
    bool Settle();
    // `seconds` of game time in frames of `dt`, settled before each frame.
    void StepSettled(float seconds, float dt = 0.125f);

    // A login through the simulator; its follow-ups have ended when it returns.
    void LogIn();
    // Frames until the client has no request in flight.
    bool StepUntilIdle(int maxFrames = 400, float dt = 0.125f);

    // The texts of the message boxes shown now: "title|content" each.
    static std::vector<std::string> ShownBoxes();
    // The text of the toast shown now; none when no toast shows.
    static std::optional<std::string> ShownToast();

    // The invite code of another user of the simulator (a second device logs in on its own).
    std::string OtherUsersInviteCode();

    std::unique_ptr<Sim::GameServerSim> sim;

private:
    // The client's completion lines: a held request that timed out is no longer running.
    std::unique_ptr<Quillborne::Testing::LogRecorder> m_outcomes;
    // Boxes and toasts load their templates from the built bundles.
    std::unique_ptr<Framework::Assets::Assets> m_assets;
};

}  // namespace Quillborne::Online::Testing
