// The analytics module's window events through UISystemEvent: the names each event carries,
// the registration held only while someone listens, and the whole path from a window opened
// and closed by the window manager to its "ui_duration".
#include "ui/windows/UISystemEventWindowSource.h"

#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/Clock.h"
#include "platform/sdk/analytics/GameAnalyticsService.h"
#include "services/analytics/DataAnalyzeManager.h"
#include "services/analytics/SDKConfig.h"
#include "services/records/FileBasedPrefs.h"
#include "tests/ui/windows/WindowsFixture.h"
#include "ui/windows/UISystemEvent.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace Quillborne::Framework::UI::Testing {
namespace {

// Checks UISystemEventWindowSource, which turns the static OnOpened and OnClosed events into
// callbacks carrying an object name and a UI name. Subscribers receive a token and hand it back to
// stop, and the source keeps a single observer per event in UISystemEvent however many subscribers
// it has. Most tests open and close windows through UIManager or count the observers directly. The
// last one connects the source to the analytics module and reads the calls that come out at the
// far end.
class UISystemEventWindowSourceTest : public WindowsTest {
protected:
    void TearDown() override
    {
        // The last test changes static state: modules, configuration, preferences, the analytics
        // journal and the clock. All of it is undone after each test, so no test inherits the
        // fixed time or the settings of another.
        FrameworkBoot::Shutdown();
        SDKConfig::Unload();
        FileBasedPrefs::Reset();
        Engine::Sdk::GameAnalyticsService::Reset();
        Engine::Clock::SetUtcNowForTesting(std::nullopt);
        WindowsTest::TearDown();
    }

    static std::size_t AllWindowObservers(UIEvent event)
    {
        // Looks the event up without inserting it, so counting does not create an entry. A missing
        // entry and an empty callback both count as zero.
        const auto found = UISystemEvent::s_allUIEvents.find(event);
        return found == UISystemEvent::s_allUIEvents.end() ? 0 : found->second.Count();
    }

    DataAnalyze::IWindowEventSource::WindowHandler Recorder(std::string label)
    {
        return [this, label](const std::string& objectName, const std::string& uiName) {
            journal.push_back(label + " " + objectName + " / " + uiName);
        };
    }
};

TEST_F(UISystemEventWindowSourceTest, OpeningAndClosingCarryTheObjectNameAndTheUIName)
{
    // The window manager keys windows by object name; the UI name may differ.
    JournalWindow* window = MakeWindow("Shop", UIType::Normal);
    // The two names now differ, so the expected lines would expose a source that swapped them or
    // sent one of them twice.
    window->UIName("ShopView");
    UISystemEventWindowSource source;
    const auto opened = source.SubscribeOpened(Recorder("opened"));
    const auto closed = source.SubscribeClosed(Recorder("closed"));
    // Tokens are never zero here, which leaves zero free to mean that there is no subscription.
    EXPECT_NE(opened, 0u);
    EXPECT_NE(closed, opened);

    UIManager::OpenUIWindow("Shop");
    UIManager::CloseUIWindow(window, false);

    // The window's own OnClose entry comes before "closed", since the source reports the later
    // OnClosed event.
    EXPECT_THAT(journal, ElementsAre("opened Shop / ShopView", "hook OnClose", "closed Shop / ShopView"));
}

TEST_F(UISystemEventWindowSourceTest, TheSourceIsRegisteredOnlyWhileItHasSubscribersAndNeverAfterItHasGone)
{
    auto source = std::make_unique<UISystemEventWindowSource>();
    EXPECT_FALSE(source->IsRegistered());
    const auto first = source->SubscribeOpened(Recorder("a"));
    const auto second = source->SubscribeClosed(Recorder("b"));
    EXPECT_EQ(AllWindowObservers(UIEvent::OnOpened), 1u);
    EXPECT_EQ(AllWindowObservers(UIEvent::OnClosed), 1u);

    // One subscriber is left, for the other event, and that is enough to keep the source
    // registered.
    source->Unsubscribe(first);
    EXPECT_TRUE(source->IsRegistered());
    // Zero belongs to no subscription, so this changes nothing. It is the next call, removing the
    // last subscriber, that ends the registration.
    source->Unsubscribe(0);
    source->Unsubscribe(second);
    EXPECT_FALSE(source->IsRegistered());
    EXPECT_EQ(AllWindowObservers(UIEvent::OnOpened), 0u);

    (void)source->SubscribeOpened(Recorder("c"));
    // The source goes while a subscriber is still attached. It has to withdraw its observers
    // itself, or the static table would keep callbacks into a destroyed object.
    source.reset();
    EXPECT_EQ(AllWindowObservers(UIEvent::OnOpened), 0u);

    // A registry emptied before the source goes (a torn-down UI) is not an error.
    auto late = std::make_unique<UISystemEventWindowSource>();
    (void)late->SubscribeOpened(Recorder("d"));
    // The table is emptied behind the source's back. Its destructor then finds nothing to remove,
    // and it must not log the error that UISystemEvent gives for a missing entry.
    UISystemEvent::s_allUIEvents.clear();
    log.Clear();
    late.reset();
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(UISystemEventWindowSourceTest, AHandlerMayUnsubscribeWhileItRuns)
{
    JournalWindow* window = MakeWindow("Bag", UIType::Normal);
    UISystemEventWindowSource source;
    // Captured by reference because the token is known only after SubscribeOpened returns. The
    // handler first runs at the later open, when the value is already set.
    std::uint64_t once = 0;
    once = source.SubscribeOpened([&](const std::string& objectName, const std::string&) {
        journal.push_back("once " + objectName);
        source.Unsubscribe(once);
    });
    (void)source.SubscribeOpened(Recorder("always"));

    UIManager::OpenUIWindow("Bag");
    UIManager::CloseUIWindow(window, false);
    // By now the first handler is gone, so this open adds only "always". The first open ran both,
    // although one unsubscribed in the middle of it.
    UIManager::OpenUIWindow("Bag");

    EXPECT_THAT(journal, ElementsAre("once Bag", "always Bag / Bag", "hook OnClose", "always Bag / Bag"));
}

TEST_F(UISystemEventWindowSourceTest, AWindowOpenedAndClosedThreeSecondsLaterReachesTheAnalyticsAsItsDuration)
{
    FileBasedPrefs::Reset();
    FileBasedPrefs::SetIsEncrypt(false);
    auto config = std::make_shared<SDKConfig>();
    config->dataAnalyzeConfig.eventAnalyticsAnalyzeConfig.isAndroidEnable = false;
    config->dataAnalyzeConfig.userAnalyticsAnalyzeConfig.isAndroidEnable = false;
    config->dataAnalyzeConfig.crashReportAnalyzeConfig.isAndroidEnable = false;
    SDKConfig::SetInstance(config);
    Engine::Sdk::GameAnalyticsService::Reset();
    // The clock is pinned in milliseconds, so the measured duration depends on the values set here
    // and not on how long the test runs.
    Engine::Clock::SetUtcNowForTesting(1'800'000'000'000);
    auto* analytics = dynamic_cast<DataAnalyze::DataAnalyzeManager*>(FrameworkBoot::GetModule<DataAnalyze::IDataAnalyzeManager>());
    ASSERT_NE(analytics, nullptr);
    // The source is handed over before Init, so it is in place when the module starts.
    analytics->SetWindowEventSource(std::make_shared<UISystemEventWindowSource>());
    analytics->Init();
    JournalWindow* window = MakeWindow("Shop", UIType::PopUp);
    // Discards whatever calls were made during start-up, leaving only those caused by the window.
    Engine::Sdk::GameAnalyticsService::Journal().Clear();

    UIManager::OpenUIWindow("Shop");
    Frames(3);
    // The clock moves by 3'000 milliseconds before the close, which makes the duration 3 seconds.
    // The frames run above do not count towards it.
    Engine::Clock::SetUtcNowForTesting(1'800'000'003'000);
    UIManager::CloseUIWindow(window, false);
    Frames(2);

    std::vector<std::string> events;
    for (const std::string& line : Engine::Sdk::GameAnalyticsService::Journal().Lines()) {
        // Each journal line is a JSON object. Joining the name and the compact parameters gives
        // one string per call that is easy to compare.
        const nlohmann::json call = nlohmann::json::parse(line);
        events.push_back(call.at("name").get<std::string>() + " " + call.at("params").dump());
    }
    // The duration is sent as the string "3", under the object name of the window as its key.
    EXPECT_THAT(events, ElementsAre("ui_Shop_start {}", "ui_Shop_end {}", R"(ui_duration {"Shop":"3"})"));
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
