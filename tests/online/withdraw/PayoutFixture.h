// Fixture of the identity and withdrawal tests: the login fixture with the simulator, the user
// data refresh events counted, every log line of the test kept (no line may hold the identity
// number or the access token), and the messenger binding that the withdrawal roads start from.
#pragma once

#include "app/component/EventComponent.h"
#include "app/event/RefreshUseInfoDataEventArgs.h"
#include "online/state/NetData.h"
#include "tests/online/login/LoginFixture.h"
#include "tests/support/LogRecorder.h"

#include <any>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Quillborne::Online::Testing {

inline constexpr const char* kIdNumber = "11010519491231002X";
inline constexpr const char* kAccessToken = "wx-token-7f3a9c51";
inline constexpr const char* kAvatar = "https://img.quillborne.example/moss.png";

// One caller's pair, counting what ran.
struct PayoutCaller {
    int successes = 0;
    int failures = 0;
    AppComponent::HTTPNetMgr::Action Success() { return [this] { ++successes; }; }
    AppComponent::HTTPNetMgr::Action Fail() { return [this] { ++failures; }; }
    int Total() const { return successes + failures; }
};

class PayoutTest : public LoginTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static App::NetData& Net() { return App::NetData::Instance(); }
    // No toast shows and the repeat filter forgets the last text (half a second of game time).
    void ForgetToasts();
    // The messenger account bound through the client, its follow-ups answered.
    void BindMessenger();
    // Frames (1/32 s) until the caller heard something; false after 200.
    bool UntilHeard(const PayoutCaller& caller) { return StepUntil([&] { return caller.Total() > 0; }, 200, 1.0f / 32); }
    // Every line of both logs that holds the text.
    std::vector<std::string> LinesHolding(const std::string& text) const;
    // The families of the journal from entry `from` on, only those named.
    std::vector<std::string> FamiliesSince(std::size_t from, const std::vector<std::string>& names) const;

    int refreshes = 0;
    std::unique_ptr<Quillborne::Testing::LogRecorder> log;

private:
    AppComponent::EventComponent::Handler m_onRefresh{[this](const std::any& sender, Framework::AppEventArgs&) {
        if (std::any_cast<int>(sender) == App::RefreshUseInfoDataEventArgs::EventId) ++refreshes;
    }};
};

}  // namespace Quillborne::Online::Testing
