// The shell windows over the real online services: the web page manager with the web view
// stand-in and the game-server client against the simulator. The services are there because
// the layer is linked; the title windows hide the page once per close; the download page opens
// full-screen; a ranking window built on the web title window takes the ranking page's
// forwards; the share hides and brings back the view.
#include "online/shell/OnlineShellServices.h"

#include "app/window/MainWindow.h"
#include "app/window/UserPrivacyAgreeWindow.h"
#include "app/window/WebBroserWindow.h"
#include "app/window/XieyiWindow.h"
#include "online/net/HTTPNetMgr.h"
#include "online/state/NetData.h"
#include "online/web/H5Mgr.h"
#include "platform/device/ShareSheet.h"
#include "platform/engine/Screen.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/Widgets.h"
#include "kernel/singleton/SingletonHolder.h"
#include "tests/online/login/LoginFixture.h"
#include "tests/support/LogRecorder.h"
#include "ui/windows/UIManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Quillborne::Online::Testing {
namespace {

using App::H5Mgr;
using App::ShellServices;
using Engine::WebView;
using Framework::UI::UIManager;

// The screen size that SetUp applies. The download test repeats it as the literal call
// SetFrame(0,0,1000,2000), so the two have to change together.
constexpr int kWidth = 1000;
constexpr int kHeight = 2000;
// Spelled exactly as the view records its calls. The tests compare whole strings, so any change to
// an argument of the hide or the show fails them.
constexpr const char* kHideCall = "Hide(fade,None,0.4)";
constexpr const char* kShowCall = "Show(fade,None,0.4)";

// Calls the button's handler directly with default event data. The ASSERT ends only this helper:
// after a null button the calling test goes on with its next line.
void Click(const Engine::ObjectHandle<Engine::Button>& button)
{
    ASSERT_NE(button.Get(), nullptr);
    button->OnPointerClick(Engine::PointerEventData{});
}

int CountOf(const std::vector<std::string>& calls, const std::string& call)
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// Adds the page manager and a clean share sheet to the login fixture. The windows are opened
// through UIManager and the page is then read back through the manager, so both ends of a click
// can be checked.
class OnlineShellServicesTest : public LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before anything is built on the base.
        if (HasFatalFailure()) return;
        Engine::Screen::SetSize(kWidth, kHeight);
        // The share sheet's settings are static and outlive a test, for example the held answers
        // of the share test. They are reset both before and after each test.
        Engine::ShareSheet::Reset();
        pages = H5Mgr::Instance();
        ASSERT_NE(pages, nullptr);
    }
    void TearDown() override
    {
        Engine::ShareSheet::Reset();
        // The first test expects the shared services to be the current ones, so they are put in
        // place again for whichever test runs next.
        OnlineShellServices::InstallShared();
        LoginTest::TearDown();
    }

    // Asks the manager anew on each call, because the current view can change between two openings
    // and is null once the page has been destroyed.
    WebView* View() const { return pages->CurrentView(); }

    // The window of the type once it has opened from the built bundle and bound its children.
    template <class T>
    T* WhenOpen()
    {
        T* window = nullptr;
        // Waits up to 400 frames of 0.0625 s, which is 25 seconds of game time. Running out
        // records a failure but does not stop the test, so callers still check the pointer.
        EXPECT_TRUE(StepUntil(
            [&] {
                window = UIManager::GetUI<T>();
                // Being found is not enough: the window is listed before it is open, and the tests
                // click its bound children straight away.
                return window != nullptr && window->windowStatus == Framework::UI::UIWindowBase::WindowStatus::Open;
            },
            400, 0.0625f));
        return window;
    }
    // A window named "RankWindow" made of the web title window's template, as the hot-update
    // code opens its ranking window.
    App::WebBroserWindow* OpenRankWindow()
    {
        const auto source = std::filesystem::path(QUILL_SAMPLE_RESOURCES) / ".." / "bundles" / "sources" / "templates" /
                            "WebBroserWindow.vorplat";
        std::ifstream in(source);
        // Parsing runs with exceptions off, so a missing or broken template shows up as a
        // discarded value in the next check.
        nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
        EXPECT_FALSE(json.is_discarded());
        // The name inside the template and the name given to FromJson are kept the same, since the
        // window is opened and looked up by it below.
        json["name"] = H5Mgr::RankWindowName;
        std::string error;
        auto made = Engine::SceneObjectTemplate::FromJson(H5Mgr::RankWindowName, json.dump(), error);
        EXPECT_NE(made, nullptr) << error;
        // An ASSERT cannot be used in a function that returns a value, so the null case leaves by
        // hand and the caller's ASSERT stops the test.
        if (made == nullptr) return nullptr;
        UIManager::RegisterUITemplate(made);
        (void)UIManager::OpenUIWindow(H5Mgr::RankWindowName);
        StepFrames(8, 0.0625f);
        // The lookup by name gives the base window type. The cast yields null if the window was
        // not built as the web title window.
        return dynamic_cast<App::WebBroserWindow*>(UIManager::GetUI(H5Mgr::RankWindowName));
    }

    H5Mgr* pages = nullptr;
};

TEST_F(OnlineShellServicesTest, LinkingTheLayerInstallsTheServicesAndTheyReadTheOnlineState)
{
    ASSERT_EQ(ShellServices::Current(), &OnlineShellServices::Shared());
    // The same services object is asked before and after the login, which shows that it reads the
    // online state at each call and keeps no copy.
    ShellServices& services = *ShellServices::Current();
    EXPECT_FALSE(services.IsLogin());
    EXPECT_EQ(services.GetOpenUid(), "");
    EXPECT_EQ(services.GetNickName(), "");

    sim->SetReplyData("LoginVisitor", R"({"avatar":"","invite_info":{"invite_code":"C1","invite_link":""},)"
                                      R"("nick_name":"小羽","open_uid":"ou-42","phone_no":"","uid":7})");
    LogIn();
    EXPECT_TRUE(services.IsLogin());
    EXPECT_EQ(services.GetOpenUid(), "ou-42");
    EXPECT_EQ(services.GetNickName(), "小羽");
    // Compared with the state itself and not with a number, so the check holds for whatever value
    // the login left there.
    EXPECT_EQ(services.IsOpenFullModule(), App::NetData::Instance().IsOpenFullModule());
}

TEST_F(OnlineShellServicesTest, TheConsentWindowsAgreementOpensThePageUnderItsTitleAndOneCloseHidesItOnce)
{
    // std::any keeps the exact type it is given, so the empty action is passed as a typed variable
    // and not as a bare nullptr.
    App::UserPrivacyAgreeWindow::AgreeAction none;
    (void)UIManager::OpenUIWindow<App::UserPrivacyAgreeWindow>(nullptr, {std::any(none)});
    auto* consent = WhenOpen<App::UserPrivacyAgreeWindow>();
    ASSERT_NE(consent, nullptr);
    Click(consent->m_Btn_privacyXieyi);
    auto* xieyi = WhenOpen<App::XieyiWindow>();
    ASSERT_NE(xieyi, nullptr);
    EXPECT_EQ(xieyi->m_Txt_title->text(), "隐私政策");
    WebView* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CurrentState().visibility, WebView::Visibility::Shown);

    // Closed, then opened again with the other agreement, then one click.
    Click(xieyi->m_Btn_close);
    StepFrames(8, 0.0625f);
    ASSERT_EQ(UIManager::GetUI<App::XieyiWindow>(), nullptr);
    EXPECT_EQ(view->CurrentState().visibility, WebView::Visibility::Hidden);
    Click(consent->m_Btn_userXieyi);
    // The same pointer comes back, so closing keeps the window object. That is why the null lookup
    // above means closed, not destroyed.
    EXPECT_EQ(WhenOpen<App::XieyiWindow>(), xieyi) << "reused";
    EXPECT_EQ(xieyi->m_Txt_title->text(), "用户协议");
    // The first close hid a page too. The count of one below therefore needs the view of this
    // second opening, with a call list of its own.
    view = View();
    ASSERT_NE(view, nullptr);
    Click(xieyi->m_Btn_close);
    // No frame is stepped between the two clicks, so the second one meets a window that is already
    // closing. If it hid the page again, the count below would be 2.
    Click(xieyi->m_Btn_close);
    StepFrames(8, 0.0625f);
    EXPECT_EQ(UIManager::GetUI<App::XieyiWindow>(), nullptr);
    EXPECT_EQ(CountOf(view->Calls(), kHideCall), 1) << "one hide for one close";
    EXPECT_EQ(view->CurrentState().visibility, WebView::Visibility::Hidden);
    EXPECT_EQ(View(), view) << "hidden, not destroyed";
}

TEST_F(OnlineShellServicesTest, TheDownloadButtonOpensTheBuildsPageFullScreen)
{
    const std::string page = "https://h5.quillborne.example/Tovu/download.html";
    UseServer(sim->BaseUrl(), {{"WebPageHost", "https://h5.quillborne.example"}, {"DownloadPageUrl", page}});
    (void)UIManager::OpenUIWindow<App::MainWindow>();
    auto* main = WhenOpen<App::MainWindow>();
    ASSERT_NE(main, nullptr);
    Click(main->m_Btn_Download);
    WebView* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Url(), page);
    const std::vector<std::string> calls = view->Calls();
    ASSERT_FALSE(calls.empty());
    // The frame has to be the first call on the view, before the page is loaded or shown.
    EXPECT_EQ(calls.front(), "SetFrame(0,0,1000,2000)");

    // The tests' own loopback host is plain http: the download page is refused there.
    pages->DestroyUrlInternal();
    UseServer(sim->BaseUrl());
    Click(main->m_Btn_Download);
    EXPECT_EQ(View(), nullptr);
}

TEST_F(OnlineShellServicesTest, ARankWindowOnTheWebTitleWindowSendsTheRankRequestBeforeLoginWithAnEmptyOpenUid)
{
    App::WebBroserWindow* rank = OpenRankWindow();
    ASSERT_NE(rank, nullptr);
    // OpenRankWindow only opens the window; the manager is told about it here by hand, which is
    // what creates the view.
    pages->OnRankWindowOpened(rank, {});
    WebView* view = View();
    ASSERT_NE(view, nullptr);
    view->FireMessage("nameok");
    StepFrames(4, 0.0625f);
    ASSERT_TRUE(StepUntil([&] { return Requests("GameRankUser") == 1; }, 200));
    const Sim::JournalEntry entry = Entries("GameRankUser").front();
    // Checked before the value, because at() throws on a missing key and because a parameter that
    // is sent empty differs from one that is left out.
    ASSERT_TRUE(entry.params.contains("open_uid"));
    EXPECT_EQ(entry.params.at("open_uid"), "");
    ASSERT_TRUE(StepUntilIdle());
    // Counted again once everything is idle, so a second request sent late would be noticed.
    EXPECT_EQ(Requests("GameRankUser"), 1);
}

TEST_F(OnlineShellServicesTest, TheRankingPagesShareHidesTheViewAndBringsItBackWhateverTheAnswer)
{
    App::WebBroserWindow* rank = OpenRankWindow();
    ASSERT_NE(rank, nullptr);
    pages->OnRankWindowOpened(rank, {});
    WebView* view = View();
    ASSERT_NE(view, nullptr);
    // Held answers keep the share pending until AnswerPending is called, so the hidden state in
    // between can be checked.
    Engine::ShareSheet::SetHoldAnswers(true);
    for (const Engine::ShareResult result : {Engine::ShareResult::NotShared, Engine::ShareResult::Shared}) {
        Engine::ShareSheet::SetAnswer(result, "");
        view->FireMessage("quill://share");
        StepFrames(4, 0.0625f);
        ASSERT_EQ(Engine::ShareSheet::PendingCount(), 1u);
        EXPECT_EQ(view->CurrentState().visibility, WebView::Visibility::Hidden);
        EXPECT_TRUE(rank->m_Go_ShareBG2->activeSelf());
        ASSERT_EQ(Engine::ShareSheet::AnswerPending(), 1u);
        // No frame is stepped after the answer: the view has to be back by the time AnswerPending
        // returns.
        EXPECT_EQ(view->CurrentState().visibility, WebView::Visibility::Shown);
        EXPECT_FALSE(rank->m_Go_ShareBG2->activeSelf());
        EXPECT_EQ(view->Calls().back(), kShowCall);
    }
}

TEST_F(OnlineShellServicesTest, WithTheWebPageManagerGoneForTheQuitEachPageCallIsLoggedAndDoesNothing)
{
    // The pages pointer must not be used after this. The step lets the destruction take effect
    // before Existing is asked.
    world().Destroy(&pages->sceneObject());
    Step(0.0625f);
    ASSERT_EQ(H5Mgr::Existing(), nullptr);
    // Quitting: the manager is not made again.
    Framework::SingletonHolder::SetIsApplicationQuit(true);
    Quillborne::Testing::LogRecorder log;
    ShellServices& services = OnlineShellServices::Shared();
    EXPECT_FALSE(services.OpenUrlInternal("https://h5.quillborne.example/Tovu/download.html", 0, 0, 1, 1));
    services.CloseUrlInternal();
    services.TempHide();
    services.TempShow();
    services.OpenYinsi();
    services.OpenYonghu();
    // The flag is process-wide, so it is cleared before the checks. The ASSERT above stands before
    // it is set and the calls between use only EXPECT, so no failed check can leave it on.
    Framework::SingletonHolder::SetIsApplicationQuit(false);
    int warned = 0;
    for (const std::string& line : log.Texts(Framework::LogLevel::Warning))
        warned += line.find("OnlineShellServices: H5Mgr is not there") != std::string::npos ? 1 : 0;
    // One warning for each of the six calls above, from OpenUrlInternal to OpenYonghu.
    EXPECT_EQ(warned, 6);
    EXPECT_EQ(H5Mgr::Existing(), nullptr);
}

}  // namespace
}  // namespace Quillborne::Online::Testing
