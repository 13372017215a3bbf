/*
 * Exercises the log capture from start to stop: engine log lines and direct HandleLog calls are
 * queued, and a writer run by the frame updater empties the queue into a file below the persistent
 * data folder. The capture, the updater, the log settings and the clock are shared by the whole
 * process, so the fixture resets them around its tests and pins the time. A typical test starts
 * capture, logs, runs a frame and reads the queue or the file back. Further tests cover write
 * failures, the separate buffer of on-screen lines, the stack dump and logging from several
 * threads.
 */
#include "kernel/log/LogDeeper.h"

#include "kernel/log/Log.h"
#include "kernel/updater/FrameUpdater.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/StackTrace.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace Quillborne::Framework;
namespace fs = std::filesystem;
using Engine::LogType;

namespace {

// Month, day, hour, minute and second have one digit each, so the expected texts, such as 09:05:04
// and 2024-03-07, also check the zero padding.
constexpr Engine::LocalDateTime Moment{2024, 3, 7, 9, 5, 4, 250};
const std::string Bom = "\xEF\xBB\xBF";
// A part of the report and not its full text, so it is searched for within error lines.
const char* const FailureReport = "LogDeeper cannot write the capture file";
// A stack line: source file, method and line, or module, method and offset without debug information.
const char* const FrameLineShape = R"([^:]+: .+\(\) :\[(\+0x[0-9a-f]+|[0-9]+)\])";

class LogDeeperTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        FrameUpdater::ResetInstance();
        LogDeeper::Reset();
        // Pins the time, which fixes both the stamp in front of captured lines and the file name
        // built from the start time.
        Engine::Clock::SetNowForTesting(Moment);
    }

    void TearDown() override
    {
        // Capture is ended before the log settings and the clock are put back, and the engine's
        // own teardown comes last.
        LogDeeper::Reset();
        Log::SetLogHelper(nullptr);
        // One test opens the filter to the debug levels. Putting logInfo back here keeps that from
        // reaching later tests.
        Log::SetCurrentLogFilter(Log::LogFilter::logInfo);
        Engine::Clock::SetNowForTesting(std::nullopt);
        EngineTest::TearDown();
    }

    // One engine frame and the frame updater's update, as the boot object drives it.
    void Frame()
    {
        Step();
        FrameUpdater::Instance().Update(0.125f, 0.125f);
    }

    static std::string ReadAll(const fs::path& path)
    {
        // Binary mode returns the bytes unchanged, mark and line ends included. A file that cannot
        // be opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The file's lines after its byte-order mark, which it must begin with.
    static std::vector<std::string> FileLines(const fs::path& path)
    {
        const std::string text = ReadAll(path);
        EXPECT_EQ(text.substr(0, Bom.size()), Bom) << path;
        std::vector<std::string> lines;
        // The min keeps substr within range for a text shorter than the mark: a file that does not
        // exist fails the expectation above and then yields no lines, with no exception thrown.
        std::istringstream in(text.substr(std::min(text.size(), Bom.size())));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    static unsigned Mode(const fs::path& path)
    {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        // Masks out the file type, leaving the nine permission bits. If stat failed, the zeroed
        // struct gives 0.
        return info.st_mode & 0777;
    }

    // Counts failure reports among the logged errors. The list can already hold earlier reports,
    // so a test that provokes several compares the count before and after.
    int CountReports() const
    {
        return static_cast<int>(std::count_if(Logged().begin(), Logged().end(), [](const LogLine& line) {
            return line.type == LogType::Error && line.text.find(FailureReport) != std::string::npos;
        }));
    }

    fs::path LogFolder() const { return dataRoot() / "persistent" / "Log"; }

    // Bound when the fixture is constructed, before SetUp runs, so Reset has to clear this
    // instance in place and not replace it.
    LogDeeper& deeper = LogDeeper::Instance();
};

}  // namespace

// ---- Start and stop ----

TEST_F(LogDeeperTest, NothingIsCapturedBeforeInitLogDeeper)
{
    // Tries both ways in: through the engine log and by calling the handler directly.
    Engine::Debug::LogError("early");
    LogDeeper::HandleLog("direct", "", LogType::Error);
    Frame();
    EXPECT_FALSE(LogDeeper::IsCapturing());
    EXPECT_TRUE(LogDeeper::PendingLines().empty());
    EXPECT_FALSE(fs::exists(LogFolder()));
}

TEST_F(LogDeeperTest, TheCaptureFileIsNamedAfterTheStartWhenEachStartGetsANewFile)
{
    // The first flag turns file capture on. The last one chooses between a file named after the
    // start time and the single file "DeepLog", whose name has no extension.
    deeper.InitLogDeeper(true, false, false, true);
    EXPECT_EQ(LogDeeper::OutPath(), (LogFolder() / "[DeepLog]-2024-03-07-09-05-04.txt").string());
    deeper.InitLogDeeper(true, false, false, false);
    EXPECT_EQ(LogDeeper::OutPath(), (LogFolder() / "DeepLog").string());
    EXPECT_TRUE(fs::is_directory(LogFolder()));
    EXPECT_EQ(LogDeeper::LogFolder(), LogFolder().string() + "/");
}

TEST_F(LogDeeperTest, ASecondStartCapturesAndWritesEachLineOnce)
{
    deeper.InitLogDeeper(true, false, false, false);
    // A repeated start must not listen to the engine log twice, or "once" would be queued twice.
    // RegisterFrameWriter likewise must not add a second subscriber to the one the starts made.
    deeper.InitLogDeeper(true, false, false, false);
    deeper.RegisterFrameWriter();
    Engine::Debug::LogWarning("once");
    EXPECT_EQ(LogDeeper::PendingLines().size(), 1u);
    EXPECT_EQ(FrameUpdater::Instance().OnFrameUpdate.Count(), 1u);
    Frame();
    EXPECT_EQ(FileLines(LogDeeper::OutPath()), (std::vector<std::string>{"[Warning] [09:05:04] once"}));
}

TEST_F(LogDeeperTest, EndLogDeeperWritesWhatIsQueuedThenStopsCapturingAndWriting)
{
    deeper.InitLogDeeper(true, false, false, false);
    Engine::Debug::Log("last words");
    // No frame runs between logging and this call, so the line can reach the file only if ending
    // the capture writes the queue itself.
    deeper.EndLogDeeper();
    EXPECT_FALSE(LogDeeper::IsCapturing());
    EXPECT_FALSE(FrameUpdater::Instance().OnFrameUpdate.HasSubscribers());
    EXPECT_EQ(FileLines(LogDeeper::OutPath()), (std::vector<std::string>{"[Log] [09:05:04] last words"}));

    Engine::Debug::Log("after the end");
    Frame();
    EXPECT_TRUE(LogDeeper::PendingLines().empty());
    EXPECT_EQ(FileLines(LogDeeper::OutPath()).size(), 1u);
}

TEST_F(LogDeeperTest, LinesOfTheLastFrameAreWrittenWhenTheApplicationQuits)
{
    deeper.InitLogDeeper(true, false, false, false);
    Engine::Debug::Log("quitting");
    // Again no frame runs: the quit signal alone must bring the queued line to the file.
    FrameUpdater::Instance().AppQuit();
    EXPECT_EQ(FileLines(LogDeeper::OutPath()), (std::vector<std::string>{"[Log] [09:05:04] quitting"}));
}

TEST_F(LogDeeperTest, WithFileCaptureOffNothingIsQueuedOrWritten)
{
    // With the first flag off the capture still counts as running, but its lines are neither
    // queued nor written.
    deeper.InitLogDeeper(false, true, true, false);
    EXPECT_TRUE(LogDeeper::IsCapturing());
    EXPECT_TRUE(LogDeeper::Dump2Screen());
    EXPECT_TRUE(LogDeeper::ScreenShowStack());
    Engine::Debug::LogError("not kept");
    Frame();
    EXPECT_TRUE(LogDeeper::PendingLines().empty());
    EXPECT_FALSE(fs::exists(LogDeeper::OutPath()));
}

// ---- Captured lines ----

TEST_F(LogDeeperTest, DebugLevelsReachTheCaptureWithTheirColourMarkupStripped)
{
    Log::EnableLog(Log::LogFilter::logDebug);
    deeper.InitLogDeeper(true, false, false, false);
    // The same text goes through the helper at five levels, and whatever markup it adds per level
    // must be gone: the queue has to hold five identical lines.
    const auto helper = Log::GetLogHelper();
    for (LogLevel level : {LogLevel::Debug, LogLevel::DebugR, LogLevel::DebugG, LogLevel::DebugB, LogLevel::DebugC})
        helper->Log(level, "hp 10");
    EXPECT_EQ(LogDeeper::PendingLines(), std::vector<std::string>(5, "[Log] [09:05:04] hp 10"));
}

TEST_F(LogDeeperTest, OnlyTheKnownColourTagsAreStripped)
{
    deeper.InitLogDeeper(true, false, false, false);
    // The cyan and red opening tags and all closing tags are removed, while the unknown yellow one
    // stays as text. This leaves "a <color=yellow>b", and the red pair leaves nothing.
    LogDeeper::HandleLog("<color=cyan>a</color> <color=yellow>b</color><color=red></color>", "", LogType::Log);
    EXPECT_EQ(LogDeeper::PendingLines(), (std::vector<std::string>{"[Log] [09:05:04] a <color=yellow>b"}));
}

TEST_F(LogDeeperTest, ErrorAssertAndExceptionQueueTheirStackAsALineOfItsOwn)
{
    // The number of queue entries per kind: 2 means the message and its stack, 1 means the message
    // alone.
    const std::map<LogType, std::size_t> expected = {
        {LogType::Error, 2}, {LogType::Assert, 2}, {LogType::Exception, 2}, {LogType::Warning, 1}, {LogType::Log, 1}};
    const std::regex frame(FrameLineShape);
    for (const auto& [kind, count] : expected) {
        LogDeeper::Reset();
        deeper.InitLogDeeper(true, false, false, false);
        Engine::Debug::Write(kind, "boom");
        const auto lines = LogDeeper::PendingLines();
        ASSERT_EQ(lines.size(), count) << Engine::ToString(kind);
        EXPECT_EQ(lines[0], std::string("[") + Engine::ToString(kind) + "] [09:05:04] boom");
        if (count < 2) continue;
        // The stack is one queue entry holding several frames separated by line breaks, so it is
        // split before each frame is matched.
        std::istringstream frames(lines[1]);
        int seen = 0;
        for (std::string line; std::getline(frames, line); ++seen) EXPECT_TRUE(std::regex_match(line, frame)) << line;
        // Guards against an empty stack, for which the loop above would check nothing and pass.
        EXPECT_GT(seen, 0);
    }
}

TEST_F(LogDeeperTest, AStackTheEngineHandsOverIsKeptAsItIs)
{
    deeper.InitLogDeeper(true, false, false, false);
    // A stack that is passed in is queued in place of a captured one, with only its final line
    // break dropped.
    LogDeeper::HandleLog("boom", "Game.Run ()\nGame.Main ()\n", LogType::Exception);
    EXPECT_EQ(LogDeeper::PendingLines(),
              (std::vector<std::string>{"[Exception] [09:05:04] boom", "Game.Run ()\nGame.Main ()"}));
}

// ---- The capture file ----

TEST_F(LogDeeperTest, TheWriterAppendsQueuedLinesInOrderAfterOneByteOrderMark)
{
    deeper.InitLogDeeper(true, false, false, false);
    Engine::Debug::Log("one");
    Engine::Debug::LogWarning("two");
    Frame();
    EXPECT_TRUE(LogDeeper::PendingLines().empty());
    // Moves the clock between two writes: the stamp is that of the logging, in 24-hour form. The
    // second write must append without adding another mark.
    Engine::Clock::SetNowForTesting(Engine::LocalDateTime{2024, 3, 7, 23, 0, 9, 0});
    Engine::Debug::Log("three");
    Frame();
    EXPECT_EQ(ReadAll(LogDeeper::OutPath()),
              Bom + "[Log] [09:05:04] one\n[Warning] [09:05:04] two\n[Log] [23:00:09] three\n");
}

TEST_F(LogDeeperTest, EachStartOfTheSingleFileBeginsItEmpty)
{
    deeper.InitLogDeeper(true, false, false, false);
    Engine::Debug::Log("first run");
    Frame();
    deeper.EndLogDeeper();
    deeper.InitLogDeeper(true, false, false, false);
    // The start removes the old file without creating a new one. That happens with the first
    // write.
    EXPECT_FALSE(fs::exists(LogDeeper::OutPath()));
    Engine::Debug::Log("second run");
    Frame();
    EXPECT_EQ(FileLines(LogDeeper::OutPath()), (std::vector<std::string>{"[Log] [09:05:04] second run"}));
}

TEST_F(LogDeeperTest, StartsInDifferentSecondsWriteSeparateFilesAndTheSameSecondSharesOne)
{
    deeper.InitLogDeeper(true, false, false, true);
    const std::string first = LogDeeper::OutPath();
    Engine::Debug::Log("a");
    Frame();
    // The clock has not moved since the first start, so the file name is the same and "b" is
    // appended after "a". One second later the name changes and "c" gets a file of its own.
    deeper.InitLogDeeper(true, false, false, true);
    Engine::Debug::Log("b");
    Frame();
    Engine::Clock::SetNowForTesting(Engine::LocalDateTime{2024, 3, 7, 9, 5, 5, 0});
    deeper.InitLogDeeper(true, false, false, true);
    Engine::Debug::Log("c");
    Frame();
    EXPECT_EQ(FileLines(first), (std::vector<std::string>{"[Log] [09:05:04] a", "[Log] [09:05:04] b"}));
    EXPECT_NE(LogDeeper::OutPath(), first);
    EXPECT_EQ(FileLines(LogDeeper::OutPath()), (std::vector<std::string>{"[Log] [09:05:05] c"}));
}

TEST_F(LogDeeperTest, TheCaptureFileIsOwnerOnlyWhateverTheUmask)
{
    // An empty umask takes no permission bits away, so 0600 can result only from the mode the
    // writer sets. The umask belongs to the whole process and is therefore put back before the
    // check.
    const mode_t previous = ::umask(0);
    deeper.InitLogDeeper(true, false, false, false);
    Engine::Debug::Log("private");
    Frame();
    ::umask(previous);
    EXPECT_EQ(Mode(LogDeeper::OutPath()), 0600u);
}

TEST_F(LogDeeperTest, AFileLeftReadableByOthersIsMadeOwnerOnlyAndKeptWhole)
{
    deeper.InitLogDeeper(true, false, false, true);
    const fs::path path = LogDeeper::OutPath();
    {
        // The file is put in place after the start and before the first write, so the writer meets
        // a file it did not create and has to append to it.
        std::ofstream(path, std::ios::binary) << Bom << "earlier\n";
    }
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    Engine::Debug::Log("later");
    Frame();
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(FileLines(path), (std::vector<std::string>{"earlier", "[Log] [09:05:04] later"}));
}

// ---- Failures ----

namespace {

// Limits the size of files this process may write, as a full disk would; EFBIG instead of a signal.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // By default SIGXFSZ ends the process. It is ignored before the limit takes effect, so
        // that an oversized write fails with an error code instead.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        // Lowers the soft limit alone. The hard limit stays as it was, so the destructor may raise
        // the soft one again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes first and the handler second, so the default action is not back in force
    // while the small limit still applies.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

struct WriteFault {
    const char* name;
    // Breaks the capture file's place once capture has started; may hold a guard until the frame ends.
    std::function<std::shared_ptr<void>(const fs::path& outPath)> inflict;
};

}  // namespace

TEST_F(LogDeeperTest, AFailedWriteIsReportedOnceTurnsFileCaptureOffAndNeverThrowsIntoTheFrame)
{
    // Each fault makes the write fail in its own way. Opening a pipe for writing waits for a
    // reader unless it is opened non-blocking, so a plain open would hang the frame. The limit of
    // one byte is smaller than the three-byte mark, so not even that fits.
    const WriteFault faults[] = {
        {"the log folder is gone",
         [](const fs::path& out) {
             fs::remove_all(out.parent_path());
             return nullptr;
         }},
        {"the capture path is a folder",
         [](const fs::path& out) {
             fs::create_directory(out);
             return nullptr;
         }},
        {"the capture path is a link",
         [](const fs::path& out) {
             // The link's target does not exist. The check near the end of the loop that
             // "elsewhere" is still absent shows that the writer did not create a file through the
             // link.
             fs::create_symlink(out.parent_path() / "elsewhere", out);
             return nullptr;
         }},
        {"the capture path is a pipe nobody reads",
         [](const fs::path& out) {
             ::mkfifo(out.c_str(), 0600);
             return nullptr;
         }},
        {"the file may not grow (as on a full disk)",
         [](const fs::path&) { return std::static_pointer_cast<void>(std::make_shared<FileSizeLimit>(1)); }},
    };
    for (const WriteFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        LogDeeper::Reset();
        // Reports of earlier rounds stay in the log, so each round counts its own by difference.
        const int reportsBefore = CountReports();
        deeper.InitLogDeeper(true, false, false, false);
        const fs::path out = LogDeeper::OutPath();
        {
            // Lives for this block alone, so the size limit is lifted before the further frames
            // below. Those could write again if capture were still on, which makes them a real
            // test that it stays off.
            const auto guard = fault.inflict(out);
            // An error queues two entries, its message and its stack. These are the two pending
            // lines expected at the end of the round.
            Engine::Debug::LogError("lost?");
            EXPECT_NO_THROW(Frame());
        }
        for (int i = 0; i < 3; ++i) {
            Engine::Debug::LogError("more");
            EXPECT_NO_THROW(Frame());
        }
        EXPECT_EQ(CountReports() - reportsBefore, 1);
        EXPECT_FALSE(LogDeeper::IsCapturing());
        EXPECT_FALSE(LogDeeper::Dump2File());
        EXPECT_FALSE(FrameUpdater::Instance().OnFrameUpdate.HasSubscribers());
        // The unwritten lines are kept, and nothing logged later is queued behind them.
        EXPECT_EQ(LogDeeper::PendingLines().size(), 2u);
        EXPECT_FALSE(fs::exists(out.parent_path() / "elsewhere"));
        std::error_code ignored;
        // Clears the path for the next fault. The error_code overload is used because the path may
        // already be gone, and a throw here would end the loop.
        fs::remove_all(out, ignored);
    }
}

TEST_F(LogDeeperTest, ASingleFileThatCannotBeClearedIsReportedAtStart)
{
    const fs::path blocked = LogFolder() / "DeepLog";
    // A folder with something in it, which cannot be removed the way a single file can. The start
    // itself fails and reports, before a line is logged.
    fs::create_directories(blocked / "inside");
    deeper.InitLogDeeper(true, false, false, false);
    EXPECT_EQ(CountReports(), 1);
    EXPECT_FALSE(LogDeeper::IsCapturing());
    Engine::Debug::LogError("nothing queued");
    Frame();
    EXPECT_TRUE(LogDeeper::PendingLines().empty());
    EXPECT_EQ(CountReports(), 1);
}

// Runs without the engine fixture, because that one provides a data folder. It therefore has to
// save, change and restore the shared state by itself.
TEST(LogDeeperNoWorldTest, WithoutADataFolderCaptureIsReportedOffAndNothingIsWrittenHere)
{
    ASSERT_EQ(Engine::Application::persistentDataPath(), "");
    const bool echo = Engine::Debug::ConsoleEcho();
    Engine::Debug::SetConsoleEcho(false);
    std::vector<std::string> errors;
    // Collects the errors by hand in place of the fixture's record. It captures a local by
    // reference, so it must be removed before the test returns.
    const int listener = Engine::Debug::AddListener([&](const std::string& text, const std::string&, LogType type) {
        if (type == LogType::Error) errors.push_back(text);
    });
    LogDeeper::Reset();
    LogDeeper::Instance().InitLogDeeper(true, false, false, false);
    Engine::Debug::Log("where would this go?");
    FrameUpdater::Instance().Update(0.125f, 0.125f);
    // The results are copied before Reset wipes them. The checks come after the clean-up, so a
    // failed assertion cannot leave the listener or the echo setting behind.
    const bool capturing = LogDeeper::IsCapturing();
    const auto pending = LogDeeper::PendingLines();
    LogDeeper::Reset();
    Engine::Debug::RemoveListener(listener);
    Engine::Debug::SetConsoleEcho(echo);

    EXPECT_EQ(LogDeeper::LogFolder(), "");
    EXPECT_FALSE(capturing);
    EXPECT_TRUE(pending.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(FailureReport), std::string::npos);
    // With no data folder, a path joined from an empty one would be relative and land in the
    // working directory.
    EXPECT_FALSE(fs::exists("DeepLog"));
    EXPECT_FALSE(fs::exists("Log"));
}

// ---- On-screen lines ----

TEST_F(LogDeeperTest, ScreenLinesAreTakenByKindAndJoinTheirObjects)
{
    struct Case {
        LogType kind;
        bool dump2Screen;
        bool shown;
    };
    // An assert is shown whatever the flag says, an error or exception only with the flag, and a
    // warning or plain log not even then.
    const Case cases[] = {
        {LogType::Assert, false, true},   {LogType::Assert, true, true},     {LogType::Error, true, true},
        {LogType::Error, false, false},   {LogType::Exception, true, true},  {LogType::Exception, false, false},
        {LogType::Warning, true, false},  {LogType::Log, true, false},
    };
    for (const Case& c : cases) {
        LogDeeper::Reset();
        LogDeeper::Log2Screen(c.kind, c.dump2Screen, "hp", 10, 2.5f);
        const auto lines = LogDeeper::Lines();
        EXPECT_EQ(lines, c.shown ? std::vector<std::string>{"hp, 10, 2.5"} : std::vector<std::string>{})
            << Engine::ToString(c.kind) << " " << c.dump2Screen;
    }
}

TEST_F(LogDeeperTest, TheTwentySecondScreenLinePushesOutTheOldest)
{
    for (int i = 1; i <= 22; ++i) LogDeeper::Log2Screen(LogType::Assert, false, i);
    const auto lines = LogDeeper::Lines();
    ASSERT_EQ(lines.size(), LogDeeper::MaxScreenLines);
    EXPECT_EQ(lines.front(), "2");
    EXPECT_EQ(lines.back(), "22");
}

TEST_F(LogDeeperTest, ScreenLinesAreKeptOnlyWhileTheApplicationPlays)
{
    world().Quit();
    LogDeeper::Log2Screen(LogType::Assert, true, "after quit");
    EXPECT_TRUE(LogDeeper::Lines().empty());
}

TEST_F(LogDeeperTest, TheGuiPassDrawsEachScreenLineInRedOncePerPassOldestFirst)
{
    std::vector<std::string> drawn;
    LogDeeper::SetLabelDrawer([&](const Engine::Color& color, const std::string& text) {
        EXPECT_EQ(color, (Engine::Color{1, 0, 0, 1}));
        drawn.push_back(text);
    });
    auto& updater = FrameUpdater::Instance();
    // Nothing may be drawn in either early pass: here drawing is not enabled yet, and in the next
    // one there are no lines.
    updater.GuiPass();
    deeper.EnableOnGUI();
    // Enabled twice on purpose. A second subscription would draw both lines twice in the pass
    // below.
    deeper.EnableOnGUI();
    updater.GuiPass();
    EXPECT_TRUE(drawn.empty());

    LogDeeper::Log2Screen(LogType::Assert, false, "first");
    LogDeeper::Log2Screen(LogType::Assert, false, "second");
    updater.GuiPass();
    EXPECT_EQ(drawn, (std::vector<std::string>{"first", "second"}));

    // Ending the capture leaves the drawing alone; only DisableOnGUI stops it.
    deeper.InitLogDeeper(false, true, false, false);
    deeper.EndLogDeeper();
    drawn.clear();
    updater.GuiPass();
    // The same two lines as before: a pass draws the lines without using them up.
    EXPECT_EQ(drawn.size(), 2u);
    deeper.DisableOnGUI();
    drawn.clear();
    updater.GuiPass();
    EXPECT_TRUE(drawn.empty());
}

// ---- Stack dump ----

namespace {

// Pairs the dump with frames captured separately at the same place, so that the two can be
// compared.
struct Dumped {
    std::string text;
    std::vector<Engine::StackFrame> here;
};

// Must not be inlined: the test expects this function to have a frame of its own, listed first in
// the dump.
[[gnu::noinline]] Dumped DumpFromHere()
{
    Dumped out;
    out.here = Engine::StackTrace::Capture(0, 2);
    out.text = LogDeeper::DumpStack();
    asm volatile("");  // keeps the call from becoming a tail call
    return out;
}

}  // namespace

TEST_F(LogDeeperTest, DumpStackListsTheCallersFramesAndLogsThem)
{
    const Dumped dumped = DumpFromHere();
    std::vector<std::string> lines;
    std::istringstream in(dumped.text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::regex frame(FrameLineShape);
    for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, frame)) << line;
    // Ends the test when there are fewer than two lines, since the first two are indexed below.
    ASSERT_GE(lines.size(), 2u);
    // Our code has debug information: its frames read as source file, method and line. Objects
    // may come from a compile in another folder, so only the file's base name is checked.
    const std::regex ours(R"((/[^:]*)?/LogDeeperTest\.cpp: \(anonymous namespace\)::DumpFromHere\(\) :\[[1-9][0-9]*\])");
    EXPECT_TRUE(std::regex_match(lines[0], ours)) << lines[0];
    EXPECT_LE(lines.size(), static_cast<std::size_t>(LogDeeper::MAX_DUMP_STACK_LINE - 1));
    // The dump starts at its caller: the frame above DumpFromHere is the test itself.
    ASSERT_EQ(dumped.here.size(), 2u);
    // Splitting removed the line break that FrameLine ends with, so it is added back. The second
    // frame can be compared in full because both captures were reached through the same call in
    // the test. In the first frame they stand on different source lines.
    EXPECT_EQ(lines[1] + "\n", Engine::StackTrace::FrameLine(dumped.here[1]));
    ASSERT_FALSE(Logged().empty());
    EXPECT_EQ(Logged().back().type, LogType::Log);
    EXPECT_EQ(Logged().back().text, dumped.text);
}

// ---- Threads ----

namespace {

class LogDeeperThreads : public LogDeeperTest {};

}  // namespace

TEST_F(LogDeeperThreads, LinesFromOtherThreadsReachTheFileWholeOnceAndInOrder)
{
    constexpr int Workers = 4;
    constexpr int PerWorker = 150;
    deeper.InitLogDeeper(true, false, false, false);
    // Lets the main thread run frames for as long as a worker is logging, so that queueing and
    // writing really overlap.
    std::atomic<int> running{Workers};
    std::vector<std::thread> workers;
    for (int t = 0; t < Workers; ++t) {
        workers.emplace_back([t, &running] {
            for (int i = 0; i < PerWorker; ++i) {
                // The text carries the worker and its running number, which is enough to sort the
                // file's lines by origin later. Even numbers take the engine's path as warnings.
                // Odd ones go in directly, as errors when divisible by three (3, 9, 15) and as
                // plain logs otherwise, so some lines bring a stack with them.
                const std::string text = "t" + std::to_string(t) + " n" + std::to_string(i);
                // Half through the engine log (delivered on the main thread), half straight in.
                if (i % 2 == 0) Engine::Debug::LogWarning(text);
                else LogDeeper::HandleLog(text, "", i % 3 == 0 ? LogType::Error : LogType::Log);
                LogDeeper::Log2Screen(LogType::Assert, false, text);
            }
            --running;
        });
    }
    while (running.load() > 0) Frame();
    for (auto& worker : workers) worker.join();
    // Lines logged just before the last worker ended may still be waiting. Two frames leave room
    // for delivery and writing to fall into different frames.
    Frame();
    Frame();

    const std::regex line(R"(\[(Log|Warning|Error)\] \[09:05:04\] t(\d) n(\d+))");
    const std::regex frame(FrameLineShape);
    // Per worker and path, the numbers seen in file order.
    std::map<std::pair<int, bool>, std::vector<int>> seen;
    for (const std::string& text : FileLines(LogDeeper::OutPath())) {
        std::smatch m;
        // A line is either a complete message or a stack frame of one of the errors. Two writes
        // mixed within one line would match neither pattern.
        if (std::regex_match(text, m, line)) {
            seen[{std::stoi(m[2]), m[1] == "Warning"}].push_back(std::stoi(m[3]));
        } else {
            EXPECT_TRUE(std::regex_match(text, frame)) << text;
        }
    }
    for (int t = 0; t < Workers; ++t) {
        for (bool viaEngine : {true, false}) {
            std::vector<int> expected;
            // Each worker sends 75 numbers per path: 0, 2 up to 148 through the engine and 1, 3 up
            // to 149 directly. Comparing whole lists catches loss, repetition and reordering
            // alike. The order between the two paths is left open.
            for (int i = viaEngine ? 0 : 1; i < PerWorker; i += 2) expected.push_back(i);
            EXPECT_EQ((seen[{t, viaEngine}]), expected) << "worker " << t << (viaEngine ? " via the engine" : " direct");
        }
    }
    EXPECT_TRUE(LogDeeper::PendingLines().empty());
    const auto screen = LogDeeper::Lines();
    // The workers add 600 screen lines in all, far more than the buffer holds. Which ones remain
    // depends on thread timing, so only their number and shape are checked.
    EXPECT_EQ(screen.size(), LogDeeper::MaxScreenLines);
    for (const std::string& text : screen) EXPECT_TRUE(std::regex_match(text, std::regex(R"(t\d n\d+)"))) << text;
}
