// The web view stand-in: its calls in order, the state they leave, the two events with
// removable handlers, and the count of live views.
#include "platform/sdk/webview/WebView.h"

#include "platform/engine/SceneObject.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using Engine::WebView;

class WebViewTest : public EngineTest {
protected:
    // Each call creates a new holder object, so two views in one test share neither object nor
    // component.
    WebView* MakeView() { return world().CreateObject("Holder")->AddComponent<WebView>(); }
};

TEST_F(WebViewTest, CallsAreKeptInOrderAndLeaveTheirState)
{
    WebView* view = MakeView();
    view->SetFrame(0, 225, 1080, 1695);
    // Two loads in a row: the state keeps only the second address but counts both.
    view->Load("https://h5.example/a.html");
    view->Load("https://h5.example/b.html");
    view->SetSpinnerText("加载中...");
    view->SetBouncesEnabled(false);
    view->SetZoomEnabled(false);
    view->SetShowVerticalScrollBar(false);
    view->SetShowHorizontalScrollBar(true);
    view->Show(true, WebView::Edge::None, 0.4f);
    view->Hide(false, WebView::Edge::Bottom, 0.25f);
    view->CleanCache();
    view->RemoveAllMessageReceived();

    // Calls are compared as text, including how values are written: booleans as words, the fade
    // flag as "fade" or "nofade", and 0.4f as "0.4". Every call appears, even where a later one
    // replaces its effect.
    EXPECT_EQ(view->Calls(), (std::vector<std::string>{
                                 "SetFrame(0,225,1080,1695)", "Load(https://h5.example/a.html)",
                                 "Load(https://h5.example/b.html)", "SetSpinnerText(加载中...)",
                                 "SetBouncesEnabled(false)", "SetZoomEnabled(false)", "SetShowVerticalScrollBar(false)",
                                 "SetShowHorizontalScrollBar(true)", "Show(fade,None,0.4)", "Hide(nofade,Bottom,0.25)",
                                 "CleanCache()", "RemoveAllMessageReceived()"}));
    const WebView::State state = view->CurrentState();
    EXPECT_EQ(state.frame, (Engine::Rect{0, 225, 1080, 1695}));
    EXPECT_EQ(state.url, "https://h5.example/b.html");
    EXPECT_EQ(view->Url(), state.url);
    EXPECT_EQ(state.loads, 2);
    EXPECT_EQ(state.spinnerText, "加载中...");
    EXPECT_FALSE(state.bounces);
    EXPECT_FALSE(state.zoom);
    EXPECT_FALSE(state.verticalScrollBar);
    EXPECT_TRUE(state.horizontalScrollBar);
    // Hide came after Show, so the last of the two decides.
    EXPECT_EQ(state.visibility, WebView::Visibility::Hidden);
    EXPECT_TRUE(state.cacheCleaned);
    EXPECT_FALSE(state.destroyRequested);
}

TEST_F(WebViewTest, DestroyTakesTheViewAtTheEndOfTheFrameAndCountsLiveViews)
{
    // The live count is static and may include views from elsewhere, so the test compares with the
    // starting value and not with zero.
    const int before = WebView::LiveCount();
    WebView* first = MakeView();
    WebView* second = MakeView();
    EXPECT_EQ(WebView::LiveCount(), before + 2);
    // The handle can still be asked once the view is gone. After the step the test uses only the
    // handle, not the raw pointer.
    const Engine::ObjectHandle<WebView> handle(first);
    first->Destroy();
    first->Destroy();  // once is enough
    // Destroy only marks the view: until the frame ends it stays alive and its state and calls can
    // be read. The repeated call adds no second entry to the record.
    EXPECT_TRUE(handle.IsAlive());
    EXPECT_TRUE(first->CurrentState().destroyRequested);
    EXPECT_EQ(first->Calls(), std::vector<std::string>{"Destroy()"});
    Step();
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(WebView::LiveCount(), before + 1);
    EXPECT_EQ(second->CurrentState().visibility, WebView::Visibility::Created);
}

TEST_F(WebViewTest, MessagesReachEveryHandlerUntilItsTokenRemovesIt)
{
    WebView* view = MakeView();
    std::vector<std::string> heard;
    const auto a = view->OnMessageReceived([&](WebView& from, const std::string& raw) {
        EXPECT_EQ(&from, view);
        heard.push_back("a:" + raw);
    });
    const auto b = view->OnMessageReceived([&](WebView&, const std::string& raw) { heard.push_back("b:" + raw); });
    // Token 0 means that nothing was registered, as with the null handler below, so a real handler
    // must get another value.
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(view->OnMessageReceived(nullptr), 0u);
    view->FireMessage("share");
    EXPECT_TRUE(view->RemoveMessageReceived(a));
    // A token works once; removing it again reports false and leaves the other handlers alone.
    EXPECT_FALSE(view->RemoveMessageReceived(a));
    view->FireMessage("nameok");
    view->RemoveAllMessageReceived();
    EXPECT_EQ(view->MessageReceivedCount(), 0u);
    view->FireMessage("lost");
    // "share" reaches both handlers in the order they were added, "nameok" only b once a is
    // removed, and "lost" nobody.
    EXPECT_EQ(heard, (std::vector<std::string>{"a:share", "b:share", "b:nameok"}));
}

TEST_F(WebViewTest, AHandlerMayRemoveItselfWhileTheMessageRuns)
{
    WebView* view = MakeView();
    int calls = 0;
    // Declared before the handler and captured by reference, because its value is known only when
    // registration returns. The handler reads it later, when a message fires.
    WebView::Token token = 0;
    token = view->OnMessageReceived([&](WebView& from, const std::string&) {
        ++calls;
        (void)from.RemoveMessageReceived(token);
    });
    view->FireMessage("x");
    view->FireMessage("x");
    EXPECT_EQ(calls, 1);
}

TEST_F(WebViewTest, TheCloseRequestAnswersWhatTheHandlersAnswer)
{
    WebView* view = MakeView();
    EXPECT_FALSE(view->FireCloseRequest()) << "with no handler the view stays";
    std::vector<int> asked;
    // A false answer does not end the request; the next handler is asked.
    const auto no = view->OnShouldClose([&](WebView&) {
        asked.push_back(1);
        return false;
    });
    EXPECT_FALSE(view->FireCloseRequest());
    (void)view->OnShouldClose([&](WebView&) {
        asked.push_back(2);
        return true;
    });
    (void)view->OnShouldClose([&](WebView&) {
        asked.push_back(3);
        return true;
    });
    EXPECT_TRUE(view->FireCloseRequest());
    // The first request asks only handler 1. The second asks 1, then 2, which answers true, so 3
    // is not reached.
    EXPECT_EQ(asked, (std::vector<int>{1, 1, 2})) << "the first true answer ends the request";
    EXPECT_TRUE(view->RemoveShouldClose(no));
    EXPECT_FALSE(view->RemoveShouldClose(no));
    // The stand-in closes nothing itself: its owner does on a true answer.
    EXPECT_FALSE(view->CurrentState().destroyRequested);
}

class WebViewThreads : public WebViewTest {};

TEST_F(WebViewThreads, WorkerThreadFiresReachTheHandlersOnThatThread)
{
    WebView* view = MakeView();
    // Plain variables are enough: only the worker writes them, and the main thread reads them
    // after the join, which orders the two.
    std::thread::id messageThread, closeThread;
    std::string raw;
    (void)view->OnMessageReceived([&](WebView&, const std::string& text) {
        messageThread = std::this_thread::get_id();
        raw = text;
    });
    (void)view->OnShouldClose([&](WebView&) {
        closeThread = std::this_thread::get_id();
        return true;
    });
    bool answer = false;
    std::thread worker([&] {
        view->FireMessage("quill://share");
        answer = view->FireCloseRequest();
    });
    // The main thread keeps calling the view meanwhile: the recorder is shared.
    for (int i = 0; i < 50; ++i) {
        view->SetSpinnerText("t" + std::to_string(i));
        (void)view->Calls();
    }
    // Taken before the join, because a joined thread object no longer holds the worker's id.
    const std::thread::id workerId = worker.get_id();
    worker.join();
    EXPECT_EQ(messageThread, workerId);
    EXPECT_EQ(closeThread, workerId);
    EXPECT_EQ(raw, "quill://share");
    EXPECT_TRUE(answer);
    // These are the 50 spinner calls from the main thread. Adding handlers and firing events leave
    // no entry in the record.
    EXPECT_EQ(view->Calls().size(), 50u);
}

}  // namespace
