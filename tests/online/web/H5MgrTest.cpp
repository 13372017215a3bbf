// The web page manager against the simulator: each page's frame and encoded address, the title
// windows, one view at a time, the refused addresses, hide and show without a reload, the
// ranking page's commands reaching the ranking window, and the view's close request.
#include "online/web/H5Mgr.h"

#include "app/window/XieyiWindow.h"
#include "online/net/HTTPNetMgr.h"
#include "platform/device/DeviceApps.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Graphic.h"
#include "services/files/AppConfig.h"
#include "tests/online/login/LoginFixture.h"
#include "tests/online/web/RankWindowProbe.h"
#include "tests/support/LogRecorder.h"
#include "ui/windows/UIManager.h"

#include <httplib.h>

#include <functional>
#include <string>
#include <vector>

namespace Quillborne::Online::Testing {
namespace {

using App::H5Mgr;
using Engine::WebView;
using Framework::UI::UIManager;

// The expected frames add up against this size: a legal page's 225 + 1775 = 2000 reaches the
// bottom edge, and the withdrawal page's 80 + 840 = 920 leaves the same 80 on the right as on the
// left.
constexpr int kWidth = 1000;
constexpr int kHeight = 2000;

// The eight steps of an open, after the frame and the address.
std::vector<std::string> OpenCalls(const std::string& frame, const std::string& address)
{
    // The tests compare the whole list, so a missing, extra or reordered call on the view fails
    // them. A new step in the manager's open has to be added here at its place in the order.
    return {"SetFrame(" + frame + ")",
            "Load(" + address + ")",
            "SetSpinnerText(加载中...)",
            "SetBouncesEnabled(false)",
            "SetZoomEnabled(false)",
            "SetShowVerticalScrollBar(false)",
            "SetShowHorizontalScrollBar(false)",
            "Show(fade,None,0.4)"};
}

// Matches a substring of a line, not the whole line; an empty list gives false.
bool Contains(const std::vector<std::string>& lines, const std::string& part)
{
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// Runs on the login fixture because the page addresses come from the simulator's base address and,
// once a test logs in, from the user's open id. Tests that don't call LogIn see the state before
// login.
class H5MgrTest : public LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        // A fatal assertion in the base SetUp leaves just that function, so without this check the
        // code below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        Engine::Screen::SetSize(kWidth, kHeight);
        // The list of opened addresses is static, so it is emptied before and after the test;
        // otherwise one test's browser calls would show up in the next.
        Engine::DeviceApps::Reset();
        manager = H5Mgr::Instance();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override
    {
        Engine::DeviceApps::Reset();
        LoginTest::TearDown();
    }

    // Asks the manager anew on each call. An open replaces the view, so a pointer kept from before
    // it names the old view, which is gone after the next frame.
    WebView* View() const { return manager->CurrentView(); }
    std::string Version() const
    {
        // Falls back to 0 when there is no configuration.
        const auto config = Framework::AppConfig::Instance();
        return std::to_string(config ? config->VersionCode() : 0);
    }
    // The ranking page open, as the ranking window's open completion opens it.
    WebView* OpenRankPage()
    {
        // Calls the completion directly, so no ranking window has to exist; tests that need one to
        // hear commands add a RankWindowProbe first.
        manager->OnRankWindowOpened(nullptr, {});
        return View();
    }
    // The title text of the open agreement title window, once it has opened from its bundle.
    std::string OpenTitle()
    {
        App::XieyiWindow* window = nullptr;
        // The window opens some frames after the request, so this waits up to 400 frames of zero
        // seconds for its title text to be alive. The lambda leaves the last window found in the
        // local pointer.
        EXPECT_TRUE(StepUntil(
            [&] {
                window = UIManager::GetUI<App::XieyiWindow>();
                return window != nullptr && window->m_Txt_title.IsAlive();
            },
            400, 0));
        return window != nullptr && window->m_Txt_title ? window->m_Txt_title->text() : std::string("<none>");
    }

    // Set in SetUp and not owned here.
    H5Mgr* manager = nullptr;
};

TEST_F(H5MgrTest, EachPageOpensWithItsFrameAndEncodedAddress)
{
    // An open user id that needs every kind of encoding.
    sim->SetReplyData("LoginVisitor", R"({"avatar":"","invite_info":{"invite_code":"C1","invite_link":""},)"
                                      R"("nick_name":"n","open_uid":"ou 1&x=y/é","phone_no":"","uid":7})");
    // The reply above must be in place before the login, since the login is what brings the open
    // user id in.
    LogIn();
    // The id is held raw; encoding happens when the address is built. If it were stored encoded,
    // the expected address below would be encoded twice.
    ASSERT_EQ(AppComponent::HTTPNetMgr::Instance()->GetOpenUid(), "ou 1&x=y/é");
    // By byte: the space becomes %20, & %26, = %3D, / %2F, and é its two UTF-8 bytes %C3%A9.
    // Letters and digits stay as they are.
    const std::string uid = "ou%201%26x%3Dy%2F%C3%A9";
    const std::string base = sim->BaseUrl();
    const std::string legal = "0,225,1000,1775";
    struct Case {
        std::function<void()> open;
        std::string path;
        std::string frame;
    };
    // Seven pages open through their own methods, and the ranking page through the window's
    // completion. The legal frame also serves the kefu and zhuxiao pages, which get no title
    // window.
    const Case cases[] = {
        {[&] { manager->OpenYinsi(); }, "/Tovu/yinsi.html", legal},
        {[&] { manager->OpenYonghu(); }, "/Tovu/yonghu.html", legal},
        {[&] { manager->OpenJiesuan(); }, "/Tovu/jiesuan.html", legal},
        {[&] { manager->OpenYunzhanghu(); }, "/Tovu/yunzhanghu.html", legal},
        {[&] { manager->OpenKefu(); }, "/Tovu/kefu.html", legal},
        {[&] { manager->OpenZhuxiao(); }, "/Tovu/zhuxiao.html", legal},
        {[&] { manager->OpenTixian(); }, "/Tovu/record.html?open_uid=" + uid + "&app_key=12345678", "80,260,840,1600"},
        {[&] { manager->OnRankWindowOpened(nullptr, {}); },
         "/Tovu/rank.html?open_uid=" + uid + "&app_key=12345678&env=prod&ver=" + Version() + "&language=cn",
         "67,330,866,1470"},
    };
    httplib::Client pages("127.0.0.1", sim->Port());
    for (const Case& c : cases) {
        c.open();
        WebView* view = View();
        ASSERT_NE(view, nullptr) << c.path;
        // An open makes a new view, so its call list starts empty and holds this open alone,
        // though the loop runs on one manager.
        EXPECT_EQ(view->Calls(), OpenCalls(c.frame, base + c.path)) << c.path;
        EXPECT_EQ(view->CurrentState().visibility, WebView::Visibility::Shown);
        // The simulator serves the page the address names.
        const auto reply = pages.Get(c.path);
        // The result is empty when the connection fails, so it is checked before its status is
        // read.
        ASSERT_TRUE(reply) << c.path;
        EXPECT_EQ(reply->status, 200) << c.path;
        EXPECT_NE(reply->body.find("<title>"), std::string::npos);
    }
}

TEST_F(H5MgrTest, LegalPagesOpenUnderTheTitleWindowWithTheirTitles)
{
    struct Case {
        std::function<void()> open;
        std::string title;
    };
    const Case cases[] = {
        {[&] { manager->OpenYinsi(); }, "隐私政策"},
        {[&] { manager->OpenYonghu(); }, "用户协议"},
        {[&] { manager->OpenJiesuan(); }, "结算协议"},
        {[&] { manager->OpenYunzhanghu(); }, "经济合作伙伴协议"},
    };
    for (const Case& c : cases) {
        c.open();
        // Waits for the window to load, so the title and the widgets checked next are present.
        EXPECT_EQ(OpenTitle(), c.title);
        App::XieyiWindow* window = UIManager::GetUI<App::XieyiWindow>();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->m_Btn_close.IsAlive());
        EXPECT_TRUE(window->m_Img_bg.IsAlive());
        // The page lies below the title bar.
        ASSERT_NE(View(), nullptr);
        EXPECT_EQ(View()->CurrentState().frame, (Engine::Rect{0, 225, 1000, 1775}));
        // Closed before the next page opens; otherwise the next lookup could find this window with
        // the old title. The two frames let the close finish.
        UIManager::CloseUIWindow(window, false);
        StepFrames(2);
    }
    // Opened without a title, the window shows none rather than the last one.
    (void)UIManager::OpenUIWindow<App::XieyiWindow>();
    // The loop's last title was a real one, so an empty text here shows that a title doesn't carry
    // over from one open to the next.
    EXPECT_EQ(OpenTitle(), "");
}

TEST_F(H5MgrTest, OtherPagesOpenNoTitleWindow)
{
    manager->OpenKefu();
    manager->OpenZhuxiao();
    manager->OpenTixian();
    (void)OpenRankPage();
    manager->OpenRank();
    // Frames pass first, so that a title window requested by one of the calls above would have
    // time to show itself.
    StepFrames(8, 0);
    EXPECT_EQ(UIManager::GetUI("XieyiWindow"), nullptr);
    EXPECT_FALSE(UIManager::GetUiIsOrTryOpen("XieyiWindow"));
    ASSERT_NE(View(), nullptr);
    // OpenRank ran after the ranking page was opened, and that page is still the one shown.
    EXPECT_NE(View()->Url().find("/Tovu/rank.html?"), std::string::npos) << "OpenRank opens nothing";
}

TEST_F(H5MgrTest, OpeningTwiceLeavesOneViewShowingTheSecondLoad)
{
    // Counted against the number alive beforehand, so the check further down measures what the two
    // opens add.
    const int before = WebView::LiveCount();
    manager->OpenYinsi();
    WebView* first = View();
    // The handle can be asked whether the view is alive after the frame has freed it, when the raw
    // pointer may no longer be used.
    const Engine::ObjectHandle<WebView> firstHandle(first);
    manager->OpenYinsi();
    WebView* second = View();
    ASSERT_NE(first, second);
    // Read before a frame passes: the replaced view is marked for destruction but still exists
    // until the frame ends.
    const std::vector<std::string> firstCalls = first->Calls();
    ASSERT_GE(firstCalls.size(), 3u);
    // The old view's listeners go first, then its cache, then the view itself. The size check
    // above keeps end() - 3 inside the list.
    EXPECT_EQ(std::vector<std::string>(firstCalls.end() - 3, firstCalls.end()),
              (std::vector<std::string>{"RemoveAllMessageReceived()", "CleanCache()", "Destroy()"}));
    Step();
    EXPECT_FALSE(firstHandle.IsAlive());
    EXPECT_EQ(WebView::LiveCount(), before + 1);
    EXPECT_EQ(manager->sceneObject().GetComponents<WebView>().size(), 1u);
    // One load shows that the second open used a fresh view instead of loading again into the
    // first.
    EXPECT_EQ(second->CurrentState().loads, 1);
    EXPECT_EQ(second->Url(), sim->BaseUrl() + "/Tovu/yinsi.html");
    EXPECT_EQ(&manager->sceneObject(), &second->sceneObject()) << "the view is on the manager's own object";
}

TEST_F(H5MgrTest, WithdrawalRecordsBeforeLoginSendAnEmptyOpenUidAndAnEncodedKey)
{
    // No login has run, so the open id is empty, yet its parameter stays in the address. The key's
    // & becomes %26 and its space %20; left raw, the & would end app_key after 12.
    UseServer(sim->BaseUrl(), {{"AppKey", "12&34 5"}});
    manager->OpenTixian();
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->Url(), sim->BaseUrl() + "/Tovu/record.html?open_uid=&app_key=12%2634%205");
}

TEST_F(H5MgrTest, AddressFormattingEncodesEachValue)
{
    // {0}, {1} and {2} take the two texts and the number in that order. The # must become %23, or
    // the rest of the address would count as a fragment.
    EXPECT_EQ(H5Mgr::FormatPageAddress("https://h", "/p?a={0}&b={1}&c={2}", "x y", "k#1", 42),
              "https://h/p?a=x%20y&b=k%231&c=42");
    EXPECT_EQ(H5Mgr::FormatPageAddress("https://h", "/p?a={0}&b={1}&c={2}", "", "", -1), "https://h/p?a=&b=&c=-1");
    // A path without placeholders ignores the values it is given, so the same function serves
    // pages that take no parameters.
    EXPECT_EQ(H5Mgr::FormatPageAddress("https://h", "/Tovu/kefu.html", "u&v", "1", 1), "https://h/Tovu/kefu.html");
    EXPECT_EQ(H5Mgr::FormatPageAddress("https://h", "/r?o={0}", "a=b&env=test", "1", 1), "https://h/r?o=a%3Db%26env%3Dtest")
        << "a value never adds a parameter of its own";
}

TEST_F(H5MgrTest, AddressesOffTheWebPageHostAreRefusedAndTheViewStays)
{
    manager->OpenKefu();
    WebView* shown = View();
    ASSERT_NE(shown, nullptr);
    // A copy, so it can be compared with the live list after the refusals to show that they made
    // no call on the view.
    const std::vector<std::string> calls = shown->Calls();
    // Picks port 2 when the simulator has port 1, and port 1 otherwise, so the address differs
    // from the page host in its port alone.
    const std::string otherPort = "http://127.0.0.1:" + std::to_string(sim->Port() == 1 ? 2 : 1);
    // The cases vary host, scheme and port one by one. In the @ case the text before the sign is
    // user information and the real host follows it, so comparing the start of the address would
    // not be enough.
    const std::string refused[] = {
        "http://h5.quillborne.example/Tovu/yinsi.html",
        "https://evil.example/Tovu/yinsi.html",
        "https://127.0.0.1:" + std::to_string(sim->Port()) + "/Tovu/yinsi.html",
        otherPort + "/Tovu/yinsi.html",
        sim->BaseUrl() + "@evil.example/x",
        "javascript:alert(document.cookie)",
        "file:///etc/passwd",
        "",
    };
    // Starts after the first page is open, so the error count below covers the refusals alone.
    Quillborne::Testing::LogRecorder log;
    for (const std::string& address : refused) {
        EXPECT_FALSE(manager->OpenUrlInternal(address, 0, 0, 10, 10)) << address;
        EXPECT_EQ(View(), shown) << address;
    }
    EXPECT_EQ(shown->Calls(), calls);
    const auto errors = log.Errors();
    // One error line per refused address, the empty address included.
    EXPECT_EQ(errors.size(), std::size(refused));
    EXPECT_FALSE(Contains(errors, "evil.example")) << "the refused address stays out of the log";
    // An address on the page host is still accepted after the refusals, and it replaces the view.
    EXPECT_TRUE(manager->OpenUrlInternal(sim->BaseUrl() + "/Tovu/download.html", 0, 0, kWidth, kHeight));
    EXPECT_NE(View(), shown);
}

TEST_F(H5MgrTest, OnAnHttpsHostPlainHttpIsRefused)
{
    UseServer(sim->BaseUrl(), {{"WebPageHost", "https://h5.quillborne.example"}});
    // Host and path match the accepted address below; the scheme alone makes the difference.
    EXPECT_FALSE(manager->OpenUrlInternal("http://h5.quillborne.example/Tovu/yinsi.html", 0, 0, 1, 1));
    EXPECT_EQ(View(), nullptr);
    EXPECT_TRUE(manager->OpenUrlInternal("https://h5.quillborne.example/Tovu/yinsi.html", 0, 0, 1, 1));
    manager->OpenYonghu();
    ASSERT_NE(View(), nullptr);
    // The page methods build on the same WebPageHost setting that the check uses, so a change of
    // host moves both together.
    EXPECT_EQ(View()->Url(), "https://h5.quillborne.example/Tovu/yonghu.html");
}

TEST_F(H5MgrTest, CloseThenTempShowShowsTheSamePageWithoutReloading)
{
    // With no view every hide, show and destroy does nothing.
    manager->CloseUrlInternal();
    manager->TempHide();
    manager->TempShow();
    manager->DestroyUrlInternal();
    EXPECT_EQ(View(), nullptr);

    manager->OpenKefu();
    WebView* view = View();
    ASSERT_NE(view, nullptr);
    manager->CloseUrlInternal();
    // Closing hides the view and keeps it, which is what lets TempShow bring back the loaded page.
    EXPECT_EQ(view->CurrentState().visibility, WebView::Visibility::Hidden);
    manager->TempShow();
    manager->TempHide();
    manager->TempShow();
    EXPECT_EQ(View(), view);
    const WebView::State state = view->CurrentState();
    EXPECT_EQ(state.visibility, WebView::Visibility::Shown);
    // Still the load from the open, after two hides and two shows.
    EXPECT_EQ(state.loads, 1);
    const std::vector<std::string> calls = view->Calls();
    // The first Hide comes from CloseUrlInternal and the other three from the Temp calls, so both
    // ways of hiding use the same fade.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
              (std::vector<std::string>{"Hide(fade,None,0.4)", "Show(fade,None,0.4)", "Hide(fade,None,0.4)",
                                        "Show(fade,None,0.4)"}));
    manager->DestroyUrlInternal();
    EXPECT_EQ(View(), nullptr);
    // The manager forgets the view at once, but the object lives to the end of the frame, so its
    // last call can still be read.
    EXPECT_EQ(view->Calls().back(), "Destroy()");
}

TEST_F(H5MgrTest, TheRankingPageShareReachesTheLiveRankWindowOnceAfterATenthOfASecond)
{
    RankWindowProbe* window = OpenRankWindowProbe(world());
    WebView* view = OpenRankPage();
    ASSERT_NE(view, nullptr);
    view->FireMessage("share");
    EXPECT_TRUE(window->heard.empty()) << "never inside the message";
    // 0.0625 is exact in binary, so the timing has no rounding: one step is below the 0.1 s delay
    // and two make 0.125, past it.
    Step(0.0625f);
    EXPECT_TRUE(window->heard.empty()) << "not before 0.1 s";
    Step(0.0625f);
    EXPECT_EQ(window->heard, std::vector<std::string>{"OnClickShare"});
    // More frames show that the delayed call runs once and doesn't repeat.
    StepFrames(8);
    EXPECT_EQ(window->heard, std::vector<std::string>{"OnClickShare"});
    CloseRankWindowProbe(world(), window);
}

TEST_F(H5MgrTest, OnlyTheExactCommandsReachTheRankWindow)
{
    RankWindowProbe* window = OpenRankWindowProbe(world());
    WebView* view = OpenRankPage();
    ASSERT_NE(view, nullptr);
    struct Case {
        std::string raw;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"share", {"OnClickShare"}},
        {"nameok", {"OnChangeName"}},
        {"quill://share", {"OnClickShare"}},
        {"quill://nameok?name=abc", {"OnChangeName"}},
        {"app://share/x#y", {"OnClickShare"}},
        {"share nameok", {}},
        {"sharenameok", {}},
        {"xshare", {}},
        {"SHARE", {}},
        {"quill://shares", {}},
        {"quill://x/share", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // Cleared per case, so what one command left can't pass for the next one's.
        window->heard.clear();
        view->FireMessage(c.raw);
        // Two default frames are longer than the delay, as the accepted cases show, so an empty
        // list means ignored, not still waiting.
        StepFrames(2);
        EXPECT_EQ(window->heard, c.heard) << c.raw;
        EXPECT_EQ(H5Mgr::Instance()->CurrentView(), view);
    }
    CloseRankWindowProbe(world(), window);
}

TEST_F(H5MgrTest, ARankWindowGoneBeforeTheTenthOfASecondHearsNothing)
{
    RankWindowProbe* window = OpenRankWindowProbe(world());
    const Engine::ObjectHandle<RankWindowProbe> handle(window);
    WebView* view = OpenRankPage();
    ASSERT_NE(view, nullptr);
    Quillborne::Testing::LogRecorder log;
    view->FireMessage("nameok");
    // The window is open when the message comes and closed while the delayed call waits. That
    // order tests the second look at the window, not the first.
    CloseRankWindowProbe(world(), window);
    Step(0.0625f);
    // The probe's object goes at the end of the frame, so one short frame removes it while the 0.1
    // s is still running.
    ASSERT_FALSE(handle.IsAlive());
    StepFrames(4);
    EXPECT_TRUE(log.Contains("H5Mgr: RankWindow closed before OnChangeName reached it"));
}

TEST_F(H5MgrTest, WithoutARankWindowTheCommandIsLoggedAndIgnored)
{
    WebView* view = OpenRankPage();
    ASSERT_NE(view, nullptr);
    Quillborne::Testing::LogRecorder log;
    view->FireMessage("share");
    StepFrames(4);
    // This text differs from the one for a window closed during the delay, so the log tells which
    // of the two happened.
    EXPECT_TRUE(log.Contains("H5Mgr: no RankWindow is open; OnClickShare is not called"));
    EXPECT_EQ(View(), view);
}

TEST_F(H5MgrTest, MessagesWhileTheViewShowsAnotherPageAreIgnored)
{
    RankWindowProbe* window = OpenRankWindowProbe(world());
    WebView* view = OpenRankPage();
    ASSERT_NE(view, nullptr);
    // The page navigates away: to another page of the host, another host, a look-alike path.
    const std::string away[] = {
        sim->BaseUrl() + "/Tovu/kefu.html",
        "https://evil.example/Tovu/rank.html?open_uid=x",
        sim->BaseUrl() + "/Tovu/rank.html.evil",
        sim->BaseUrl() + "/x/Tovu/rank.html",
    };
    for (const std::string& address : away) {
        view->Load(address);
        view->FireMessage("share");
        view->FireMessage("nameok");
        StepFrames(2);
        EXPECT_TRUE(window->heard.empty()) << address;
    }
    // Back on the ranking page it acts again.
    view->Load(sim->BaseUrl() + "/Tovu/rank.html?open_uid=&app_key=1");
    // Shows that the silence came from the address: the same view and listener work again once the
    // ranking path is back, even with other parameters.
    view->FireMessage("share");
    StepFrames(2);
    EXPECT_EQ(window->heard, std::vector<std::string>{"OnClickShare"});

    // Another page's view hears nobody, and RankScheme refuses a view that is not the manager's.
    window->heard.clear();
    manager->OpenKefu();
    // The open replaced the ranking view. The message below goes through the event, which has no
    // listener here; the direct call skips the event and must still do nothing.
    WebView* kefu = View();
    kefu->FireMessage("share");
    manager->RankScheme(*kefu, "share");
    EXPECT_EQ(kefu->MessageReceivedCount(), 0u);
    StepFrames(2);
    EXPECT_TRUE(window->heard.empty());
    CloseRankWindowProbe(world(), window);
}

TEST_F(H5MgrTest, TheCloseRequestAnswersTrueAndDestroysTheViewOnTheNextFrame)
{
    WebView* view = OpenRankPage();
    ASSERT_NE(view, nullptr);
    // Taken before the request because the view is freed by the frame that follows.
    const Engine::ObjectHandle<WebView> handle(view);
    EXPECT_TRUE(view->FireCloseRequest());
    EXPECT_EQ(View(), view) << "never inside its own event";
    EXPECT_FALSE(view->CurrentState().destroyRequested);
    // The listener is still attached, so the request has changed nothing on the view yet.
    EXPECT_EQ(view->MessageReceivedCount(), 1u);
    // The frame after the request forgets the view and destroys it at its end.
    Step();
    EXPECT_EQ(View(), nullptr);
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(WebView::LiveCount(), 0);

    // A close request of a view already replaced leaves the new one alone.
    manager->OpenKefu();
    WebView* old = View();
    // The request waits for the next frame, and the open below replaces its view first. The
    // waiting work must notice that its view is no longer current, or it would destroy the new
    // page.
    EXPECT_TRUE(old->FireCloseRequest());
    manager->OpenZhuxiao();
    WebView* current = View();
    StepFrames(2);
    EXPECT_EQ(View(), current);
    EXPECT_FALSE(current->CurrentState().destroyRequested);
}

TEST_F(H5MgrTest, PageMessagesAreLoggedAtInfoCappedAndEscaped)
{
    WebView* view = OpenRankPage();
    ASSERT_NE(view, nullptr);
    Quillborne::Testing::LogRecorder log;
    // The message holds 4 bytes before the z's, and 4 + 252 = 256, so the cap counts raw bytes
    // before escaping; the escapes make the logged text longer than that.
    view->FireMessage("a\nb\x01" + std::string(400, 'z'));
    const auto infos = log.Texts(Framework::LogLevel::Info);
    ASSERT_FALSE(infos.empty());
    const std::string expected = "H5Mgr: page message a\\nb\\x01" + std::string(252, 'z') + "...";
    EXPECT_EQ(infos.front(), expected);
    EXPECT_TRUE(log.Errors().empty());

    struct Case {
        std::string raw, logged;
    };
    // 256 bytes pass whole and 257 are cut. With 255 x's and the two-byte é, a cut at 256 would
    // fall inside the é, so it moves back to 255. The length given with the NUL case keeps the
    // string from ending at its first byte.
    const Case cases[] = {
        {"share", "share"},
        {"a\r\n\tb\\", "a\\r\\n\\tb\\\\"},
        {std::string("\0\x1f\x7f", 3), "\\x00\\x1f\\x7f"},
        {std::string(256, 'x'), std::string(256, 'x')},
        {std::string(257, 'x'), std::string(256, 'x') + "..."},
        // A cut never splits a UTF-8 sequence.
        {std::string(255, 'x') + "é", std::string(255, 'x') + "..."},
        {"名字好", "名字好"},
    };
    for (const Case& c : cases) EXPECT_EQ(H5Mgr::LoggableMessage(c.raw), c.logged);
}

TEST_F(H5MgrTest, ExternalPagesGoToTheBrowserOnlyOverHttps)
{
    EXPECT_TRUE(manager->OpenUrlExternal("https://store.quillborne.example/app?id=1"));
    // The same host as the accepted address, refused for its scheme alone.
    EXPECT_FALSE(manager->OpenUrlExternal("http://store.quillborne.example/app"));
    EXPECT_FALSE(manager->OpenUrlExternal("javascript:alert(1)"));
    EXPECT_FALSE(manager->OpenUrlExternal("intent://scan/#Intent;end"));
    // One entry, so a refused address never reached the device, and the accepted one arrived with
    // its query unchanged.
    EXPECT_EQ(Engine::DeviceApps::OpenedUrls(), std::vector<std::string>{"https://store.quillborne.example/app?id=1"});
    EXPECT_EQ(View(), nullptr);
}

TEST_F(H5MgrTest, TheManagerLivesAtItsHolderPath)
{
    EXPECT_EQ(manager->sceneObject().name(), "XieyiMgr");
    ASSERT_NE(manager->sceneObject().Parent(), nullptr);
    EXPECT_EQ(manager->sceneObject().Parent()->name(), "[QUILL BORNE]");
    // The static base address follows the server that the fixture has set.
    EXPECT_EQ(H5Mgr::BaseUrl(), sim->BaseUrl());
}

}  // namespace
}  // namespace Quillborne::Online::Testing
