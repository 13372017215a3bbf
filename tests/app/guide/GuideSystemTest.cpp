// The app's guide over the sample guide table (read from the built table bundle, as the app reads
// it at start): its second sequence, rows 10 to 13, runs the app's step operations by the names
// the rows give. The guide, 3D mask and sample windows come from the built UI bundle; the online
// services are a double installed through the shell's seam; clicks go through the event system.
#include "app/guide/GuideSystem.h"
#include "app/guide/GuideWindow.h"
#include "app/window/ShellServices.h"
#include "assets/manager/Assets.h"
#include "kernel/module/FrameworkBoot.h"
#include "kernel/updater/FrameUpdater.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/ComponentRegistry.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Widgets.h"
#include "services/ServiceModules.h"
#include "services/config/BuildSettings.h"
#include "services/files/FilePath.h"
#include "services/pool/IScenePoolManager.h"
#include "services/records/AttributeManager.h"
#include "services/records/FileBasedPrefs.h"
#include "services/tables/ITableConfigManager.h"
#include "services/tables/TableConfigHelper.h"
#include "services/tables/TableJsonConfig.h"
#include "services/tables/TableText.h"
#include "services/timers/ITimerManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"
#include "ui/guide/Guide3DMaskWindow.h"
#include "ui/guide/GuideComponents.h"
#include "ui/guide/GuideTableConfig.h"
#include "ui/messages/FloatMessage.h"
#include "ui/windows/UIManager.h"
#include "ui/windows/UISystemEvent.h"
#include "ui/windows/UIViewWindowBase.h"
#include "ui/windows/WindowComponents.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace Quillborne::App::Testing {
namespace {

namespace fs = std::filesystem;
using namespace Framework;
using Framework::UI::UIManager;

const fs::path BuiltData = fs::path(QUILL_BUILT_DATA_DIR);

// The withdrawal sequence of the sample table.
constexpr int WithdrawalStep = 10;
constexpr int MaskStep = 11;
constexpr int MiscasedStep = 12;
constexpr int LastStep = 13;

// What the guide asks of the online services: the full-module switch and the login.
class FakeShellServices final : public ShellServices {
public:
    int fullModule = 0;
    bool loggedIn = false;

    bool OpenUrlInternal(const std::string&, float, float, float, float) override { return false; }
    void CloseUrlInternal() override {}
    void TempHide() override {}
    void TempShow() override {}
    void OpenYinsi() override {}
    void OpenYonghu() override {}
    void SendGameRankUserRequest() override {}
    std::string GetOpenUid() const override { return loggedIn ? "open-uid" : ""; }
    std::string GetNickName() const override { return {}; }
    int IsOpenFullModule() const override { return fullModule; }
    bool IsLogin() const override { return loggedIn; }
};

// The sample window of the UI bundle, with nothing of its own: the rows highlight on it.
class PlainSampleWindow final : public UI::UIViewWindowBase {};

// Steps the framework inside the frame's update pass, as the boot object does.
class FrameworkDriver final : public Engine::Component {
protected:
    void Update() override
    {
        FrameworkBoot::Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
        FrameUpdater::Instance().Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
    }
};

class AppGuideTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        RegisterServiceModules();
        UI::RegisterWindowComponents();
        UI::RegisterGuideComponents();
        if (Engine::ComponentRegistry::Find("SampleWindow") == nullptr)
            (void)Engine::ComponentRegistry::Register<PlainSampleWindow>("SampleWindow");
        Engine::Resources::SetRoot(QUILL_SAMPLE_RESOURCES);
        world().CreateObject("FrameworkDriver")->AddComponent<FrameworkDriver>();
        FrameworkBoot::GetModule<Timer::ITimerManager>()->Init();
        Engine::SceneObject* poolRoot = world().CreateObject("PoolRoot");
        Engine::SceneObject* defaultGroup = world().CreateObject("DefaultGroup");
        defaultGroup->SetParent(poolRoot);
        FrameworkBoot::GetModule<ObjectPool::IScenePoolManager>()->Init(defaultGroup->transform());
        UIManager::Init();
        ASSERT_NE(UIManager::UIManagerGo(), nullptr);

        ASSERT_TRUE(BuildSettings::Load(BuildSettings::DefaultPath()));
        FilePath::Reset();
        FileBasedPrefs::Reset();
        AttributeManager::Instance().Add(TableConfig::GuideTableCategories());
        TableConfig::ITableConfigManager* tables = FrameworkBoot::TableConfig();
        const fs::path built = BuiltData / "tables" / "table_json_config.bundle";
        tables->SetTableConfigHelper(std::make_shared<TableConfig::TableConfigHelper>(
            std::make_shared<TableConfig::BundleFileTableSource>(built.string())));
        tables->InitLoad();
        tables->SetHelperLoadTableTypes({typeid(TableConfig::GuideTableConfig)}, {}, {});
        tables->PreRead();
        ASSERT_TRUE(tables->IsTablePreReadFinish()) << "the sample tables are not built at " << built;

        // The windows and the closing toast load their templates through the asset system, from
        // the built UI bundle.
        m_assets = std::make_unique<Assets::Assets>();
        m_assets->basePath = (BuiltData / "streaming" / "Bundles").string() + "/";
        m_assets->platform = "Linux";
        std::optional<std::string> started;
        Assets::Assets::Initialize([&](const std::string& error) { started = error; });
        // The built-in manifest is copied by a file request of the network thread: real time passes.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!started && std::chrono::steady_clock::now() < limit) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(started.has_value()) << "the asset system did not start";
        ASSERT_EQ(*started, "");

        ShellServices::Install(&services);
    }

    void TearDown() override
    {
        ShellServices::Install(nullptr);
        // The guide goes before the modules it is subscribed to.
        (void)GuideSystem::SetInstance(nullptr);
        UI::FloatMessage::Dispose();
        UI::FloatMessage::LastMsg.clear();
        UI::FloatMessage::LastTimestamp = 0;
        m_assets.reset();
        UI::UISystemEvent::s_allUIEvents.clear();
        UI::UISystemEvent::s_singleUIEvents.clear();
        UIManager::s_uiRestrict.clear();
        FrameworkBoot::Shutdown();
        FileBasedPrefs::Reset();
        FilePath::Reset();
        TableConfig::TableText::SetCurrent(nullptr);
        Engine::Resources::SetRoot({});
        EngineTest::TearDown();
    }

    void Frames(int n) { StepFrames(n); }
    // Frames until the condition holds (the templates load from the bundle); false after 60.
    template <class Condition>
    bool FramesUntil(Condition condition)
    {
        for (int i = 0; i < 60; ++i) {
            if (condition()) return true;
            Frames(1);
        }
        return condition();
    }

    // The app's guide, as the hot-update code reaches it, started at the withdrawal step with the
    // sample window open; the guide and 3D mask windows load from the bundle over a few frames.
    GuideSystem& StartWithdrawalSequence()
    {
        (void)UIManager::OpenUIWindow("SampleWindow");
        EXPECT_TRUE(FramesUntil([] { return UIManager::GetUI("SampleWindow") != nullptr; })) << "no sample window";
        GuideSystem& guide = GuideSystem::Instance();
        guide.Start(WithdrawalStep);
        EXPECT_TRUE(FramesUntil([&guide] { return guide.GuideWindow() != nullptr; })) << "no guide window";
        Frames(2);
        return guide;
    }

    // A click where nothing but the guide's mask is: the rows move on at any click.
    void ClickAnywhere()
    {
        Engine::EventSystem* events = UIManager::EventSystem();
        ASSERT_NE(events, nullptr);
        events->Click({8, 8});
        Frames(2);
    }

    std::vector<std::string> Warnings() const { return log.Texts(LogLevel::Warning); }

    FakeShellServices services;
    Quillborne::Testing::LogRecorder log{Log::LogFilter::logDebug};
    std::unique_ptr<Assets::Assets> m_assets;
};

TEST_F(AppGuideTest, InstanceCreatesAndInitialisesOnceAndTheSetterReplacesWithoutInitialising)
{
    EXPECT_EQ(GuideSystem::Current(), nullptr);
    GuideSystem& first = GuideSystem::Instance();
    EXPECT_TRUE(first.IsInit());
    EXPECT_EQ(&GuideSystem::Instance(), &first);

    std::unique_ptr<GuideSystem> previous = GuideSystem::SetInstance(std::make_unique<GuideSystem>());
    // Handed back, still alive: the caller decides when it goes.
    EXPECT_EQ(previous.get(), &first);
    GuideSystem& replaced = GuideSystem::Instance();
    EXPECT_NE(&replaced, &first);
    EXPECT_FALSE(replaced.IsInit());

    // An emptied slot makes a fresh, initialised guide on the next read.
    (void)GuideSystem::SetInstance(nullptr);
    EXPECT_EQ(GuideSystem::Current(), nullptr);
    EXPECT_TRUE(GuideSystem::Instance().IsInit());
}

TEST_F(AppGuideTest, TheWithdrawalStepIsSkippedBeforeTheLoginAndWithoutTheFullModule)
{
    struct Case {
        const char* what;
        bool installed;
        int fullModule;
        bool loggedIn;
    };
    const Case cases[] = {{"no online services", false, 1, true},
                          {"not logged in", true, 1, false},
                          {"full module off", true, 0, true},
                          {"full module 2", true, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services.fullModule = c.fullModule;
        services.loggedIn = c.loggedIn;
        ShellServices::Install(c.installed ? &services : nullptr);
        (void)GuideSystem::SetInstance(nullptr);
        if (UIManager::GetUI("SampleWindow") != nullptr) UIManager::CloseUIWindow("SampleWindow", false);

        GuideSystem& guide = StartWithdrawalSequence();
        ASSERT_TRUE(guide.IsStart());
        EXPECT_EQ(guide.CurrentGuideKey(), MaskStep);
        guide.EndGuide();
        Frames(2);
    }
}

TEST_F(AppGuideTest, WithTheFullModuleAndTheLoginTheWithdrawalStepWaitsForItsClick)
{
    services.fullModule = 1;
    services.loggedIn = true;
    GuideSystem& guide = StartWithdrawalSequence();
    ASSERT_TRUE(guide.IsStart());
    EXPECT_EQ(guide.CurrentGuideKey(), WithdrawalStep);
    Frames(10);
    EXPECT_EQ(guide.CurrentGuideKey(), WithdrawalStep);

    // The step shows its tip at once, in place, with the middle tip hidden.
    auto* window = dynamic_cast<GuideWindow*>(guide.GuideWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetSceneObject("Tips")->activeSelf());
    EXPECT_EQ(window->GetText("Text_tip")->text(), "去提现吧");
    EXPECT_EQ(window->GetRectTransform("Tips")->anchoredPosition(), (Engine::Vector2{0, 220}));
    EXPECT_FALSE(window->GetSceneObject("Text_midTip")->activeSelf());

    ClickAnywhere();
    EXPECT_EQ(guide.CurrentGuideKey(), MaskStep);
}

TEST_F(AppGuideTest, TheMaskStepAimsTheOpenMaskWindowAndHidesBothTips)
{
    GuideSystem& guide = StartWithdrawalSequence();
    ASSERT_EQ(guide.CurrentGuideKey(), MaskStep);
    auto* mask = UIManager::GetUI<Guide3DMaskWindow>();
    ASSERT_NE(mask, nullptr) << "the guide opens the 3D mask window with its sequence";
    EXPECT_TRUE(mask->GetSceneObject("Img_bg")->activeSelf());

    // Half a second later the top-left hand points at the mask's target.
    Frames(6);
    auto* window = dynamic_cast<GuideWindow*>(guide.GuideWindow());
    ASSERT_NE(window, nullptr);
    std::vector<std::string> hands;
    for (const auto& hand : window->guideUis())
        if (hand.Get() != nullptr && hand.Get()->activeSelf()) hands.push_back(hand.Get()->name());
    EXPECT_THAT(hands, ElementsAre(Guide3DMaskWindow::HandTopLeft));

    // The row has no tip: the tip box and the middle tip are both hidden.
    EXPECT_FALSE(window->GetSceneObject("Tips")->activeSelf());
    EXPECT_FALSE(window->GetSceneObject("Text_midTip")->activeSelf());
}

TEST_F(AppGuideTest, Set3DMaskWithoutAMaskWindowDoesNothingAndReportsNothing)
{
    GuideSystem& guide = GuideSystem::Instance();
    Frames(2);
    log.Clear();
    const std::size_t engineLines = Logged().size();
    guide.Set3DMask();
    guide.Clear3DMask();
    Frames(6);
    EXPECT_EQ(UIManager::GetUI<Guide3DMaskWindow>(), nullptr);
    EXPECT_THAT(log.Lines(), IsEmpty());
    EXPECT_EQ(Logged().size(), engineLines);
}

TEST_F(AppGuideTest, UnknownAndMiscasedNamesAreLoggedWithTheirRowAndSkipped)
{
    GuideSystem& guide = StartWithdrawalSequence();
    ASSERT_EQ(guide.CurrentGuideKey(), MaskStep);
    log.Clear();

    // Leaving row 11 runs its end function "NoSuchStep": logged, and the guide goes on.
    ClickAnywhere();
    ASSERT_EQ(guide.CurrentGuideKey(), MiscasedStep);
    // Row 12 names "letTiXian": not the registered "LetTiXian", so before the login (which
    // would skip the step) the step stays.
    Frames(4);
    EXPECT_EQ(guide.CurrentGuideKey(), MiscasedStep);
    const std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), 2u) << ::testing::PrintToString(warnings);
    EXPECT_THAT(warnings[0], HasSubstr("row 11"));
    EXPECT_THAT(warnings[0], HasSubstr("\"NoSuchStep\""));
    EXPECT_THAT(warnings[1], HasSubstr("row 12"));
    EXPECT_THAT(warnings[1], HasSubstr("\"letTiXian\""));

    // Nothing more at the step's later frames and clicks: the row logs once per use.
    ClickAnywhere();
    EXPECT_EQ(guide.CurrentGuideKey(), LastStep);
    EXPECT_EQ(Warnings().size(), 2u);
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(AppGuideTest, TheLastStepShowsTheClosingToastAndTheGuideCloses)
{
    GuideSystem& guide = StartWithdrawalSequence();
    ClickAnywhere();
    ClickAnywhere();
    ASSERT_EQ(guide.CurrentGuideKey(), LastStep);
    Frames(2);
    ASSERT_EQ(UI::FloatMessage::_showed.size(), 1u);
    Engine::Text* toast = UI::FloatMessage::_showed.front()->contentText();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->text(), "开始你的闯关吧！");
    EXPECT_EQ(UI::FloatMessage::LastMsg, GuideSystem::c_finishText);

    ClickAnywhere();
    EXPECT_FALSE(guide.IsStart());
    EXPECT_EQ(FileBasedPrefs::GetInt(GuideSystem::c_guideCurrentKeyName, 0), LastStep);
    // The toast goes after its two seconds.
    Frames(24);
    EXPECT_THAT(UI::FloatMessage::_showed, IsEmpty());
}

TEST_F(AppGuideTest, ShowDefaultTipsWithAnEmptyTextHidesTheTipBoxAndTheMiddleTip)
{
    (void)UIManager::OpenUIWindow("GuideWindow");
    EXPECT_TRUE(FramesUntil([] { return UIManager::GetUI("GuideWindow") != nullptr; }));
    auto* window = dynamic_cast<GuideWindow*>(UIManager::GetUI("GuideWindow"));
    ASSERT_NE(window, nullptr);
    Engine::SceneObject* tips = window->GetSceneObject("Tips");
    Engine::SceneObject* midTip = window->GetSceneObject("Text_midTip");

    midTip->SetActive(true);
    window->ShowDefaultTips("第一步", {12, -34, 5});
    EXPECT_TRUE(tips->activeSelf());
    EXPECT_EQ(window->GetText("Text_tip")->text(), "第一步");
    EXPECT_EQ(window->GetRectTransform("Tips")->anchoredPosition(), (Engine::Vector2{12, -34}));
    EXPECT_FALSE(midTip->activeSelf());

    midTip->SetActive(true);
    window->ShowDefaultTips("", {});
    EXPECT_FALSE(tips->activeSelf());
    EXPECT_FALSE(midTip->activeSelf());
}

class GuidePositionTest : public EngineTest {};

TEST_F(GuidePositionTest, AScenePositionKeepsItsViewportPointAndDepthInTheUICamera)
{
    auto* scene = world().CreateObject("SceneCamera")->AddComponent<Engine::Camera>();
    scene->SetOrthographic(true);
    scene->SetOrthographicSize(5);
    auto* ui = world().CreateObject("UICamera")->AddComponent<Engine::Camera>();
    ui->SetOrthographic(true);
    ui->SetOrthographicSize(10);
    ui->sceneObject().transform().SetPosition({100, 0, -10});

    // 1 right of a 5-high view's centre is a tenth of its half height times the aspect; the UI
    // camera, twice as high, puts that 2 right of its own centre.
    const Engine::Vector3 placed = GuideSystem::ScenePosition2UIPosition(*scene, *ui, {1, 2, 3});
    EXPECT_NEAR(placed.x, 102, 1e-3);
    EXPECT_NEAR(placed.y, 4, 1e-3);
    EXPECT_NEAR(placed.z, -7, 1e-3);

    // A perspective scene camera: the result is where the UI camera sees the same viewport point.
    scene->SetOrthographic(false);
    scene->SetFieldOfView(60);
    const Engine::Vector3 far{-3, 1.5f, 20};
    const Engine::Vector3 seen = scene->WorldToViewportPoint(far);
    const Engine::Vector3 back = ui->WorldToViewportPoint(GuideSystem::ScenePosition2UIPosition(*scene, *ui, far));
    EXPECT_NEAR(back.x, seen.x, 1e-4);
    EXPECT_NEAR(back.y, seen.y, 1e-4);
    EXPECT_NEAR(back.z, seen.z, 1e-3);
}

}  // namespace
}  // namespace Quillborne::App::Testing
