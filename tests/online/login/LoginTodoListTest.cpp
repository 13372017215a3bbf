// The login to-do list: actions wait for the next successful login and run at its end in the
// order they came, one taken off the list at a time (an action appended meanwhile runs in the
// same pass); a throwing action is logged and dropped and the rest still run; once logged in, a
// new action runs on the next main-thread pass instead of waiting; appends may come from any
// thread.
#include "online/state/NetData.h"
#include "tests/online/login/LoginFixture.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Quillborne::Online::Testing {
namespace {

using Sim::Fault;
using Sim::FaultKind;

class LoginTodoListTest : public LoginTest {
protected:
    std::size_t Waiting()
    {
        std::lock_guard lock(Client().LoginActionsTodoListLock);
        return Client().LoginActionsTodoList.size();
    }
};

TEST_F(LoginTodoListTest, ANullActionIsIgnored)
{
    Client().ExecuteLoginTodoAction(nullptr);
    EXPECT_EQ(Waiting(), 0u);
    LogIn();
    Client().ExecuteLoginTodoAction(nullptr);
    StepFrames(2);
    EXPECT_EQ(Waiting(), 0u);
}

TEST_F(LoginTodoListTest, ActionsWaitForTheLoginAndRunInOrderWithAppendedOnesAndWithoutTheOneThatThrew)
{
    Quillborne::Testing::LogRecorder log;
    std::vector<std::string> heard;
    Client().ExecuteLoginTodoAction([&] { heard.push_back("a"); });
    Client().ExecuteLoginTodoAction([&] {
        heard.push_back("b");
        throw std::runtime_error("b broke");
    });
    Client().ExecuteLoginTodoAction([&] {
        heard.push_back("c");
        Client().ExecuteLoginTodoAction([&] { heard.push_back("d, appended by c"); });
    });
    Client().ExecuteLoginTodoAction([&] { heard.push_back("e"); });
    StepGameSeconds(1);
    EXPECT_TRUE(heard.empty()) << "nothing runs before a login";
    EXPECT_EQ(Waiting(), 4u);

    LogIn();
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c", "e", "d, appended by c"}));
    EXPECT_EQ(Waiting(), 0u);
    EXPECT_TRUE(log.Contains("b broke"));

    // A later login runs none of them again.
    LogIn();
    EXPECT_EQ(heard.size(), 5u);
}

TEST_F(LoginTodoListTest, WhileLoggedInAnActionRunsOnTheNextFrameAndNotAtALaterLogin)
{
    LogIn();
    Quillborne::Testing::LogRecorder log;
    std::vector<std::string> heard;
    Client().ExecuteLoginTodoAction([&] { heard.push_back("first"); });
    Client().ExecuteLoginTodoAction([&] { throw std::runtime_error("second broke"); });
    Client().ExecuteLoginTodoAction([&] { heard.push_back("third"); });
    EXPECT_TRUE(heard.empty()) << "not run by the call itself";
    EXPECT_EQ(Waiting(), 0u);
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third"}));
    EXPECT_TRUE(log.Contains("second broke"));

    LogIn();
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(LoginTodoListTest, AfterAFailedLoginActionsWaitForTheNextSuccess)
{
    LogIn();
    sim->SetFault("LoginVisitor", Fault{FaultKind::Status, 0, 1004}, 0, 1);
    int failed = 0;
    Client().SendLoginVisitorRequest(nullptr, [&] { ++failed; });
    ASSERT_TRUE(StepUntil([&] { return failed == 1; }, 100));

    int ran = 0;
    Client().ExecuteLoginTodoAction([&] { ++ran; });
    StepGameSeconds(1);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(Waiting(), 1u);
    LogIn();
    EXPECT_EQ(ran, 1);
}

// Appends from several threads before and while a login runs the list: each action runs once,
// either in the login's pass or on a following frame.
class LoginTodoListThreads : public LoginTodoListTest {};

TEST_F(LoginTodoListThreads, AppendsFromOtherThreadsDuringTheLoginsRunEachRunOnce)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 300;
    constexpr int kBeforeLogin = kPerThread / 3;
    std::vector<std::atomic<int>> ran(kThreads * kPerThread);
    std::atomic<int> appended{0};
    std::atomic<bool> go{false};
    std::atomic<bool> ranOffMain{false};
    const std::thread::id mainThread = std::this_thread::get_id();
    // Found on the main thread: the other threads only append.
    AppComponent::HTTPNetMgr& client = Client();

    std::vector<std::thread> workers;
    for (int w = 0; w < kThreads; ++w) {
        workers.emplace_back([&, w] {
            for (int k = 0; k < kPerThread; ++k) {
                if (k == kBeforeLogin) {
                    while (!go.load()) std::this_thread::yield();
                }
                const int id = w * kPerThread + k;
                client.ExecuteLoginTodoAction([&, id, mainThread] {
                    if (std::this_thread::get_id() != mainThread) ranOffMain = true;
                    ++ran[id];
                });
                ++appended;
            }
        });
    }
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (appended.load() < kThreads * kBeforeLogin && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    ASSERT_EQ(appended.load(), kThreads * kBeforeLogin);

    // The gate runs first in the login's pass: it lets the threads go on and waits until they
    // are appending, so their appends meet the run.
    Client().ExecuteLoginTodoAction([&] {
        go = true;
        while (appended.load() < kThreads * kBeforeLogin + kThreads * 10 && std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
    });
    Client().SendLoginVisitorRequest(nullptr, nullptr);
    ASSERT_TRUE(StepUntil([] { return App::NetData::Instance().IsLogin(); }, 200));
    go = true;
    for (std::thread& worker : workers) worker.join();
    StepFrames(2);

    for (int id = 0; id < kThreads * kPerThread; ++id) ASSERT_EQ(ran[id].load(), 1) << "action " << id;
    EXPECT_FALSE(ranOffMain.load()) << "every action runs on the main thread";
    EXPECT_EQ(Waiting(), 0u);
}

}  // namespace
}  // namespace Quillborne::Online::Testing
