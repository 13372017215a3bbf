// The log page on the recording GUI backend: what it captures and keeps, the line texts,
// collapsing, filters, selection, the detail pane's copy and the scroll lock.
#include "debug/console/Console.h"
#include "debug/console/LogMsg.h"
#include "platform/device/Clipboard.h"
#include "platform/engine/Debug.h"
#include "platform/gui/Gui.h"
#include "platform/gui/RecordingGuiBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Quillborne::DebugConsole::Debugger;
using Engine::LogType;
using SystemClock = std::chrono::system_clock;
using namespace std::chrono_literals;

// 14:05:09.042 local time on some day.
SystemClock::time_point LocalTime(int hour, int minute, int second, int millis)
{
    std::tm local{};
    // The date is fixed and has no meaning for the tests, as the line stamps hold the time only.
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 28;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime work out whether daylight saving applies; a fixed 0 or 1 could shift the hour
    // in some zones.
    local.tm_isdst = -1;
    // time_t is taken in whole seconds here, so the milliseconds are added afterwards.
    return SystemClock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(millis);
}

// Tells log lines from the tool row's toggles. A plain line starts with "<color=", a collapsed one
// with its count, such as "[3] "; "Collapse", "Info (0)" and "Lock Scroll" start with neither.
bool IsLineText(const std::string& text) { return text.starts_with("<color=") || text.starts_with("["); }

// Gives each test a page of at most 100 lines on a recording backend, with a clock the test sets
// through m_now. Log calls reach the page through Engine::Debug once it has awoken; tests that
// need a stack text of their own call OnLogMessageReceived directly.
class ConsolePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The echo switch is global, so its value is saved here and put back in TearDown.
        m_echo = Engine::Debug::ConsoleEcho();
        Engine::Debug::SetConsoleEcho(false);
        // The GUI owns the backend; the fixture keeps the plain pointer that SetBackend returns,
        // valid until the backend is replaced.
        m_gui = static_cast<Engine::RecordingGuiBackend*>(Engine::GUI::SetBackend(std::make_unique<Engine::RecordingGuiBackend>()));
        Engine::Clipboard::SetText("");
        m_page = MakePage(100);
    }

    void TearDown() override
    {
        // The page goes first, before the backend and the log settings it was used with are
        // changed.
        m_page.reset();
        Engine::GUI::SetBackend(nullptr);
        Engine::Clipboard::SetText("");
        Engine::Debug::SetConsoleEcho(m_echo);
    }

    std::unique_ptr<Debugger::Console> MakePage(int maxLines)
    {
        auto page = std::make_unique<Debugger::Console>();
        // The limit is set before OnWindowAwake, so the awakening page already works with it.
        page->m_maxLines = maxLines;
        // The clock reads m_now through this at each call, so a test changes the time by assigning
        // m_now. The page must not outlive the fixture.
        page->SetClock([this] { return m_now; });
        page->OnWindowAwake({});
        return page;
    }

    // One GUI pass of the page.
    void Draw()
    {
        Engine::GUI::BeginPass();
        m_page->OnWindowDraw();
        Engine::GUI::EndPass();
    }

    // The line toggles of the last pass, top to bottom.
    std::vector<const Engine::RecordingGuiBackend::Item*> Lines() const
    {
        // The pointers refer to the backend's own items and should be read before the next pass is
        // drawn.
        std::vector<const Engine::RecordingGuiBackend::Item*> lines;
        for (const auto* item : m_gui->FindAll(Engine::GUIItemKind::Toggle)) {
            if (IsLineText(item->text)) lines.push_back(item);
        }
        return lines;
    }

    std::vector<std::string> LineTexts() const
    {
        std::vector<std::string> texts;
        for (const auto* item : Lines()) texts.push_back(item->text);
        return texts;
    }

    // The line drawn on, or empty.
    std::string SelectedLine() const
    {
        for (const auto* item : Lines()) {
            if (item->value) return item->text;
        }
        return "";
    }

    // Clicks the line (by its text), draws the pass that takes the click and one more.
    void Click(const std::string& line)
    {
        m_gui->Press(line);
        // The first pass takes the click, but what it drew before that may still show the old
        // selection, so a second pass shows the settled state.
        Draw();
        Draw();
    }

    void LogAt(SystemClock::time_point at, LogType type, const std::string& message)
    {
        // The clock is set before the write because the page stamps an entry as it arrives.
        m_now = at;
        Engine::Debug::Write(type, message);
    }

    // The text of an uncollapsed line: color "ff0000ff", stamp "08:00:03.000" and message "A" give
    // "<color=#ff0000ff>[08:00:03.000]A</color>", with no space after the stamp.
    std::string Line(const std::string& color, const std::string& stamp, const std::string& message)
    {
        return "<color=#" + color + ">[" + stamp + "]" + message + "</color>";
    }

    SystemClock::time_point m_now = LocalTime(14, 5, 9, 42);
    Engine::RecordingGuiBackend* m_gui = nullptr;
    std::unique_ptr<Debugger::Console> m_page;
    bool m_echo = true;
};

// ---- Capture and the line text ----

TEST_F(ConsolePageTest, EachKindIsStoredDrawnInItsColourAndCounted)
{
    // Holds the kind as logged and the kind the page keeps; assertions and exceptions are kept as
    // errors.
    struct Case {
        LogType logged;
        LogType stored;
        const char* color;
        int info, warning, error;
    };
    const Case cases[] = {
        {LogType::Log, LogType::Log, "ffffffff", 1, 0, 0},
        {LogType::Warning, LogType::Warning, "ffeb04ff", 0, 1, 0},
        {LogType::Error, LogType::Error, "ff0000ff", 0, 0, 1},
        {LogType::Assert, LogType::Error, "ff0000ff", 0, 0, 1},
        {LogType::Exception, LogType::Error, "ff0000ff", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::ToString(c.logged));
        // A new page per case starts with no entries, so the counts stand for this one message.
        // The new page is awake before the old one is destroyed, as the assignment comes last.
        m_page = MakePage(100);
        Engine::Debug::Write(c.logged, "Low memory");
        Draw();
        ASSERT_EQ(m_page->LogCount(), 1u);
        EXPECT_EQ(m_page->LogAt(0).LogType(), c.stored);
        EXPECT_EQ(LineTexts(), std::vector<std::string>{Line(c.color, "14:05:09.042", "Low memory")});
        EXPECT_EQ(m_page->InfoCount(), c.info);
        EXPECT_EQ(m_page->WarningCount(), c.warning);
        EXPECT_EQ(m_page->ErrorCount(), c.error);
    }
}

TEST_F(ConsolePageTest, TimeStampIsLocalTwentyFourHourWithMilliseconds)
{
    // Midnight tells a 24-hour clock from a 12-hour one, which would write 12; the morning time of
    // 9:07:03.005 shows the zero padding of each field.
    LogAt(LocalTime(0, 0, 0, 0), LogType::Log, "midnight");
    LogAt(LocalTime(23, 59, 59, 999), LogType::Log, "late");
    LogAt(LocalTime(9, 7, 3, 5), LogType::Log, "morning");
    Draw();
    EXPECT_EQ(LineTexts(), (std::vector<std::string>{Line("ffffffff", "00:00:00.000", "midnight"),
                                                     Line("ffffffff", "23:59:59.999", "late"),
                                                     Line("ffffffff", "09:07:03.005", "morning")}));
}

TEST_F(ConsolePageTest, MessageAndStackTextsAreShownLiterally)
{
    // Holds printf and brace placeholders and a tag: formatting the text on its way to the label
    // would change it.
    const std::string odd = "%s%n{0}{1} <b>";
    m_page->OnLogMessageReceived(odd, "at {0} %d", LogType::Warning);
    Draw();
    EXPECT_EQ(LineTexts(), std::vector<std::string>{Line("ffeb04ff", "14:05:09.042", odd)});
    Click(Line("ffeb04ff", "14:05:09.042", odd));
    EXPECT_NE(m_gui->Find("<color=#ffeb04ff><b>" + odd + "</b></color>"), nullptr);
    EXPECT_NE(m_gui->Find("at {0} %d"), nullptr);
}

TEST_F(ConsolePageTest, KeepsTheNewestMaxLinesEntries)
{
    // One more than the limit of 100: m1 is dropped, so m2 is at index 0 and m101 at index 99.
    for (int i = 1; i <= 101; ++i) Engine::Debug::Log("m" + std::to_string(i));
    ASSERT_EQ(m_page->LogCount(), 100u);
    EXPECT_EQ(m_page->LogAt(0).LogMessage(), "m2");
    EXPECT_EQ(m_page->LogAt(99).LogMessage(), "m101");
}

TEST_F(ConsolePageTest, MaxLinesZeroKeepsNothingAndANegativeValueBecomesZero)
{
    for (int maxLines : {0, -5}) {
        SCOPED_TRACE(maxLines);
        m_page = MakePage(maxLines);
        // A limit of -5 already reads as 0 once the page has awoken, before the first entry
        // arrives.
        EXPECT_EQ(m_page->m_maxLines, 0);
        Engine::Debug::LogError("gone");
        Engine::Debug::Log("gone too");
        Draw();
        EXPECT_EQ(m_page->LogCount(), 0u);
        EXPECT_TRUE(Lines().empty());
        EXPECT_EQ(m_page->ErrorCount(), 0);
    }
}

TEST_F(ConsolePageTest, NoCaptureAfterDestroyOrOnceThePageIsGone)
{
    Engine::Debug::Log("kept");
    m_page->OnWindowDestroy();
    EXPECT_EQ(m_page->LogCount(), 0u);
    Engine::Debug::Log("after destroy");
    EXPECT_EQ(m_page->LogCount(), 0u);

    // A page dropped without OnWindowDestroy must not be called back either.
    m_page = MakePage(100);
    m_page.reset();
    Engine::Debug::Log("nobody listens");
    m_page = MakePage(100);
    // The new page holds just this message: the one logged while no page was there is not handed
    // on later.
    Engine::Debug::Log("one page, one entry");
    EXPECT_EQ(m_page->LogCount(), 1u);
}

TEST_F(ConsolePageTest, MessagesFromOtherThreadsArriveWithTheNextMainThreadDispatch)
{
    // This thread is declared the main one, so the worker's message is queued instead of delivered
    // on its own thread.
    Engine::Debug::SetMainThread(std::this_thread::get_id());
    std::thread other([] { Engine::Debug::LogWarning("from a worker"); });
    // After the join the message has been written, so a count of 0 shows that it waits for
    // DispatchQueued rather than being late.
    other.join();
    EXPECT_EQ(m_page->LogCount(), 0u);
    Engine::Debug::DispatchQueued();
    ASSERT_EQ(m_page->LogCount(), 1u);
    EXPECT_EQ(m_page->LogAt(0).LogMessage(), "from a worker");
    EXPECT_EQ(m_page->LogAt(0).LogType(), LogType::Warning);
}

// ---- The tool row ----

TEST_F(ConsolePageTest, ToolRowShowsTheCountsOfThePassAndClearEmptiesTheList)
{
    Engine::Debug::Log("a");
    Engine::Debug::LogWarning("b");
    Engine::Debug::LogWarning("c");
    // An assertion counts as an error, hence "Error (1)" below.
    Engine::Debug::LogAssertion("d");
    Draw();
    ASSERT_NE(m_gui->Find("Info (1) \t"), nullptr);
    ASSERT_NE(m_gui->Find("Warning (2) \t"), nullptr);
    ASSERT_NE(m_gui->Find("Error (1) \t"), nullptr);

    m_gui->Press("Clear");
    Draw();
    // Counted before the press, emptied after it.
    EXPECT_NE(m_gui->Find("Warning (2) \t"), nullptr);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(m_page->LogCount(), 0u);
    Draw();
    EXPECT_NE(m_gui->Find("Info (0) \t"), nullptr);
    EXPECT_NE(m_gui->Find("Warning (0) \t"), nullptr);
    EXPECT_NE(m_gui->Find("Error (0) \t"), nullptr);
}

TEST_F(ConsolePageTest, ToolRowItemsComeInOrderWithTheirWidths)
{
    Draw();
    struct Expected {
        Engine::GUIItemKind kind;
        std::string id;
        float width;  // below 0: not checked
    };
    const Expected row[] = {
        {Engine::GUIItemKind::BeginHorizontal, "<BeginHorizontal>", -1},
        {Engine::GUIItemKind::FlexibleSpace, "<FlexibleSpace>", -1},
        {Engine::GUIItemKind::Button, "Clear", 100},
        {Engine::GUIItemKind::Toggle, "Collapse", 120},
        {Engine::GUIItemKind::Toggle, "Info (0) \t", 80},
        {Engine::GUIItemKind::Toggle, "Warning (0) \t", 100},
        {Engine::GUIItemKind::Toggle, "Error (0) \t", 100},
        {Engine::GUIItemKind::FlexibleSpace, "<FlexibleSpace>#2", -1},
        {Engine::GUIItemKind::Toggle, "Lock Scroll", 100},
        {Engine::GUIItemKind::EndGroup, "<EndGroup>", -1},
    };
    // The row is compared by index from the first item of the pass, so an item added before or
    // within it shifts the rest.
    const auto& items = m_gui->Items();
    // Stops the test if items are missing, as the loop indexes them without a check.
    ASSERT_GE(items.size(), std::size(row));
    for (std::size_t i = 0; i < std::size(row); ++i) {
        SCOPED_TRACE(row[i].id);
        EXPECT_EQ(items[i].kind, row[i].kind);
        EXPECT_EQ(items[i].id, row[i].id);
        if (row[i].width >= 0) {
            EXPECT_EQ(items[i].rect.width, row[i].width);
        }
    }
    // Switches start: collapse off, every filter on, the scroll locked.
    EXPECT_FALSE(m_gui->Find("Collapse")->value);
    EXPECT_TRUE(m_gui->Find("Info (0) \t")->value);
    EXPECT_TRUE(m_gui->Find("Warning (0) \t")->value);
    EXPECT_TRUE(m_gui->Find("Error (0) \t")->value);
    EXPECT_TRUE(m_gui->Find("Lock Scroll")->value);
}

// ---- Collapsing ----

TEST_F(ConsolePageTest, IdenticalMessagesCollapseAtTheNewestsPlace)
{
    // The stack is long and equal in the three warnings, since the stack is part of what makes two
    // entries identical.
    const std::string stack(4096, 's');
    m_now = LocalTime(10, 0, 0, 1);
    m_page->OnLogMessageReceived("Low memory", stack, LogType::Warning);
    m_now = LocalTime(10, 0, 0, 2);
    m_page->OnLogMessageReceived("other", "", LogType::Log);
    m_now = LocalTime(10, 0, 0, 3);
    m_page->OnLogMessageReceived("Low memory", stack, LogType::Warning);
    m_now = LocalTime(10, 0, 0, 4);
    m_page->OnLogMessageReceived("later", "", LogType::Log);
    m_now = LocalTime(10, 0, 0, 5);
    // The warnings come at 1, 3 and 5 ms: collapsed, they stand where the third did, after
    // "later", with its stamp and a count of 3.
    m_page->OnLogMessageReceived("Low memory", stack, LogType::Warning);

    // The switch already applies to the lines of the pass that takes the press, so one Draw is
    // enough.
    m_gui->Press("Collapse");
    Draw();
    EXPECT_EQ(LineTexts(), (std::vector<std::string>{"[1] " + Line("ffffffff", "10:00:00.002", "other") + " ",
                                                     "[1] " + Line("ffffffff", "10:00:00.004", "later") + " ",
                                                     "[3] " + Line("ffeb04ff", "10:00:00.005", "Low memory") + " "}));
    // The count covers entries that the filters hide.
    m_gui->Press("Info (2) \t");
    Draw();
    EXPECT_EQ(LineTexts(), std::vector<std::string>{"[3] " + Line("ffeb04ff", "10:00:00.005", "Low memory") + " "});
}

TEST_F(ConsolePageTest, KindMessageAndStackEachTellKeysApart)
{
    struct Msg {
        const char* message;
        const char* stack;
        LogType type;
    };
    struct Case {
        const char* name;
        Msg first, second;
    };
    // The first two pairs differ in one part of the key. In the third, message and stack joined
    // give "abc" both times, "ab" + "c" and "a" + "bc", so the boundary between them must count.
    const Case cases[] = {
        {"stack only", {"m", "at A", LogType::Error}, {"m", "at B", LogType::Error}},
        {"kind only", {"m", "", LogType::Warning}, {"m", "", LogType::Log}},
        {"message-stack boundary", {"ab", "c", LogType::Error}, {"a", "bc", LogType::Error}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_page = MakePage(100);
        m_page->OnLogMessageReceived(c.first.message, c.first.stack, c.first.type);
        m_page->OnLogMessageReceived(c.second.message, c.second.stack, c.second.type);
        m_gui->Press("Collapse");
        Draw();
        const auto lines = LineTexts();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(lines[0].starts_with("[1] "));
        EXPECT_TRUE(lines[1].starts_with("[1] "));
    }
}

TEST_F(ConsolePageTest, CollapseCountsFollowTrimming)
{
    // Long stacks live outside the strings: a key left pointing at a dropped entry would read
    // freed memory.
    const std::string stackA(4096, 'a');
    const std::string stackB(4096, 'b');
    m_page = MakePage(3);
    // The press waits for the first Draw, three entries later; collapse then stays on for the rest
    // of the test.
    m_gui->Press("Collapse");
    for (int i = 1; i <= 3; ++i) {
        m_now = LocalTime(8, 0, i, 0);
        m_page->OnLogMessageReceived("A", stackA, LogType::Error);
    }
    Draw();
    EXPECT_EQ(LineTexts(), std::vector<std::string>{"[3] " + Line("ff0000ff", "08:00:03.000", "A") + " "});

    m_now = LocalTime(8, 0, 4, 0);
    m_page->OnLogMessageReceived("B", stackB, LogType::Error);
    // With a limit of 3 the two Bs push out two As, leaving A, B, B. The remaining A is the newest
    // one, stamped 08:00:03.
    m_page->OnLogMessageReceived("B", stackB, LogType::Error);
    Draw();
    EXPECT_EQ(LineTexts(), (std::vector<std::string>{"[1] " + Line("ff0000ff", "08:00:03.000", "A") + " ",
                                                     "[2] " + Line("ff0000ff", "08:00:04.000", "B") + " "}));

    // A's last entry goes, then A comes back as a new key.
    m_now = LocalTime(8, 0, 5, 0);
    // This B pushes out the last A, leaving B, B, B; the A after it pushes out a B, leaving B, B,
    // A. Hence a count of 2 for B and 1 for A, with A last as the newer entry.
    m_page->OnLogMessageReceived("B", stackB, LogType::Error);
    m_page->OnLogMessageReceived("A", stackA, LogType::Error);
    Draw();
    EXPECT_EQ(LineTexts(), (std::vector<std::string>{"[2] " + Line("ff0000ff", "08:00:05.000", "B") + " ",
                                                     "[1] " + Line("ff0000ff", "08:00:05.000", "A") + " "}));
}

// ---- Filters and selection ----

TEST_F(ConsolePageTest, AFilteredKindIsNeitherDrawnNorSelectableButStillCounted)
{
    LogAt(LocalTime(9, 0, 0, 0), LogType::Warning, "w1");
    LogAt(LocalTime(9, 0, 1, 0), LogType::Log, "i1");
    LogAt(LocalTime(9, 0, 2, 0), LogType::Warning, "w2");
    Draw();
    // The warning is selected first, so that hiding its kind has a selection to clear.
    Click(Line("ffeb04ff", "09:00:00.000", "w1"));
    ASSERT_EQ(SelectedLine(), Line("ffeb04ff", "09:00:00.000", "w1"));

    m_gui->Press("Warning (2) \t");
    Draw();
    EXPECT_EQ(LineTexts(), std::vector<std::string>{Line("ffffffff", "09:00:01.000", "i1")});
    EXPECT_EQ(m_page->WarningCount(), 2);
    EXPECT_NE(m_gui->Find("Warning (2) \t"), nullptr);
    EXPECT_EQ(m_gui->Find("COPY"), nullptr) << "the hidden warning is no longer selected";

    m_gui->Press("Warning (2) \t");
    Draw();
    // The second pass would show a selection that had merely been hidden; none comes back.
    Draw();
    EXPECT_EQ(LineTexts().size(), 3u);
    EXPECT_EQ(SelectedLine(), "");
}

TEST_F(ConsolePageTest, ClickingSelectsAndClickingAgainClears)
{
    m_page->OnLogMessageReceived("first", "at First()", LogType::Error);
    m_page->OnLogMessageReceived("second", "at Second()", LogType::Log);
    const std::string first = Line("ff0000ff", "14:05:09.042", "first");
    const std::string second = Line("ffffffff", "14:05:09.042", "second");
    Draw();
    EXPECT_EQ(m_gui->Find("COPY"), nullptr);

    Click(first);
    Draw();
    EXPECT_EQ(SelectedLine(), first);
    EXPECT_NE(m_gui->Find("<color=#ff0000ff><b>first</b></color>"), nullptr);
    EXPECT_NE(m_gui->Find("at First()"), nullptr);
    ASSERT_NE(m_gui->Find("COPY"), nullptr);
    EXPECT_EQ(m_gui->Find("COPY")->rect.width, 60);
    EXPECT_EQ(m_gui->Find("COPY")->rect.height, 30);

    Click(second);
    Draw();
    EXPECT_EQ(SelectedLine(), second);
    EXPECT_NE(m_gui->Find("<color=#ffffffff><b>second</b></color>"), nullptr);
    EXPECT_EQ(m_gui->Find("at First()"), nullptr);

    // This click falls on the line that is already on, which turns its toggle off and leaves
    // nothing selected.
    Click(second);
    EXPECT_EQ(m_gui->Find("COPY"), nullptr);
    Draw();
    EXPECT_EQ(SelectedLine(), "");
}

TEST_F(ConsolePageTest, SelectionClearsWhenItsEntryIsDroppedOrHiddenAndSurvivesOtherTrimming)
{
    // Entry i is stamped 14:05:0i.000. The messages are the same so that they collapse together,
    // and the stamp alone tells the lines apart.
    const auto line = [this](int i) { return Line("ffffffff", "14:05:0" + std::to_string(i) + ".000", "same"); };
    struct Case {
        const char* name;
        int selected;  // 1..3
        std::function<void()> change;
        bool survives;
    };
    // The page holds 3 lines, so a fourth message drops entry 1 and leaves 3. Collapse keeps the
    // newest of the equal entries, so entry 2 is hidden while 3 stays drawn and selected.
    const Case cases[] = {
        {"trimmed", 1, [this] { LogAt(LocalTime(14, 5, 4, 0), LogType::Log, "new"); }, false},
        {"other trimmed", 3, [this] { LogAt(LocalTime(14, 5, 4, 0), LogType::Log, "new"); }, true},
        {"cleared", 2, [this] { m_gui->Press("Clear"); Draw(); }, false},
        {"hidden by collapse", 2, [this] { m_gui->Press("Collapse"); Draw(); }, false},
        {"newest under collapse", 3, [this] { m_gui->Press("Collapse"); Draw(); }, true},
        {"filtered", 1, [this] { m_gui->Press("Info (3) \t"); Draw(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_page = MakePage(3);
        for (int i = 1; i <= 3; ++i) LogAt(LocalTime(14, 5, i, 0), LogType::Log, "same");
        Draw();
        Click(line(c.selected));
        ASSERT_EQ(SelectedLine(), line(c.selected));
        c.change();
        // The cases that only log have drawn nothing since; this pass lets the page settle its
        // selection.
        Draw();
        if (c.survives) {
            EXPECT_NE(m_gui->Find("COPY"), nullptr);
            // Searched for as a part, since under collapse the line also has its count "[3] " in
            // front.
            EXPECT_NE(SelectedLine().find(line(c.selected)), std::string::npos);
        } else {
            EXPECT_EQ(m_gui->Find("COPY"), nullptr);
        }
    }
}

// ---- Detail pane ----

TEST_F(ConsolePageTest, CopyPutsMessageTwoLineFeedsAndStackOnTheClipboard)
{
    struct Case {
        const char* stack;
        const char* copied;
    };
    // The separator is there even with an empty stack: "boom" is followed by the two line feeds.
    const Case cases[] = {{"at Main()\nat Run()", "boom\n\nat Main()\nat Run()"}, {"", "boom\n\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copied);
        m_page = MakePage(100);
        // An exception is kept as an error, so the line to click has the error colour.
        m_page->OnLogMessageReceived("boom", c.stack, LogType::Exception);
        Draw();
        Click(Line("ff0000ff", "14:05:09.042", "boom"));
        m_gui->Press("COPY");
        Draw();
        EXPECT_EQ(Engine::Clipboard::GetText(), c.copied);
    }
}

TEST_F(ConsolePageTest, LockScrollPinsTheListToItsEndUntilTurnedOff)
{
    // The largest float stands for the end of the list: the page asks for a position past the
    // content, and the view is recorded with that request.
    constexpr float kEnd = std::numeric_limits<float>::max();
    // The position each view was opened at (the recording backend answers it unchanged).
    const auto listAt = [this] { return m_gui->Find("<ScrollView>")->position; };
    Engine::Debug::Log("line");
    Draw();
    EXPECT_EQ(listAt().y, kEnd);
    EXPECT_EQ(m_gui->Find("<ScrollView>")->rect.height, 200);
    EXPECT_EQ(m_gui->Find("<ScrollView>#2")->rect.height, 100);
    EXPECT_EQ(m_gui->Find("<ScrollView>#2")->position, (Engine::Vector2{0, 0}));

    // Scrolled by hand: lasts one pass while locked.
    m_gui->Scroll("<ScrollView>", {0, 40});
    Draw();
    EXPECT_EQ(listAt(), (Engine::Vector2{0, 40}));
    Draw();
    EXPECT_EQ(listAt().y, kEnd);

    m_gui->Press("Lock Scroll");
    m_gui->Scroll("<ScrollView>", {0, 40});
    // With the lock off the page no longer moves the list, so the position is still 40 after a
    // second pass.
    Draw();
    Draw();
    EXPECT_EQ(listAt(), (Engine::Vector2{0, 40}));
    EXPECT_FALSE(m_gui->Find("Lock Scroll")->value);
}

}  // namespace
