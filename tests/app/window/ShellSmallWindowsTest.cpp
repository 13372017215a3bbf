// The quit toasts, the scene-loading window and the player window, made by the window manager
// from their shipped templates: children bound by name; the toast's two-second close on the
// real clock (the game clock paused), its tap and its Escape, and a stale timer that must not
// close a reopened toast; the loading bar's step rule, its 100% and the held scene let through
// once per open; the player's name without the full open user id.
#include "app/boot/AppBoot.h"
#include "app/component/LanguageComponent.h"
#include "app/component/SceneComponent.h"
#include "app/window/AppPlayWindow.h"
#include "app/window/ReadQuitWindow.h"
#include "app/window/ReadyQuitWindow.h"
#include "app/window/SceneLoadingWindow.h"
#include "app/window/ShellServices.h"
#include "kernel/updater/FrameUpdater.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/Widgets.h"
#include "tests/app/window/StartWindowsFixture.h"
#include "ui/windows/UIManager.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace Quillborne::App::Testing {
namespace {

using AppComponent::AppBoot;
using Framework::UI::UIManager;
using Framework::UI::UIWindowBase;

constexpr const char* MyWindows[] = {"ReadQuitWindow", "ReadyQuitWindow", "SceneLoadingWindow", "AppPlayWindow"};

class ShellSmallWindowsTest : public StartWindowsTest {
protected:
    void TearDown() override
    {
        ShellServices::Install(nullptr);
        Engine::Time::SetTimeScale(1);
        StartWindowsTest::TearDown();
    }

    // The boot world with this file's four templates registered beside the fixture's.
    bool BootWithWindows()
    {
        if (Boot() == nullptr) return false;
        for (const char* name : MyWindows) {
            auto made = ShippedTemplate(name);
            if (made == nullptr) return false;
            UIManager::RegisterUITemplate(made);
        }
        return true;
    }

    // Frames of `seconds` real time in steps of 1/8 s.
    void RealSeconds(float seconds) { StepFrames(static_cast<int>(std::lround(seconds * 8)), 0.125f); }

    static void Tap(const Engine::ObjectHandle<Engine::Button>& button)
    {
        ASSERT_NE(button.Get(), nullptr);
        button.Get()->OnPointerClick(Engine::PointerEventData{});
    }
};

template <class T>
Engine::SceneObject* ObjectOf(const Engine::ObjectHandle<T>& handle)
{
    T* component = handle.Get();
    return component == nullptr ? nullptr : &component->sceneObject();
}

bool IsBelow(const Engine::SceneObject& object, const Engine::SceneObject& root)
{
    for (const Engine::SceneObject* up = object.Parent(); up != nullptr; up = up->Parent())
        if (up == &root) return true;
    return false;
}

// ---- Children ----

TEST_F(ShellSmallWindowsTest, EachWindowOpensFromItsShippedTemplateWithItsChildrenBoundByName)
{
    ASSERT_TRUE(BootWithWindows());
    using Bound = std::vector<std::pair<std::string, Engine::SceneObject*>>;
    auto* read = UIManager::OpenUIWindow<ReadQuitWindow>();
    auto* ready = UIManager::OpenUIWindow<ReadyQuitWindow>();
    auto* loading = UIManager::OpenUIWindow<SceneLoadingWindow>();
    auto* play = UIManager::OpenUIWindow<AppPlayWindow>();
    ASSERT_NE(read, nullptr);
    ASSERT_NE(ready, nullptr);
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(play, nullptr);

    const std::pair<UIWindowBase*, Bound> cases[] = {
        {read, {{"Btn_bg", ObjectOf(read->m_Btn_bg)}, {"Txt_quit", ObjectOf(read->m_Txt_quit)}}},
        {ready, {{"Btn_bg", ObjectOf(ready->m_Btn_bg)}, {"Txt_quit", ObjectOf(ready->m_Txt_quit)}}},
        {loading,
         {{"Img_bg", ObjectOf(loading->m_Img_bg)},
          {"Slider_percentage", ObjectOf(loading->m_Slider_percentage)},
          {"Txt_bottomLeft", ObjectOf(loading->m_Txt_bottomLeft)},
          {"Txt_bottomRight", ObjectOf(loading->m_Txt_bottomRight)},
          {"Txt_tips", ObjectOf(loading->m_Txt_tips)}}},
        {play,
         {{"Img_Btn_avatar", ObjectOf(play->m_Img_avatar)},
          {"Img_Btn_avatar", ObjectOf(play->m_Btn_avatar)},
          {"Txt_playerName", ObjectOf(play->m_Txt_playerName)}}},
    };
    for (const auto& [window, bound] : cases) {
        const std::string name = window->sceneObject().name();
        EXPECT_EQ(UIManager::GetUI(name), window);
        for (const auto& [child, object] : bound) {
            ASSERT_NE(object, nullptr) << name << " " << child;
            EXPECT_EQ(object->name(), child) << name;
            EXPECT_TRUE(IsBelow(*object, window->sceneObject())) << name << " " << child;
        }
    }
    // The avatar is one child taken as image and as button.
    EXPECT_EQ(ObjectOf(play->m_Img_avatar), ObjectOf(play->m_Btn_avatar));
    // The toast keeps its template's text; the loading window is a plain window, the others views.
    EXPECT_FALSE(read->m_Txt_quit.Get()->text().empty());
    EXPECT_EQ(dynamic_cast<Framework::UI::UIViewWindowBase*>(static_cast<UIWindowBase*>(loading)), nullptr);
    EXPECT_TRUE(read->isViewWindow);
    EXPECT_TRUE(play->isViewWindow);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// ---- Quit toasts ----

TEST_F(ShellSmallWindowsTest, ALeftAloneToastClosesAfterTwoSecondsOfRealTimeWhileTheGameClockIsPaused)
{
    ASSERT_TRUE(BootWithWindows());
    Engine::Time::SetTimeScale(0);
    for (const char* name : {"ReadQuitWindow", "ReadyQuitWindow"}) {
        SCOPED_TRACE(name);
        UIWindowBase* toast = UIManager::OpenUIWindow(name);
        ASSERT_NE(toast, nullptr);
        RealSeconds(1.875f);
        EXPECT_EQ(UIManager::GetUI(name), toast) << "closed before its two seconds";
        RealSeconds(0.25f);
        EXPECT_EQ(UIManager::GetUI(name), nullptr) << "still open after two seconds of real time";
        RealSeconds(0.5f);  // its exit animation
        EXPECT_FALSE(toast->sceneObject().activeSelf());
    }
    EXPECT_FALSE(Engine::Application::QuitRequested());
}

TEST_F(ShellSmallWindowsTest, ATapOnTheBackgroundOnlyClosesTheToast)
{
    ASSERT_TRUE(BootWithWindows());
    auto* toast = UIManager::OpenUIWindow<ReadQuitWindow>();
    ASSERT_NE(toast, nullptr);
    EXPECT_NE(toast->_timerId, 0);
    Step();
    Tap(toast->m_Btn_bg);
    EXPECT_EQ(UIManager::GetUI("ReadQuitWindow"), nullptr);
    EXPECT_EQ(toast->_timerId, 0);
    RealSeconds(3);
    EXPECT_FALSE(Engine::Application::QuitRequested());
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ShellSmallWindowsTest, EscapeWhileTheToastIsUpQuitsTheApplication)
{
    ASSERT_TRUE(BootWithWindows());
    auto* toast = UIManager::OpenUIWindow<ReadyQuitWindow>();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->Escape2CloseWindow());
    // The manager takes Escape again a moment after an open, well inside the toast's two seconds.
    int frames = 0;
    while (!UIManager::IsEscapeWork() && frames < 15) {
        Step();
        ++frames;
    }
    ASSERT_TRUE(UIManager::IsEscapeWork());
    ASSERT_EQ(UIManager::GetUI("ReadyQuitWindow"), toast);
    EXPECT_FALSE(Engine::Application::QuitRequested());
    Engine::Input::PressKey(Engine::KeyCode::Escape);
    Step();
    EXPECT_TRUE(Engine::Application::QuitRequested());
}

TEST_F(ShellSmallWindowsTest, AStaleTimerNeverClosesAReopenedToast)
{
    ASSERT_TRUE(BootWithWindows());
    auto* toast = UIManager::OpenUIWindow<ReadQuitWindow>();
    ASSERT_NE(toast, nullptr);
    const auto firstTimer = toast->_timerId;
    RealSeconds(1);
    Tap(toast->m_Btn_bg);
    RealSeconds(0.5f);  // the exit animation ends
    // Reopened 1.5 s after the first open: the first timer would have fired at 2 s.
    ASSERT_EQ(UIManager::OpenUIWindow<ReadQuitWindow>(), toast);
    EXPECT_NE(toast->_timerId, firstTimer);
    RealSeconds(1);
    EXPECT_EQ(UIManager::GetUI("ReadQuitWindow"), toast) << "closed by the first open's timer";
    RealSeconds(0.875f);
    EXPECT_EQ(UIManager::GetUI("ReadQuitWindow"), toast);
    RealSeconds(0.25f);
    EXPECT_EQ(UIManager::GetUI("ReadQuitWindow"), nullptr) << "its own two seconds have passed";
}

// ---- Scene-loading window ----

TEST(SceneLoadingBarRule, TheBarClimbsAtItsSpeedUpToTheRealProgressAndSnapsWithinAHundredth)
{
    // Default speed 1, fixed steps of 0.02 s: 0.02 a step; 0.9 after 45 steps, and held there.
    float shown = 0;
    for (int step = 1; step <= 44; ++step) {
        shown = SceneLoadingWindow::NextBarValue(shown, 0.9f, 0.02f, 1);
        ASSERT_NEAR(shown, 0.02f * static_cast<float>(step), 1e-5f) << "step " << step;
    }
    shown = SceneLoadingWindow::NextBarValue(shown, 0.9f, 0.02f, 1);
    EXPECT_EQ(shown, 0.9f) << "step 45";
    for (int step = 0; step < 20; ++step) shown = SceneLoadingWindow::NextBarValue(shown, 0.9f, 0.02f, 1);
    EXPECT_EQ(shown, 0.9f) << "held at the real progress";

    struct Case {
        float shown, real, deltaTime, speed, expected;
    };
    const Case cases[] = {
        {0.995f, 1.0f, 0.02f, 1, 1.0f},   // the factor is clamped: one step to the end
        {0.5f, 0.515f, 0.02f, 1, 0.515f},  // never past the real progress
        {0.5f, 0.6f, 0.02f, 2, 0.51f},     // a slower speed, smaller steps
        {0.5f, 0.505f, 0.001f, 1, 0.505f}, // within a hundredth: snapped
        {0.7f, 0.4f, 0.02f, 1, 0.7f},      // the bar never goes down
        {0.3f, 0.3f, 0.02f, 1, 0.3f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SceneLoadingWindow::NextBarValue(c.shown, c.real, c.deltaTime, c.speed), c.expected)
            << c.shown << " towards " << c.real;
}

TEST_F(ShellSmallWindowsTest, TheLoadingWindowOpensItsTextsAndHoldsTheNextScene)
{
    ASSERT_TRUE(BootWithWindows());
    world().RegisterScene("Next", [](Engine::World& w) { w.CreateObject("NextRoot"); });
    const std::size_t before = AppBoot::Updater->OnFrameFixedUpdate.Count();
    // Opened by name, as the change-scene procedure opens it.
    auto* window = dynamic_cast<SceneLoadingWindow*>(UIManager::OpenUIWindow("SceneLoadingWindow"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->hasOpen);
    EXPECT_EQ(window->m_Txt_bottomLeft.Get()->text(), "加载ing...");
    EXPECT_EQ(window->m_Txt_tips.Get()->text(), AppBoot::Language->GetOneRandomTip());
    EXPECT_EQ(window->m_Slider_percentage.Get()->value(), 0.0f);
    EXPECT_EQ(AppBoot::Updater->OnFrameFixedUpdate.Count(), before + 1);

    int loaded = 0;
    AppBoot::Scene->LoadBuildInScene("Next", [&](const std::string&, bool success) { loaded += success ? 1 : 100; });
    auto operation = AppBoot::Scene->GetCurrentAsyncOperation();
    ASSERT_NE(operation, nullptr);
    AppBoot::Scene->StopAutoActiveScene();

    // Fixed steps of 0.02 s from the world's frames: the bar climbs and the scene waits for it.
    std::string lastText;
    int frames = 0;
    while (!window->LoadingFinishedThisOpen() && frames < 200) {
        Step(0.02f);
        ++frames;
        lastText = window->m_Txt_bottomRight.Get()->text();
        if (!window->LoadingFinishedThisOpen()) {
            EXPECT_FALSE(operation->allowSceneActivation()) << "let through at " << lastText;
            EXPECT_NE(lastText, "100%");
        }
    }
    ASSERT_TRUE(window->LoadingFinishedThisOpen()) << "the bar stalled at " << lastText;
    EXPECT_EQ(lastText, "100%");
    EXPECT_EQ(window->m_Slider_percentage.Get()->value(), 1.0f);
    EXPECT_TRUE(operation->allowSceneActivation()) << "let through in the step that showed 100%";
    EXPECT_GE(frames, 48);  // 0.02 a step: no jump to the held scene's 1.0
    StepFrames(4, 0.02f);
    EXPECT_EQ(loaded, 1);
    EXPECT_NE(world().Find("NextRoot"), nullptr);

    UIManager::CloseUIWindow(window, false);
    EXPECT_FALSE(window->hasOpen);
    EXPECT_EQ(AppBoot::Updater->OnFrameFixedUpdate.Count(), before);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ShellSmallWindowsTest, TheHeldSceneIsLetThroughOncePerOpen)
{
    ASSERT_TRUE(BootWithWindows());
    world().RegisterScene("Next", [](Engine::World& w) { w.CreateObject("NextRoot"); });
    auto* window = UIManager::OpenUIWindow<SceneLoadingWindow>();
    ASSERT_NE(window, nullptr);
    AppBoot::Scene->LoadBuildInScene("Next", nullptr);
    auto operation = AppBoot::Scene->GetCurrentAsyncOperation();
    ASSERT_NE(operation, nullptr);

    // The bar at 0.995 and the scene ready: 100% and the switch in the same step.
    window->m_Slider_percentage.Get()->SetValue(0.995f);
    window->StepProgress(1.0f, 0.02f);
    EXPECT_EQ(window->m_Slider_percentage.Get()->value(), 1.0f);
    EXPECT_EQ(window->m_Txt_bottomRight.Get()->text(), "100%");
    EXPECT_TRUE(operation->allowSceneActivation());

    // Later steps at 100% do not let anything through again.
    operation->SetAllowSceneActivation(false);
    window->StepProgress(1.0f, 0.02f);
    window->StepProgress(1.0f, 0.02f);
    EXPECT_FALSE(operation->allowSceneActivation());

    // A new open may let its scene through once more.
    UIManager::CloseUIWindow(window, false);
    ASSERT_EQ(UIManager::OpenUIWindow<SceneLoadingWindow>(), window);
    EXPECT_EQ(window->m_Slider_percentage.Get()->value(), 0.0f);
    window->m_Slider_percentage.Get()->SetValue(0.995f);
    window->StepProgress(1.0f, 0.02f);
    EXPECT_TRUE(operation->allowSceneActivation());
}

TEST_F(ShellSmallWindowsTest, WithoutABarTheSceneIsLetThroughWhenReadyAndAClosedWindowDoesNothing)
{
    ASSERT_TRUE(BootWithWindows());
    world().RegisterScene("Next", [](Engine::World& w) { w.CreateObject("NextRoot"); });
    auto* window = UIManager::OpenUIWindow<SceneLoadingWindow>();
    ASSERT_NE(window, nullptr);
    AppBoot::Scene->LoadBuildInScene("Next", nullptr);
    auto operation = AppBoot::Scene->GetCurrentAsyncOperation();
    ASSERT_NE(operation, nullptr);

    const auto bar = window->m_Slider_percentage;
    window->m_Slider_percentage = {};
    window->StepProgress(0.9f, 0.02f);
    EXPECT_FALSE(operation->allowSceneActivation());
    window->StepProgress(1.0f, 0.02f);
    EXPECT_TRUE(operation->allowSceneActivation());
    window->m_Slider_percentage = bar;

    // Closed, the fixed step leaves the bar alone.
    UIManager::CloseUIWindow(window, false);
    Framework::UpdateEventArgs args(0.02f, 0.02f);
    window->MyFixedStep(std::any(), args);
    EXPECT_EQ(bar.Get()->value(), 0.0f);
}

TEST_F(ShellSmallWindowsTest, TheBackgroundIsImgBgOrElseTheWindowsOwnImageAndEscapeIsNotTaken)
{
    ASSERT_TRUE(BootWithWindows());
    auto* window = UIManager::OpenUIWindow<SceneLoadingWindow>();
    ASSERT_NE(window, nullptr);
    auto bg = std::make_shared<Engine::Sprite>("bg", 4, 4);
    window->m_Img_bg.Get()->SetSprite(bg);
    EXPECT_EQ(window->GetBgImage(), bg);

    // A template without "Img_bg": the image on the window's own object serves.
    window->m_Img_bg = {};
    EXPECT_EQ(window->GetBgImage(), nullptr);
    auto own = std::make_shared<Engine::Sprite>("own", 4, 4);
    window->sceneObject().AddComponent<Engine::Image>()->SetSprite(own);
    EXPECT_EQ(window->GetBgImage(), own);

    EXPECT_FALSE(window->OnEscapeActive()) << "the loading window does not take Escape";
    EXPECT_EQ(UIManager::GetUI("SceneLoadingWindow"), window);
}

// ---- Player window ----

class FakeShellServices final : public ShellServices {
public:
    bool OpenUrlInternal(const std::string&, float, float, float, float) override { return false; }
    void CloseUrlInternal() override {}
    void TempHide() override {}
    void TempShow() override {}
    void OpenYinsi() override {}
    void OpenYonghu() override {}
    void SendGameRankUserRequest() override {}
    std::string GetOpenUid() const override { return openUid; }
    std::string GetNickName() const override { return nickName; }
    int IsOpenFullModule() const override { return 0; }
    bool IsLogin() const override { return !openUid.empty(); }

    std::string openUid;
    std::string nickName;
};

TEST(AppPlayWindowName, TheNickNameOrTheLastFourCharactersOfTheOpenUserId)
{
    const struct {
        const char* nick;
        const char* uid;
        const char* shown;
    } cases[] = {
        {"", "", "用户"},                                 // before the login
        {"小明", "oA1b2C3d4E5f6G7h8", "小明"},             // the nick name when known
        {"", "oA1b2C3d4E5f6G7h8", "用户G7h8"},             // the full id never
        {"", "ab", "用户ab"},                              // shorter than four
        {"", "编号一二三四五", "用户二三四五"},            // whole characters, never bytes
        {"", "x\xC3\xA9y\xE2\x82\xACz", "用户\xC3\xA9y\xE2\x82\xACz"},
    };
    for (const auto& c : cases) EXPECT_EQ(AppPlayWindow::DisplayName(c.nick, c.uid), c.shown) << c.uid;
}

TEST_F(ShellSmallWindowsTest, ShowUserInfoShowsTheNameAndTheAvatarThroughTheShellServices)
{
    ASSERT_TRUE(BootWithWindows());
    auto* play = UIManager::OpenUIWindow<AppPlayWindow>();
    ASSERT_NE(play, nullptr);
    Engine::SceneObject* avatar = ObjectOf(play->m_Img_avatar);
    Engine::SceneObject* name = ObjectOf(play->m_Txt_playerName);
    EXPECT_FALSE(avatar->activeSelf());
    EXPECT_FALSE(name->activeSelf());

    // No services installed: the bare prefix.
    play->ShowUserInfo();
    EXPECT_EQ(play->m_Txt_playerName.Get()->text(), "用户");
    EXPECT_TRUE(avatar->activeSelf());
    EXPECT_TRUE(name->activeSelf());

    FakeShellServices services;
    ShellServices::Install(&services);
    play->ShowUserInfo();
    EXPECT_EQ(play->m_Txt_playerName.Get()->text(), "用户") << "before the login";
    services.openUid = "oA1b2C3d4E5f6G7h8";
    play->ShowUserInfo();
    EXPECT_EQ(play->m_Txt_playerName.Get()->text(), "用户G7h8");
    services.nickName = "小明";
    play->ShowUserInfo();
    EXPECT_EQ(play->m_Txt_playerName.Get()->text(), "小明");

    play->SetUserName("Quill");
    EXPECT_EQ(play->m_Txt_playerName.Get()->text(), "Quill");
    auto sprite = std::make_shared<Engine::Sprite>("avatar", 4, 4);
    play->SetUserSprite(sprite);
    EXPECT_EQ(play->m_Img_avatar.Get()->sprite(), sprite);

    // The avatar's tap does nothing, and Escape is not taken.
    Tap(play->m_Btn_avatar);
    EXPECT_EQ(UIManager::GetUI("AppPlayWindow"), play);
    EXPECT_FALSE(play->OnEscapeActive());
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace Quillborne::App::Testing
