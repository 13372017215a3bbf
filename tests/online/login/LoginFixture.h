// Fixture of the login and account tests: the online fixture with the game-server simulator
// running in-process on 127.0.0.1 for each test as the client's server, and the reads the
// tests share (the simulator's journal by family, the login data node, shown boxes and toasts).
#pragma once

#include "online/net/HTTPNetMgr.h"
#include "sim/GameServerSim.h"
#include "tests/online/OnlineFixture.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Online::Testing {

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
    // Waits in real time (no frame runs) until the simulator has seen `count` requests in all.
    bool WaitForJournal(std::size_t count) const;

    // A login through the simulator; its follow-ups have ended when it returns.
    void LogIn();
    // Frames until the client has no request in flight.
    bool StepUntilIdle(int maxFrames = 400, float dt = 0.125f);

    // The value of the data node "PELLAM_LOGIN"; none while it is unset.
    static std::optional<bool> LoginNode();
    // The texts of the message boxes shown now: "title|content" each.
    static std::vector<std::string> ShownBoxes();
    // The text of the toast shown now; none when no toast shows.
    static std::optional<std::string> ShownToast();

    // The invite code of another user of the simulator (a second device logs in on its own).
    std::string OtherUsersInviteCode();

    std::unique_ptr<Sim::GameServerSim> sim;
};

}  // namespace Quillborne::Online::Testing
