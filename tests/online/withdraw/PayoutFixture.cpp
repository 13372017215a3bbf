/*
 * Wraps a payout test in a log recorder and a subscription to the refresh event, and supplies
 * helpers that reach a known state or read back what the test caused. Both start after the login
 * fixture is up and end before it goes down. The readers filter the logs and the request journal,
 * which keep growing during a test.
 */
#include "tests/online/withdraw/PayoutFixture.h"

#include "ui/messages/FloatMessage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Quillborne::Online::Testing {

using AppComponent::AppBoot;

void PayoutTest::SetUp()
{
    LoginTest::SetUp();
    if (HasFatalFailure()) return;
    log = std::make_unique<Quillborne::Testing::LogRecorder>();
    AppBoot::Event->Subscribe(App::RefreshUseInfoDataEventArgs::EventId, m_onRefresh);
}

void PayoutTest::TearDown()
{
    // The base SetUp may have failed before the event component existed. The handler captures this
    // fixture, so it must not stay subscribed after it.
    if (AppBoot::Event != nullptr) AppBoot::Event->Unsubscribe(App::RefreshUseInfoDataEventArgs::EventId, m_onRefresh);
    log.reset();
    LoginTest::TearDown();
}

void PayoutTest::ForgetToasts()
{
    Framework::UI::FloatMessage::CloseAll();
    Framework::UI::FloatMessage::LastMsg.clear();
    Framework::UI::FloatMessage::LastTimestamp = 0;
    // A closing toast fades out first.
    StepSettled(0.5f, 1.0f / 32);
}

void PayoutTest::BindMessenger()
{
    PayoutCaller caller;
    Client().SendWithdrawAccountBindWechatRequest(kAccessToken, "张三", "Moss", kAvatar, kIdNumber, "moss-1", caller.Success(),
                                                  caller.Fail());
    // The actions capture the local caller, so the wait keeps it alive until one has run.
    ASSERT_TRUE(UntilHeard(caller));
    ASSERT_EQ(caller.successes, 1) << JournalText();
    // The follow-ups go out within 0.3 s and the last one 0.1 s after the products' reply.
    StepSettled(0.5f, 1.0f / 32);
    ASSERT_TRUE(StepUntilIdle());
    ASSERT_TRUE(Net().IsBindWechat());
}

std::vector<std::string> PayoutTest::LinesHolding(const std::string& text) const
{
    // Both logs are searched, so a line in both appears twice.
    std::vector<std::string> found;
    for (const auto& line : log->Lines())
        if (line.text.find(text) != std::string::npos) found.push_back(line.text);
    for (const auto& line : Logged())
        if (line.text.find(text) != std::string::npos) found.push_back(line.text);
    return found;
}

std::vector<std::string> PayoutTest::FamiliesSince(std::size_t from, const std::vector<std::string>& names) const
{
    std::vector<std::string> families = JournalFamilies();
    // Cut before filtering, because the index counts entries of every family; one past the end
    // gives an empty list.
    families.erase(families.begin(), families.begin() + static_cast<std::ptrdiff_t>(std::min(from, families.size())));
    std::erase_if(families, [&](const std::string& f) { return std::find(names.begin(), names.end(), f) == names.end(); });
    return families;
}

}  // namespace Quillborne::Online::Testing
