// Which adapters the analytics module makes: only classes our code registered, by their exact
// names, in the configuration's order; everything else logged and skipped. Then the fan-out:
// every call to every adapter in list order, a failing adapter logged and passed over.
#include "services/analytics/DataAnalyzeManager.h"

#include "platform/reflect/TypeName.h"
#include "services/analytics/CrashReportDataAnalyzeAdapter.h"
#include "services/analytics/GameAnalyticsDataAnalyzeAdapter.h"
#include "tests/services/analytics/AnalyticsFixture.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace Quillborne::Framework::DataAnalyze::Testing {

// An adapter base our code registered, which cannot be made itself.
class AbstractAdapter : public RecordingAdapter<9> {
public:
    // The pure virtual method keeps the class abstract, so its type can be registered and found by
    // name but no object of it can be made. That separates two cases the tests need: a name nobody
    // registered, and a registered class that cannot be built.
    virtual void Nothing() = 0;
};

// An adapter whose calls all fail.
class FailingAdapter final : public RecordingAdapter<0> {
public:
    // Init succeeds without a journal line, so this adapter gets into the list and its failures
    // come only from the later calls.
    void Init() override {}
    // A std::exception carries a message, which the manager's log line repeats after the
    // operation's name.
    void CustomEventCount(const std::string&) override { throw std::runtime_error("service down"); }
    // An int is no std::exception, so there is no message to read and the log line must end in
    // "unknown exception".
    void Login() override { throw 42; }
};

// An adapter that cannot even start.
class BrokenInitAdapter final : public RecordingAdapter<8> {
public:
    // Throws while the manager is still adding the adapter, unlike FailingAdapter, which throws
    // only once it is in the list.
    void Init() override { throw std::runtime_error("no key"); }
};

namespace {

using Engine::Reflect::FullName;

// Adds the test adapters to the registered classes, so that a configuration can ask for them by
// full name. Each test then feeds configurations to the manager and compares its list, the journal
// and the error log.
class AdapterRegistrationTest : public AnalyticsTest {
protected:
    void SetUp() override
    {
        // The base goes first: it empties the journal and the services and puts the sample
        // configuration in place.
        AnalyticsTest::SetUp();
        DataAnalyzeManager::RegisterAdapterType<RecordingAdapter<1>>();
        DataAnalyzeManager::RegisterAdapterType<RecordingAdapter<2>>();
        DataAnalyzeManager::RegisterAdapterType<AbstractAdapter>();
        DataAnalyzeManager::RegisterAdapterType<FailingAdapter>();
        DataAnalyzeManager::RegisterAdapterType<BrokenInitAdapter>();
    }

    // The list holds the adapters behind their interface. Dereferencing inside typeid gives the
    // class of the object itself, so the names show what was really made, in list order.
    static std::vector<std::string> AdapterTypes(const DataAnalyzeManager& manager)
    {
        std::vector<std::string> names;
        for (const auto& adapter : manager.Adapters()) names.push_back(Engine::Reflect::FullNameOf(typeid(*adapter)));
        return names;
    }
};

TEST_F(AdapterRegistrationTest, TheSampleConfigurationMakesTheGameAnalyticsThenTheCrashReportAdapter)
{
    // Init makes the adapters of the configuration. The sample has its event and user analytics
    // entries switched off, so two of the four remain.
    Manager().Init();
    EXPECT_THAT(AdapterTypes(Manager()), ElementsAre("Quillborne.Framework.DataAnalyze.GameAnalyticsDataAnalyzeAdapter",
                                                     "Quillborne.Framework.DataAnalyze.CrashReportDataAnalyzeAdapter"));
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(AdapterRegistrationTest, TheApplicationsEventAnalyticsAdapterIsNotInThisBuildItIsLoggedAndTheOthersStillWork)
{
    auto config = SampleConfig();
    // Switching these two entries on makes the manager look up class names that are not registered
    // in this program.
    config->dataAnalyzeConfig.eventAnalyticsAnalyzeConfig.isAndroidEnable = true;
    config->dataAnalyzeConfig.userAnalyticsAnalyzeConfig.isAndroidEnable = true;
    SDKConfig::SetInstance(config);

    Manager().Init();
    Manager().CustomEventCount("still_works");

    // One error line for each name that could not be found, and neither stops the entries after
    // it.
    EXPECT_THAT(Errors(), ElementsAre("Quillborne.App.EventAnalyticsDataAnalyzeAdapter, quill_app is null",
                                      "Quillborne.App.UserAnalyticsDataAnalyzeAdapter, quill_app is null"));
    EXPECT_EQ(Manager().Adapters().size(), 2u);
    EXPECT_THAT(GameAnalyticsEvents(), ElementsAre("still_works"));
}

TEST_F(AdapterRegistrationTest, ANameMustMatchARegisteredClassExactly)
{
    // The variants below differ from this name by case, a space, a missing or added part, or a
    // wildcard, so a lookup that trims, folds case or matches partly would find the adapter and
    // break the test.
    const std::string real = FullName<GameAnalyticsDataAnalyzeAdapter>();
    const std::vector<std::string> names = {
        "quillborne.framework.dataanalyze.gameanalyticsdataanalyzeadapter",
        real + " ",
        " " + real,
        "GameAnalyticsDataAnalyzeAdapter",
        "DataAnalyze.GameAnalyticsDataAnalyzeAdapter",
        real + ", quill_services",
        "Quillborne.Framework.DataAnalyze.GameAnalytics*",
        "Quillborne.Framework.DataAnalyze.DataAnalyzeManager",  // a registered module, not an adapter
        "std.string",
        "",
    };
    DataAnalyzeManager& manager = Manager();
    for (const std::string& name : names) {
        // Emptied each round, so the check below sees only the line of the current name.
        ClearLog();
        // The second name is a class that can be made, which proves that an unknown first name
        // ends the attempt. The second is tried only when the first was found but could not be
        // built.
        manager.RegistAdapters(NamedAdapterConfig(name, real));  // the second name is never reached
        // The quotes in the failure message make leading and trailing spaces and the empty name
        // visible.
        EXPECT_THAT(Errors(), ElementsAre(name + " is null")) << '"' << name << '"';
    }
    // Starting the real adapter would have left lines in the service's journal, so the empty
    // journal shows that it was not made for a moment and then dropped.
    EXPECT_THAT(manager.Adapters(), IsEmpty());
    EXPECT_THAT(GameAnalyticsLines(), IsEmpty());
}

TEST_F(AdapterRegistrationTest, AClassThatCannotBeMadeFallsBackToTheSecondNameAndWithoutOneIsLogged)
{
    DataAnalyzeManager& manager = Manager();
    // The abstract class is found but cannot be made, so the second name is used, and nothing is
    // logged for the failed first try.
    manager.RegistAdapters(NamedAdapterConfig(FullName<AbstractAdapter>(), FullName<RecordingAdapter<2>>()));
    manager.RegistAdapters(NamedAdapterConfig(FullName<AbstractAdapter>(), "Quillborne.App.Nowhere"));
    // The second name defaults to the empty string, so the error of this call is just " is null":
    // the log shows the last name tried, not the abstract class.
    manager.RegistAdapters(NamedAdapterConfig(FullName<AbstractAdapter>()));

    EXPECT_THAT(AdapterTypes(manager), ElementsAre(FullName<RecordingAdapter<2>>()));
    EXPECT_THAT(AdapterJournal::lines, ElementsAre("2 Init"));
    EXPECT_THAT(Errors(), ElementsAre("Quillborne.App.Nowhere is null", " is null"));
}

TEST_F(AdapterRegistrationTest, AConfigurationOffForAndroidAddsNothingWhateverItsIosFlag)
{
    // Both configurations name registered classes, so only the Android flag can explain why one
    // adapter is missing. The iOS flags are set the opposite way round to show that they do not
    // count here.
    NamedAdapterConfig off(FullName<RecordingAdapter<1>>());
    off.isAndroidEnable = false;
    off.isIOSEnable = true;
    NamedAdapterConfig on(FullName<RecordingAdapter<2>>());
    on.isIOSEnable = false;

    Manager().RegistAdapters(off);
    Manager().RegistAdapters(on);

    EXPECT_THAT(AdapterTypes(Manager()), ElementsAre(FullName<RecordingAdapter<2>>()));
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(AdapterRegistrationTest, AnAdapterThatFailsToStartIsLoggedAndLeftOut)
{
    // The object is made, then its Init throws. The exception must stay inside RegistAdapters, and
    // the half-started adapter must not get into the list.
    Manager().RegistAdapters(NamedAdapterConfig(FullName<BrokenInitAdapter>()));
    EXPECT_THAT(Manager().Adapters(), IsEmpty());
    EXPECT_THAT(Errors(), ElementsAre("DataAnalyze adapter " + FullName<BrokenInitAdapter>() + " failed in Init: no key"));
}

TEST_F(AdapterRegistrationTest, EveryCallReachesEveryAdapterInListOrderWithItsArguments)
{
    DataAnalyzeManager& manager = Manager();
    manager.RegistAdapters(NamedAdapterConfig(FullName<RecordingAdapter<1>>()));
    manager.RegistAdapters(NamedAdapterConfig(FullName<RecordingAdapter<2>>()));
    // The forms with attributes are held back until Init has run, so without this call some of the
    // lines expected below would be missing.
    manager.Init();
    // Drops what registering and Init wrote, so the comparison starts at PrivacyOkInit.
    AdapterJournal::lines.clear();
    const Attributes attributes{{"k", "v"}};

    manager.PrivacyOkInit();
    manager.Login();
    manager.BeginWindow("ui_A");
    manager.EndWindow("ui_A");
    manager.OnAdLoad("admob", "id1", true);
    manager.OnAdShow("admob", "id1", false);
    manager.OnAdClick("admob", "id1");
    manager.UserFirstInstall();
    manager.UserAppOpen();
    manager.CustomEventCount("e");
    manager.CustomEventCount("e", "l");
    manager.CustomEventCount("e", attributes);
    manager.CustomEventValue("e", attributes, 7);
    manager.StartLevel("3");
    manager.FinishLevel("3");
    manager.FailLevel("4");
    // The journal writes amounts times 100 as whole numbers: 1.5 becomes 150 and 30 becomes 3000.
    // The amounts used here are exact in binary, so the cut to an integer loses nothing.
    manager.Pay(1.5, 2, 30);
    manager.Pay(1.5, 2, "gem", 3, 0.5);
    manager.Buy("gem", 2, 0.25);
    manager.Use("gem", 1, 0.25);

    const std::vector<std::string> calls = {
        "PrivacyOkInit", "Login", "BeginWindow ui_A", "EndWindow ui_A", "OnAdLoad admob id1 ok", "OnAdShow admob id1 failed",
        "OnAdClick admob id1", "UserFirstInstall", "UserAppOpen", "Count e", "Count e label l", "Count e attributes k=v",
        "Value e k=v 7", "StartLevel 3", "FinishLevel 3", "FailLevel 4", "Pay 150 2 3000", "Pay 150 2 gem 3 50",
        "Buy gem 2 25", "Use gem 1 25",
    };
    // Each call reaches both adapters before the next call starts, so the expected lines
    // alternate: "1 Login", "2 Login", "1 BeginWindow ui_A" and so on, 40 lines for 20 calls.
    std::vector<std::string> expected;
    for (const std::string& call : calls) {
        expected.push_back("1 " + call);
        expected.push_back("2 " + call);
    }
    EXPECT_EQ(AdapterJournal::lines, expected);
}

TEST_F(AdapterRegistrationTest, AFailingAdapterIsLoggedAndTheAdaptersAfterItStillHearTheCall)
{
    DataAnalyzeManager& manager = Manager();
    // The failing adapter is registered first on purpose. If its exception escaped the loop, the
    // recorder behind it would hear nothing.
    manager.RegistAdapters(NamedAdapterConfig(FullName<FailingAdapter>()));
    manager.RegistAdapters(NamedAdapterConfig(FullName<RecordingAdapter<1>>()));
    AdapterJournal::lines.clear();

    manager.CustomEventCount("boom");
    // A second call shows that an adapter stays in the list after a failure: it is called again
    // and logged again.
    manager.Login();

    EXPECT_THAT(AdapterJournal::lines, ElementsAre("1 Count boom", "1 Login"));
    const std::string failing = FullName<FailingAdapter>();
    EXPECT_THAT(Errors(), ElementsAre("DataAnalyze adapter " + failing + " failed in CustomEventCount: service down",
                                      "DataAnalyze adapter " + failing + " failed in Login: unknown exception"));
}

}  // namespace
}  // namespace Quillborne::Framework::DataAnalyze::Testing
