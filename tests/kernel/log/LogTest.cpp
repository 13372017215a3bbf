/*
 * Checks how the static Log front end behaves with no helper installed, under different filters,
 * and on a fatal message. Each test creates an EngineLogSpy first, then sets the filter, logs, and
 * compares the ordered lines the spy collected. Helper and filter are global, so the spy's
 * destructor resets both and keeps one test from leaking into the next.
 */
#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/log/Log.h"
#include "platform/engine/Debug.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Quillborne::Framework;

namespace {

// Records what reaches the engine log while it lives.
class EngineLogSpy {
public:
    EngineLogSpy() : m_echo(Engine::Debug::ConsoleEcho())
    {
        Engine::Debug::SetConsoleEcho(false);
        // The callback holds a raw this pointer, so the listener has to be gone before lines is
        // destroyed; the destructor body removes it before any member goes.
        m_id = Engine::Debug::AddThreadedListener([this](const std::string& text, const std::string&, Engine::LogType type) {
            lines.push_back(std::string(Engine::ToString(type)) + ": " + text);
        });
    }
    ~EngineLogSpy()
    {
        Engine::Debug::RemoveListener(m_id);
        Engine::Debug::SetConsoleEcho(m_echo);
        Log::SetLogHelper(nullptr);
        Log::SetCurrentLogFilter(Log::LogFilter::logInfo);
    }
    std::vector<std::string> lines;

private:
    int m_id;
    bool m_echo;
};

}  // namespace

TEST(LogTest, NothingIsWrittenOrThrownBeforeEnableLog)
{
    EngineLogSpy spy;
    Log::SetLogHelper(nullptr);
    Log::Error("lost");
    Log::Error("lost {0}", 1);
    // Even Fatal throws nothing without a helper.
    EXPECT_NO_THROW(Log::Fatal("lost"));
    EXPECT_TRUE(spy.lines.empty());
}

TEST(LogTest, EnableLogAnnouncesItselfAndRoutesEachLevelThroughTheFilter)
{
    EngineLogSpy spy;
    Log::EnableLog(Log::LogFilter::logDebug);
    auto helper = Log::GetLogHelper();
    helper->Log(LogLevel::Debug, "d");
    helper->Log(LogLevel::DebugR, "r");
    helper->Log(LogLevel::DebugC, "c");
    helper->Log(LogLevel::Screen, "s");
    helper->Log(LogLevel::Info, "i");
    helper->Log(LogLevel::Warning, "w");
    Log::Error("e {0}", 3);
    // The three debug levels share the engine type Log and differ only in the colour tag, while
    // Screen arrives as Assert.
    EXPECT_EQ(spy.lines, (std::vector<std::string>{"Log: EnableLog", "Log: d", "Log: <color=red>r</color>",
                                                   "Log: <color=cyan>c</color>", "Assert: s", "Log: i", "Warning: w",
                                                   "Error: e 3"}));
}

TEST(LogTest, TheErrorFilterDropsInformationAndWarningsButNeverScreenMessages)
{
    EngineLogSpy spy;
    Log::EnableLog(Log::LogFilter::logError);
    spy.lines.clear();
    auto helper = Log::GetLogHelper();
    helper->Log(LogLevel::Debug, "d");
    helper->Log(LogLevel::Info, "i");
    helper->Log(LogLevel::Warning, "w");
    helper->Log(LogLevel::Screen, "s");
    Log::Error(std::string("e"));
    EXPECT_EQ(spy.lines, (std::vector<std::string>{"Assert: s", "Error: e"}));
    EXPECT_TRUE(Log::IsLogError());
    EXPECT_FALSE(Log::IsLogWarning());
}

TEST(LogTest, FatalThrowsAPlainRuntimeErrorUnlessFilteredOut)
{
    EngineLogSpy spy;
    Log::EnableLog(Log::LogFilter::logFatal);
    spy.lines.clear();
    Log::Error("dropped");
    try {
        Log::Fatal("stop {0}", "here");
        FAIL() << "no exception";
    } catch (const QuillborneFrameworkException&) {
        FAIL() << "must not be the framework exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "stop here");
    }
    Log::SetCurrentLogFilter(Log::LogFilter::logNone);
    EXPECT_NO_THROW(Log::Fatal("quiet"));
    // Also covers the first Fatal: its text travelled in the exception and never reached the
    // engine log.
    EXPECT_TRUE(spy.lines.empty());
}
