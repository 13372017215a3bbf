// The web view's events fired from a thread of its own: the manager acts on them only once the
// frame updater has handed them to the main thread.
#include "online/web/H5Mgr.h"

#include "tests/online/OnlineFixture.h"
#include "tests/online/web/RankWindowProbe.h"

#include <string>
#include <thread>
#include <vector>

namespace Quillborne::Online::Testing {
namespace {

using App::H5Mgr;
using Engine::WebView;

class H5MgrThreads : public OnlineTest {};

TEST_F(H5MgrThreads, WorkerThreadMessagesAndCloseRequestsAreHandledOnTheMainThread)
{
    H5Mgr* manager = H5Mgr::Instance();
    ASSERT_NE(manager, nullptr);
    RankWindowProbe* window = OpenRankWindowProbe(world());
    manager->OnRankWindowOpened(nullptr, {});
    WebView* view = manager->CurrentView();
    ASSERT_NE(view, nullptr);

    bool answered = false;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) view->FireMessage(i == 1 ? "quill://nameok" : "share");
        answered = view->FireCloseRequest();
    });
    worker.join();
    EXPECT_TRUE(answered);
    // Nothing has acted yet: the work waits in the updater's queue.
    EXPECT_EQ(manager->CurrentView(), view);
    EXPECT_FALSE(view->CurrentState().destroyRequested);
    EXPECT_TRUE(window->heard.empty());

    StepFrames(4);
    EXPECT_EQ(window->heard, (std::vector<std::string>{"OnClickShare", "OnChangeName", "OnClickShare"}));
    EXPECT_EQ(manager->CurrentView(), nullptr);
    StepFrames(4);
    EXPECT_EQ(window->heard.size(), 3u);
    CloseRankWindowProbe(world(), window);
}

}  // namespace
}  // namespace Quillborne::Online::Testing
