// The boot object on a fresh engine with the sample bundles: what its creation makes and
// publishes, the asset system's start (and its failure box), game speed, the registry's
// shutdown and the stop sequence. Each case is its own process: the components are made once.
#include "app/boot/AppBoot.h"
#include "app/component/ComponentBoot.h"
#include "app/component/EventComponent.h"
#include "app/component/ProcedureComponent.h"
#include "app/procedure/ProcedureLaunch.h"
#include "app/procedure/ProcedureSplash.h"
#include "kernel/module/FrameworkBoot.h"
#include "kernel/updater/FrameUpdater.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/engine/input/TouchGestures.h"
#include "platform/engine/tween/TweenFacility.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/reflect/TypeName.h"
#include "platform/sdk/analytics/GameAnalyticsService.h"
#include "services/analytics/IDataAnalyzeManager.h"
#include "services/analytics/SDKConfig.h"
#include "tests/app/procedure/BootFixture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ThrownMessage.h"
#include "ui/messages/MessageBox.h"
#include "ui/windows/UIManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quillborne::AppComponent {
namespace {

using Framework::FrameworkBoot;

// The scene's fields come from the base fixture. Without the erased entry the scene says nothing
// about the version check, and AppBoot keeps its own value.
class AppBootTest : public App::Testing::BootTest {
protected:
    void SetUp() override
    {
        BootTest::SetUp();
        // The boot object's own default: the version check is on.
        m_fields.erase("m_needCheckVersion");
    }

    // An analytics module with the game-analytics stand-in on: its journal shows what is sent.
    static void StartAnalytics()
    {
        std::string error;
        auto config = Framework::SDKConfig::FromJson(
            {{"dataAnalyzeConfig", {{"gameAnalyticsConfig", {{"isAndroidEnable", true}, {"appID", "QBTEST"}}}}}}, error);
        ASSERT_NE(config, nullptr) << error;
        Framework::SDKConfig::SetInstance(config);
        Engine::Sdk::GameAnalyticsService::Reset();
        FrameworkBoot::GetModule<Framework::DataAnalyze::IDataAnalyzeManager>()->Init();
    }

    static std::vector<std::string> AnalyticsLinesWith(const std::string& text)
    {
        // Keeps the journal's order, so a test can check both how many lines were sent and what
        // the first one says.
        std::vector<std::string> found;
        for (const std::string& line : Engine::Sdk::GameAnalyticsService::Journal().Lines())
            if (line.find(text) != std::string::npos) found.push_back(line);
        return found;
    }

};

TEST_F(AppBootTest, BootMakesTheSixteenComponentsInOrderStartsTheAssetsAndEntersTheLaunchProcedure)
{
    AppBoot* boot = LoadFirstScene();

    // Adopted as the singleton under its holder path, kept across scene loads.
    EXPECT_EQ(AppBoot::Existing(), boot);
    EXPECT_EQ(boot->sceneObject().name(), "AppBoot");
    ASSERT_NE(boot->sceneObject().Parent(), nullptr);
    EXPECT_EQ(boot->sceneObject().Parent()->name(), "[QUILL BORNE]");

    std::vector<std::string> made;
    // typeid on the dereferenced pointer gives the component's actual class, and the namespace is
    // then cut off. The list therefore shows the order of registration by class name.
    for (FrameworkComponent* component : ComponentBoot::Components())
        made.emplace_back(Engine::Reflect::ShortNameOf(Engine::Reflect::FullNameOf(typeid(*component))));
    // The order matters to the components themselves. DataRecordComponent, for one, comes before
    // AudioComponent, which restores its settings from it at creation.
    const std::vector<std::string> order{"EventComponent",       "FsmComponent",         "ProcedureComponent",
                                         "DataRecordComponent",  "TableConfigComponent", "DataNodeComponent",
                                         "TimeComponent",        "TimerComponent",       "ScenePoolComponent",
                                         "LanguageComponent",    "SceneComponent",       "AudioComponent",
                                         "DataAnalyzeComponent", "ShareComponent",       "VibrationComponent",
                                         "ReviewComponent"};
    EXPECT_EQ(made, order);
    // The static pointers have different types, so they are compared as plain addresses. This
    // holds while the FrameworkComponent part lies at the start of each object; a component with
    // another base in front of it would show a different address here.
    const std::vector<const void*> published{AppBoot::Event, AppBoot::Fsm,   AppBoot::Procedure, AppBoot::DataRecord,
                                             AppBoot::TableConfig, AppBoot::DataNode, AppBoot::Time, AppBoot::Timer,
                                             AppBoot::Pool,  AppBoot::Language, AppBoot::Scene, AppBoot::Audio,
                                             AppBoot::DataAnalyze, AppBoot::Share, AppBoot::Vibration, AppBoot::Review};
    // Fatal on purpose: the loop below advances the registry's iterator without testing for its
    // end.
    ASSERT_EQ(published.size(), ComponentBoot::Components().size());
    auto registered = ComponentBoot::Components().begin();
    for (const void* component : published) EXPECT_EQ(component, static_cast<const void*>(*registered++));
    EXPECT_EQ(AppBoot::Updater, &Framework::FrameUpdater::Instance());

    // The process as the defaults set it, and the two packages.
    EXPECT_EQ(Engine::Time::targetFrameRate(), 30);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(Engine::Application::runInBackground());
    EXPECT_EQ(Engine::Application::sleepTimeout(), Engine::SleepTimeout::NeverSleep);
    EXPECT_EQ(Engine::TweenFacility::Settings(),
              (Engine::TweenStartSettings{false, true, Engine::TweenLogBehaviour::ErrorsOnly}));
    EXPECT_EQ(Engine::TouchGestures::Created(), 1);
    EXPECT_EQ(boot->CurrentScreenSize(), (Engine::Vector2{1080, 1920}));
    // The index picks the first procedure out of the list, and the type check ties it to
    // ProcedureLaunch whatever its position.
    ASSERT_EQ(boot->Procedures().size(), 9u);
    EXPECT_EQ(typeid(*boot->Procedures()[static_cast<std::size_t>(boot->AwakeProcedureIndex())]), typeid(App::ProcedureLaunch));

    // The asset system needs some frames to start, so the test steps until the boot object reports
    // it ready. The procedures are looked at only after that.
    ASSERT_TRUE(FramesUntil([&] { return boot->ResSystemReady(); })) << boot->ResSystemError();
    ASSERT_NE(AppBoot::Procedure->EntranceProcedure(), nullptr);
    // The entrance stays the launch procedure even though the current one has already moved on.
    EXPECT_EQ(typeid(*AppBoot::Procedure->EntranceProcedure()), typeid(App::ProcedureLaunch));
    // The launch procedure goes on to the logo inside its own entry.
    ASSERT_NE(AppBoot::Procedure->CurrentProcedure(), nullptr);
    EXPECT_EQ(typeid(*AppBoot::Procedure->CurrentProcedure()), typeid(App::ProcedureSplash));
    EXPECT_GT(boot->AppOpenDurationTimeStamp(), 0);
    // A successful start empties the list. While a failure box is up, all nine are still there for
    // the retry, as the failure test below checks.
    EXPECT_TRUE(boot->Procedures().empty());

    // The pool root beside the boot object, and the UI with its four open limits, once each.
    boot->InitialPool();
    boot->InitialUI();
    boot->InitialPool();
    boot->InitialUI();
    Engine::SceneObject* poolRoot = world().Find(AppBoot::PoolRootName);
    ASSERT_NE(poolRoot, nullptr);
    EXPECT_EQ(poolRoot->Parent(), boot->sceneObject().Parent());
    // at throws when a window has no entry, so a missing limit fails the test and is not read as
    // zero.
    for (const char* name : {"CompanyLogoWindow", "CheckVersionWindow", "MainWindow", "XieyiWindow"})
        EXPECT_EQ(Framework::UI::UIManager::s_uiRestrict.at(name), 1) << name;
    EXPECT_NE(Framework::UI::UIManager::UIManagerGo(), nullptr);
    // The message is built only when the check fails, so front is not called on an empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(AppBootTest, SecondLockSingletonThrowsAndASecondCreationHookRegistersNothing)
{
    // The scene has already taken the one allowed lock. Another call must throw and leave the
    // published pointer as it was.
    LoadFirstScene();
    EventComponent* first = AppBoot::Event;
    const std::string thrown = Testing::ThrownMessage<std::runtime_error>([] { (void)EventComponent::LockSingleton(); });
    EXPECT_NE(thrown.find("dirty singleton, using appboot to call me"), std::string::npos) << thrown;
    EXPECT_EQ(AppBoot::Event, first);

    // Running the hook by hand acts as a second creation. The registry goes by type: it logs the
    // duplicate, keeps sixteen entries and still returns the first component.
    first->OnSingletonInit();
    EXPECT_EQ(ComponentBoot::Components().size(), 16u);
    EXPECT_EQ(ComponentBoot::GetComponent<EventComponent>(), first);
    EXPECT_TRUE(ErrorLogged("Quillborne Framework component type 'Quillborne.AppComponent.EventComponent' is already exist."));
}

TEST_F(AppBootTest, GameSpeedClampsToZeroAndPauseResumeKeepTheSpeedBeforeTheFirstPause)
{
    AppBoot* boot = LoadFirstScene();
    struct Case {
        float set;
        float speed;
        bool paused;
    };
    // NaN needs its own case because each ordered comparison with it is false, so a plain test for
    // "below zero" would let it through. Zero counts as paused, and negative zero compares equal
    // to the expected 0.
    const Case cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 0, true},
        {-3, 0, true},
        {-0.0f, 0, true},
        {2, 2, false},
        {0.5f, 0.5f, false},
        {1, 1, false},
    };
    for (const Case& c : cases) {
        // With an argument GameSpeed sets the speed, without one it reads it. The engine's time
        // scale must follow in the same call.
        boot->GameSpeed(c.set);
        EXPECT_FALSE(std::isnan(boot->GameSpeed())) << c.set;
        EXPECT_EQ(boot->GameSpeed(), c.speed) << c.set;
        EXPECT_EQ(Engine::Time::timeScale(), c.speed) << c.set;
        EXPECT_EQ(boot->IsGamePaused(), c.paused) << c.set;
    }

    boot->GameSpeed(1.5f);
    boot->PauseGame();
    // The second pause comes while the speed is already 0. If it stored that as the speed to go
    // back to, the resume would leave the game standing still instead of returning to 1.5.
    boot->PauseGame();
    EXPECT_TRUE(boot->IsGamePaused());
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    boot->ResumeGame();
    EXPECT_EQ(boot->GameSpeed(), 1.5f);
    EXPECT_EQ(Engine::Time::timeScale(), 1.5f);

    boot->GameSpeed(2);
    // Nothing is paused here, so the resume must keep 2 and not bring back the 1.5 remembered from
    // the earlier pause.
    boot->ResumeGame();
    EXPECT_EQ(boot->GameSpeed(), 2.0f);
    EXPECT_FALSE(boot->IsNormalGameSpeed());
    boot->ResetNormalGameSpeed();
    EXPECT_TRUE(boot->IsNormalGameSpeed());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);

    // These setters act on the engine's process settings at once, so each is read back from the
    // engine without stepping a frame.
    boot->FrameRate(60);
    EXPECT_EQ(Engine::Time::targetFrameRate(), 60);
    boot->RunInBackground(false);
    EXPECT_FALSE(Engine::Application::runInBackground());
    boot->NeverSleep(false);
    EXPECT_EQ(Engine::Application::sleepTimeout(), Engine::SleepTimeout::SystemSetting);
    boot->NeverSleep(true);
    EXPECT_EQ(Engine::Application::sleepTimeout(), Engine::SleepTimeout::NeverSleep);
}

TEST_F(AppBootTest, SceneFieldsSetTheProcessAtCreationAndAWrongOneKeepsItsDefault)
{
    // Good and bad values are mixed to show that a bad field costs only itself. "fast" is no
    // number, so the speed stays 1, and the list with a 2 among its strings is refused as a whole,
    // leaving it empty and not holding just "a".
    AppBoot* boot = LoadFirstScene({{"m_isNeverSleep", false},
                                    {"m_frameRate", 45},
                                    {"m_gameSpeed", "fast"},
                                    {"m_isRunInBackground", false},
                                    {"m_needCheckVersion", false},
                                    {"verifyBy", "Size"},
                                    {"patches4Init", {"a", 2}}});
    EXPECT_EQ(Engine::Application::sleepTimeout(), Engine::SleepTimeout::SystemSetting);
    EXPECT_EQ(Engine::Time::targetFrameRate(), 45);
    EXPECT_EQ(boot->GameSpeed(), 1.0f);
    EXPECT_FALSE(Engine::Application::runInBackground());
    EXPECT_FALSE(boot->NeedCheckVersion());
    EXPECT_EQ(boot->verifyBy, Framework::Assets::VerifyBy::Size);
    EXPECT_TRUE(boot->patches4Init.empty());
}

TEST_F(AppBootTest, TimeStampsRoundHalfToEven)
{
    struct Case {
        std::int64_t milliseconds;
        std::int64_t seconds;
    };
    // An exact half goes to the even second: 500 gives 0, 1500 gives 2 and 2500 gives 2 again. One
    // millisecond past the half rounds up, so 2501 gives 3. The last two cases show the same rule
    // on present-day time stamps, where 601.5 at the end becomes 602.
    for (const Case& c : {Case{0, 0}, Case{499, 0}, Case{500, 0}, Case{501, 1}, Case{1500, 2}, Case{2500, 2},
                          Case{2501, 3}, Case{1767225600499, 1767225600}, Case{1767225601500, 1767225602}})
        EXPECT_EQ(AppBoot::RoundMillisecondsToSeconds(c.milliseconds), c.seconds) << c.milliseconds;
    Engine::Clock::SetUtcNowForTesting(3500);
    // The clock stands at 3500 ms, halfway between 3 and 4, and 4 is the even one.
    EXPECT_EQ(AppBoot::GetLocalTimeStampSeconds(), 4);
}

TEST_F(AppBootTest, DestroyingTheBootSendsTheActiveDurationAndShutsTheFrameworkDown)
{
    // The clock is set before the boot object is made and moved on by 90 000 ms before the
    // shutdown, which gives the duration of 90 seconds expected below.
    Engine::Clock::SetUtcNowForTesting(1'767'225'600'000);
    AppBoot* boot = LoadFirstScene();
    // The active time counts from a start that succeeded, so the test waits for it before moving
    // the clock.
    ASSERT_TRUE(FramesUntil([&] { return boot->ResSystemReady(); })) << boot->ResSystemError();
    StartAnalytics();
    Engine::Clock::SetUtcNowForTesting(1'767'225'690'000);

    ComponentBoot::Shutdown(ShutdownType::None);
    // The registry is empty as soon as Shutdown returns. The boot object is looked for only after
    // one more frame.
    EXPECT_TRUE(ComponentBoot::Components().empty());
    EXPECT_EQ(ComponentBoot::GetComponent("EventComponent"), nullptr);
    Step();

    EXPECT_EQ(AppBoot::Existing(), nullptr);
    EXPECT_EQ(world().FindObjectOfType<AppBoot>(), nullptr);
    EXPECT_TRUE(FrameworkBoot::Modules().empty());
    // ShutdownType::None takes the framework down but does not ask the application to quit.
    EXPECT_FALSE(Engine::Application::QuitRequested());
    const auto sent = AnalyticsLinesWith("app_duration");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("\"duration_active\":\"90\""), std::string::npos) << sent[0];

    // The boot is gone: a second shutdown finds none and makes none.
    ComponentBoot::Shutdown(ShutdownType::None);
    Step();
    EXPECT_EQ(world().FindObjectOfType<AppBoot>(), nullptr);
    // The journal still has the one line from the first shutdown, so the duration was not sent
    // twice.
    EXPECT_EQ(AnalyticsLinesWith("app_duration").size(), 1u);
}

TEST_F(AppBootTest, RestartIsRefusedAndLeavesTheBootAndTheRegistry)
{
    AppBoot* boot = LoadFirstScene();
    ComponentBoot::Shutdown(ShutdownType::Restart);
    // The frame gives a delayed destruction the chance to happen, so the checks also cover a boot
    // object that would go only at the next step.
    Step();
    EXPECT_EQ(AppBoot::Existing(), boot);
    EXPECT_EQ(ComponentBoot::Components().size(), 16u);
    EXPECT_FALSE(FrameworkBoot::Modules().empty());
    EXPECT_FALSE(Engine::Application::RestartRequested());
    EXPECT_TRUE(ErrorLogged("Shutdown(Restart) is refused"));
}

// The asset system starts for real (the box's template is in the UI bundle), but its first report
// is the error "x"; the retry reports what the asset system says.
class AppBootFailureTest : public AppBootTest {
protected:
    void SetUp() override
    {
        AppBootTest::SetUp();
        AppBoot::InitializeAssets = [this](Framework::Assets::Assets::Completed completed) {
            // Copied into the callback by value, so that each report is judged by its own attempt
            // even if the counter has moved on by then.
            const int attempt = ++m_attempts;
            Framework::Assets::Assets::Initialize([attempt, completed](const std::string& error) {
                // Only a success of the first attempt is turned into "x". A real error passes
                // through unchanged and would show up in the text the test compares.
                completed(attempt == 1 && error.empty() ? "x" : error);
            });
        };
    }

    int m_attempts = 0;
};

TEST_F(AppBootFailureTest, FailureLogsTwoLinesShowsTheBoxAndRetryStartsTheProcedures)
{
    AppBoot* boot = LoadFirstScene({{"updateAll", true}});
    // Ready never comes on this path, so the wait is for the box.
    ASSERT_TRUE(FramesUntil([&] { return ShownBox() != nullptr; }));
    EXPECT_FALSE(boot->ResSystemReady());
    EXPECT_EQ(boot->Procedures().size(), 9u);
    const std::vector<std::string> errors = Errors();
    // Exactly two lines in this order: the value of updateAll from the scene, then the error that
    // the asset system reported.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "updateAll： True");
    EXPECT_EQ(errors[1], "初始化 资源系统 错误： x");

    auto box = ShownBox();
    EXPECT_EQ(box->titleText()->text(), "提示");
    EXPECT_EQ(box->contentText()->text(), "x");
    EXPECT_EQ(box->okText()->text(), "重试");
    EXPECT_EQ(box->noText()->text(), "退出");

    // The confirm button starts the asset system again. The second attempt passes on the real
    // result, an empty error, and the boot object goes on to its procedures.
    box->OnClickOk();
    ASSERT_TRUE(FramesUntil([&] { return boot->ResSystemReady(); })) << boot->ResSystemError();
    EXPECT_EQ(m_attempts, 2);
    // After the retry the procedures stand where a start without a failure leaves them.
    EXPECT_EQ(typeid(*AppBoot::Procedure->EntranceProcedure()), typeid(App::ProcedureLaunch));
    EXPECT_EQ(typeid(*AppBoot::Procedure->CurrentProcedure()), typeid(App::ProcedureSplash));
    EXPECT_FALSE(Engine::Application::QuitRequested());
}

TEST_F(AppBootFailureTest, QuitOnTheBoxEndsTheAppAndTheStopSendsNoActiveTime)
{
    Engine::Clock::SetUtcNowForTesting(1'767'225'600'000);
    LoadFirstScene();
    ASSERT_TRUE(FramesUntil([&] { return ShownBox() != nullptr; }));
    // Started before the click, because the quit button shuts the components down inside the call
    // and the duration line must find the service running.
    StartAnalytics();
    ShownBox()->OnClickNo();
    // Both effects are checked before a frame is stepped: the quit is requested and the registry
    // is already empty.
    EXPECT_TRUE(Engine::Application::QuitRequested());
    EXPECT_TRUE(ComponentBoot::Components().empty());
    Step();
    // The boot object is gone with its scene object.
    EXPECT_EQ(AppBoot::Existing(), nullptr);
    EXPECT_TRUE(FrameworkBoot::Modules().empty());
    const auto sent = AnalyticsLinesWith("app_duration");
    ASSERT_EQ(sent.size(), 1u);
    // The asset system never became ready, so no active time has begun. The line is still sent,
    // once, with a duration of 0.
    EXPECT_NE(sent[0].find("\"duration_active\":\"0\""), std::string::npos) << sent[0];
}

}  // namespace
}  // namespace Quillborne::AppComponent

namespace Quillborne::AppComponent {
namespace {

// A failure before any manifest is read: the box's template cannot load either, and a box that
// was never shown is no user's choice to quit.
TEST_F(AppBootTest, AFailureBoxThatCannotBeShownNeitherQuitsNorRetries)
{
    int attempts = 0;
    AppBoot::InitializeAssets = [&attempts](Framework::Assets::Assets::Completed completed) {
        ++attempts;
        // Reports the failure inside the call and never runs Assets::Initialize, so there is no
        // bundle to load the box's template from.
        completed("no manifest");
    };
    AppBoot* boot = LoadFirstScene();
    // Some frames to let an unwanted retry or quit come out. One attempt, no quit request and
    // sixteen components mean that the boot object simply stays as it is, with the error in the
    // log.
    StepFrames(3);
    EXPECT_EQ(attempts, 1);
    EXPECT_FALSE(Engine::Application::QuitRequested());
    EXPECT_EQ(AppBoot::Existing(), boot);
    EXPECT_EQ(ComponentBoot::Components().size(), 16u);
    EXPECT_TRUE(ErrorLogged("初始化 资源系统 错误： no manifest"));
}

}  // namespace
}  // namespace Quillborne::AppComponent
