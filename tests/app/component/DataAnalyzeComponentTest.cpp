// The analytics component: each call reaches the module once with its arguments in order, and
// before Init the module has an empty adapter list, so every call is safe and reaches nobody.
#include "app/component/DataAnalyzeComponent.h"

#include "kernel/module/FrameworkBoot.h"
#include "services/analytics/DataAnalyzeManager.h"
#include "services/analytics/SDKConfigAdapter.h"
#include "tests/app/component/SettingsFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace Quillborne::App::Testing {

// Notes every call it hears, with its arguments.
class JournalAdapter final : public Framework::DataAnalyze::IDataAnalyzeAdapter {
public:
    using Attributes = Framework::DataAnalyze::Attributes;
    // The list is static because no test holds an adapter object: the type is registered and the
    // module keeps the instance. It also outlives a single test, so a test has to empty it before
    // comparing.
    static inline std::vector<std::string> lines;

    void Init() override { Note("Init"); }
    void PrivacyOkInit() override { Note("PrivacyOkInit"); }
    void Login() override { Note("Login"); }
    void BeginWindow(const std::string& w) override { Note("BeginWindow " + w); }
    void EndWindow(const std::string& w) override { Note("EndWindow " + w); }
    // Flag supplies its own leading space, which is why none is added after the id: a successful
    // load of "id" at "p" reads "OnAdLoad p id ok".
    void OnAdLoad(const std::string& p, const std::string& id, bool ok) override { Note("OnAdLoad " + p + " " + id + Flag(ok)); }
    void OnAdShow(const std::string& p, const std::string& id, bool ok) override { Note("OnAdShow " + p + " " + id + Flag(ok)); }
    void OnAdClick(const std::string& p, const std::string& id) override { Note("OnAdClick " + p + " " + id); }
    void UserFirstInstall() override { Note("UserFirstInstall"); }
    void UserAppOpen() override { Note("UserAppOpen"); }
    void CustomEventCount(const std::string& id) override { Note("Count " + id); }
    // The word "label" marks this overload in the journal, so a call that lands in the attribute
    // overload instead produces a different line.
    void CustomEventCount(const std::string& id, const std::string& label) override { Note("Count " + id + " label " + label); }
    void CustomEventCount(const std::string& id, const Attributes& a) override { Note("Count " + id + Text(a)); }
    void CustomEventValue(const std::string& id, const Attributes& a, int v) override { Note("Value " + id + Text(a) + " " + std::to_string(v)); }
    void StartLevel(const std::string& l) override { Note("StartLevel " + l); }
    void FinishLevel(const std::string& l) override { Note("FinishLevel " + l); }
    void FailLevel(const std::string& l) override { Note("FailLevel " + l); }
    // Money goes through Num and the source stays a plain integer, so Pay(1.5, 2, 3.0) reads "Pay
    // 150 2 300".
    void Pay(double cash, int source, double coin) override { Note("Pay " + Num(cash) + " " + std::to_string(source) + " " + Num(coin)); }
    // This overload writes five values after "Pay" where the other writes three, so the journal
    // tells which of the two was called.
    void Pay(double cash, int source, const std::string& item, int amount, double price) override
    {
        Note("Pay " + Num(cash) + " " + std::to_string(source) + " " + item + " " + std::to_string(amount) + " " + Num(price));
    }
    void Buy(const std::string& item, int amount, double price) override { Note("Buy " + item + " " + std::to_string(amount) + " " + Num(price)); }
    void Use(const std::string& item, int amount, double price) override { Note("Use " + item + " " + std::to_string(amount) + " " + Num(price)); }

private:
    static void Note(std::string what) { lines.push_back(std::move(what)); }
    static std::string Flag(bool ok) { return ok ? " ok" : " failed"; }
    // Scales by 100 and cuts off the rest, giving 25 for 0.25 without the trailing zeros of
    // std::to_string on a double. Test amounts should be exact in binary: 0.29 times 100 falls
    // just below 29 and would read 28.
    static std::string Num(double v) { return std::to_string(static_cast<long long>(v * 100)); }
    // Each pair brings a leading space, so empty attributes add nothing to the line. Copying into
    // a std::map sorts the keys, which makes the text independent of the order in which the
    // attributes iterate: {"b","2"}, {"a","1"} becomes " a=1 b=2".
    static std::string Text(const Attributes& attributes)
    {
        std::string text;
        for (const auto& [key, value] : std::map<std::string, std::string>(attributes.begin(), attributes.end()))
            text += " " + key + "=" + value;
        return text;
    }
};

class JournalAdapterConfig final : public Framework::SDKConfigAdapter {
public:
    // The configuration carries just this name, with dots where C++ has "::". It has to match the
    // registered adapter type, so renaming or moving JournalAdapter means changing the string as
    // well.
    std::string AdapterFullName() const override { return "Quillborne.App.Testing.JournalAdapter"; }
};

}  // namespace Quillborne::App::Testing

namespace Quillborne::AppComponent::Testing {
namespace {

using App::Testing::JournalAdapter;
using Framework::DataAnalyze::DataAnalyzeManager;

class DataAnalyzeComponentTest : public SettingsTest {};

TEST_F(DataAnalyzeComponentTest, BeforeInitTheAdapterListIsEmptyAndEveryCallIsSafe)
{
    DataAnalyzeComponent* analytics = DataAnalyzeComponent::LockSingleton();
    ASSERT_TRUE(analytics->HasModule());
    // Adapters() is read from the concrete manager, hence the cast from the interface the boot
    // object hands out. The assertion that follows stops the test before a null pointer is used.
    auto* module = dynamic_cast<DataAnalyzeManager*>(Framework::FrameworkBoot::GetModule<Framework::DataAnalyze::IDataAnalyzeManager>());
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(module->Adapters().empty());

    const DataAnalyzeComponent::Attributes attributes{{"k", "v"}};
    analytics->PrivacyOkInit();
    analytics->Login();
    analytics->BeginWindow("Shop");
    analytics->EndWindow("Shop");
    analytics->CustomEventCount("e");
    analytics->CustomEventCount("e", "l");
    analytics->CustomEventCount("e", attributes);
    analytics->CustomEventValue("e", attributes, 3);
    analytics->StartLevel("1");
    analytics->FinishLevel("1");
    analytics->FailLevel("1");
    analytics->Pay(1.5, 2, 3.0);
    analytics->Pay(1.5, 2, "gem", 4, 0.25);
    analytics->Buy("gem", 1, 2.0);
    analytics->Use("gem", 1, 2.0);
    // These three day-bound calls are the ones that log, one error each, which makes up the 3
    // expected at the end. An error from any other call here would raise the count.
    analytics->CustomEventLifeSingle("once");
    analytics->CustomEventDailySingle("daily");
    analytics->CustomEventWithDate("dated");
    analytics->OnAdLoad("p", "id", true);
    analytics->OnAdShow("p", "id", false);
    analytics->OnAdClick("p", "id");
    analytics->OnRewardAdComplete("p", "id");
    analytics->OnRewardAdSkipped("p", "id");
    // Checked a second time to show that none of the calls above added an adapter on its own.
    EXPECT_TRUE(module->Adapters().empty());
    EXPECT_EQ(Log().Errors().size(), 3u) << "only the three day-bound events say they wait for Init";
}

TEST_F(DataAnalyzeComponentTest, EachCallReachesTheModuleOnceWithItsArgumentsInOrder)
{
    DataAnalyzeComponent* analytics = DataAnalyzeComponent::LockSingleton();
    // The type is registered before RegistAdapters is given the configuration, because the
    // configuration names the adapter only by a string.
    DataAnalyzeManager::RegisterAdapterType<JournalAdapter>();
    auto* module = dynamic_cast<DataAnalyzeManager*>(Framework::FrameworkBoot::GetModule<Framework::DataAnalyze::IDataAnalyzeManager>());
    ASSERT_NE(module, nullptr);
    module->RegistAdapters(App::Testing::JournalAdapterConfig());
    ASSERT_EQ(module->Adapters().size(), 1u);
    // Drops whatever registration or an earlier test left in the shared list, so the first table
    // entry is compared with its own lines alone.
    JournalAdapter::lines.clear();

    // The keys are given out of order on purpose: the expected "a=1 b=2" depends on the sorting in
    // Text.
    const DataAnalyzeComponent::Attributes attributes{{"b", "2"}, {"a", "1"}};
    struct Call {
        std::function<void()> run;
        std::vector<std::string> heard;
    };
    // Arguments within a call mostly differ from each other, so a swapped pair shows in the text:
    // Pay(1.5, 30, "gem", 4, 0.25) must read "Pay 150 30 gem 4 25". The two reward calls expect
    // two lines each, first a count with the place in the event name and the id as label, then a
    // count without either.
    const Call calls[] = {
        {[&] { analytics->PrivacyOkInit(); }, {"PrivacyOkInit"}},
        {[&] { analytics->Login(); }, {"Login"}},
        {[&] { analytics->BeginWindow("Shop"); }, {"BeginWindow Shop"}},
        {[&] { analytics->EndWindow("Shop"); }, {"EndWindow Shop"}},
        {[&] { analytics->CustomEventCount("e"); }, {"Count e"}},
        {[&] { analytics->CustomEventCount("e", "l"); }, {"Count e label l"}},
        {[&] { analytics->CustomEventValue("e", attributes, 3); }, {"Value e a=1 b=2 3"}},
        {[&] { analytics->StartLevel("1"); }, {"StartLevel 1"}},
        {[&] { analytics->FinishLevel("2"); }, {"FinishLevel 2"}},
        {[&] { analytics->FailLevel("3"); }, {"FailLevel 3"}},
        {[&] { analytics->Pay(1.5, 2, 3.0); }, {"Pay 150 2 300"}},
        {[&] { analytics->Pay(1.5, 30, "gem", 4, 0.25); }, {"Pay 150 30 gem 4 25"}},
        {[&] { analytics->Buy("gem", 1, 2.0); }, {"Buy gem 1 200"}},
        {[&] { analytics->Use("gem", 5, 0.5); }, {"Use gem 5 50"}},
        {[&] { analytics->OnAdLoad("p", "id", true); }, {"OnAdLoad p id ok"}},
        {[&] { analytics->OnAdShow("p", "id", false); }, {"OnAdShow p id failed"}},
        {[&] { analytics->OnAdClick("p", "id"); }, {"OnAdClick p id"}},
        {[&] { analytics->OnRewardAdComplete("p", "id"); }, {"Count ad_reward_complete_p label id", "Count ad_reward_complete"}},
        {[&] { analytics->OnRewardAdSkipped("p", "id"); }, {"Count ad_reward_skipped_p label id", "Count ad_reward_skipped"}},
    };
    for (const Call& call : calls) {
        call.run();
        // std::exchange takes the lines and leaves the list empty for the next entry. Comparing
        // the whole list means a call delivered twice, or an extra event, fails just as a missing
        // one does.
        EXPECT_EQ(std::exchange(JournalAdapter::lines, {}), call.heard);
    }
}

}  // namespace
}  // namespace Quillborne::AppComponent::Testing
