// The device page drawn through the recording backend over a real world: the figure rows,
// the sample button, the summary, the rows and their highlights.
#include "debug/device/Billboard.h"

#include "platform/device/SystemInfo.h"
#include "platform/engine/Profiler.h"
#include "platform/engine/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/gui/RecordingGuiBackend.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

using Quillborne::DebugConsole::Debugger;
using Item = Engine::RecordingGuiBackend::Item;

// Any component will do: it counts towards its object's size.
class Payload final : public Engine::Component {};

// The trailing space is part of the text; the button is found by this exact string.
const std::string kSampleButton = "Current SceneObjects in Hierarchy ";

// 2026-03-04 05:06:07 UTC.
std::chrono::system_clock::time_point FixedTime()
{
    return std::chrono::system_clock::from_time_t(1772600767);
}

// Sets TZ for its life and puts the old one back.
class TimeZone {
public:
    explicit TimeZone(const char* zone)
    {
        // The old value is copied before setenv, since the text getenv returns may change when the
        // variable is set.
        if (const char* old = std::getenv("TZ")) m_old = old;
        setenv("TZ", zone, 1);
        // tzset makes the C library read the new TZ; local time conversions are then in that zone.
        tzset();
    }
    ~TimeZone()
    {
        // An unset TZ and an empty one are different states, so an absent old value is removed
        // again, not set to "".
        if (m_old) setenv("TZ", m_old->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

// Gives each test a device page with a fixed clock, drawn on a recording backend over the world of
// the engine fixture. The static helpers read the recorded items back as figure rows and sample
// rows, going by the kind and order of the labels.
class BillboardTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_gui = static_cast<Engine::RecordingGuiBackend*>(
            Engine::GUI::SetBackend(std::make_unique<Engine::RecordingGuiBackend>()));
        // FixedTime gives the summary a known moment; only the time zone can change how it is
        // written.
        m_page.SetClock(FixedTime);
    }

    void TearDown() override
    {
        Engine::GUI::SetBackend(nullptr);
        // The device overrides, profiler state and log file are global, so they are reset here
        // whichever of them a test has set.
        Engine::SystemInfo::SetDeviceNameForTesting(std::nullopt);
        Engine::SystemInfo::SetOperatingSystemForTesting(std::nullopt);
        Engine::SystemInfo::SetDeviceModelForTesting(std::nullopt);
        Engine::Profiler::SetEnabled(false);
        Engine::Profiler::SetLogFile({});
        EngineTest::TearDown();
    }

    const std::vector<Item>& Draw()
    {
        Engine::GUI::BeginPass();
        m_page.OnWindowDraw();
        Engine::GUI::EndPass();
        return m_gui->Items();
    }

    const std::vector<Item>& PressSampleAndDraw()
    {
        // The press is queued first and taken by the pass drawn after it; the items returned
        // already hold the summary of the new sample.
        m_gui->Press(kSampleButton);
        return Draw();
    }

    // The label drawn right after the title label of a figure row.
    static std::string RowContent(const std::vector<Item>& items, const std::string& title)
    {
        // Written as i + 1 < size so that an empty list ends at once instead of wrapping size - 1
        // around. The last item needs no look, as no content can follow it.
        for (std::size_t i = 0; i + 1 < items.size(); ++i) {
            if (items[i].kind != Engine::GUIItemKind::Label || items[i].text != title) continue;
            // Items of other kinds between the two labels are passed over.
            for (std::size_t j = i + 1; j < items.size(); ++j)
                if (items[j].kind == Engine::GUIItemKind::Label) return items[j].text;
        }
        ADD_FAILURE() << "no row " << title;
        return {};
    }

    static const Item* LabelContaining(const std::vector<Item>& items, const std::string& part)
    {
        // The result points into items, so it lives no longer than that list. It is null when no
        // label matches.
        for (const Item& item : items)
            if (item.kind == Engine::GUIItemKind::Label && item.text.find(part) != std::string::npos) return &item;
        return nullptr;
    }

    struct Row {
        std::string name, type, size;
    };
    // The sample rows: the label triples after the header.
    static std::vector<Row> Rows(const std::vector<Item>& items)
    {
        std::vector<std::string> labels;
        bool afterHeader = false;
        for (const Item& item : items) {
            if (item.kind != Engine::GUIItemKind::Label) continue;
            if (afterHeader) labels.push_back(item.text);
            // Collection starts after the "<b>Size</b>" label, the last of the header. This check
            // comes after the push, so the header label itself is not taken.
            if (item.text == "<b>Size</b>") afterHeader = true;
        }
        std::vector<Row> rows;
        // Labels are taken in threes as name, type and size; a rest of one or two is left out, and
        // no header gives no rows.
        for (std::size_t i = 0; i + 2 < labels.size(); i += 3) rows.push_back({labels[i], labels[i + 1], labels[i + 2]});
        return rows;
    }

    Engine::RecordingGuiBackend* m_gui = nullptr;
    Debugger::Billboard m_page;
};

TEST_F(BillboardTest, DeviceRowsShowTheDeviceAndTheScreen)
{
    Engine::SystemInfo::SetDeviceNameForTesting("quill-box");
    Engine::SystemInfo::SetOperatingSystemForTesting("Linux 6.1.0-13-amd64");
    Engine::SystemInfo::SetDeviceModelForTesting("x86_64");
    Engine::Screen::SetSize(1280, 720);
    Engine::Screen::SetRefreshRate(144);
    Engine::Screen::SetDpi(326.5f);

    const auto& items = Draw();
    ASSERT_NE(LabelContaining(items, "<b>Device</b>"), nullptr);
    EXPECT_EQ(RowContent(items, "Name:"), "quill-box");
    EXPECT_EQ(RowContent(items, "Type:"), "Desktop");
    // The system row joins the operating system and the device model with a space.
    EXPECT_EQ(RowContent(items, "System:"), "Linux 6.1.0-13-amd64 x86_64");
    EXPECT_EQ(RowContent(items, "Resolution"), "1280 x 720 @ 144Hz");
    EXPECT_EQ(RowContent(items, "DPI"), "326.50");
}

TEST_F(BillboardTest, ScreenFiguresStartAtSixtyHertzAndNinetySixDpi)
{
    const auto& items = Draw();
    EXPECT_EQ(RowContent(items, "Resolution"), "1080 x 1920 @ 60Hz");
    EXPECT_EQ(RowContent(items, "DPI"), "96.00");
}

TEST_F(BillboardTest, ProfilerRowsShowItsStateAndSevenMemoryFigures)
{
    // Held as a copy, which is assigned anew once the profiler state has changed.
    auto items = Draw();
    ASSERT_NE(LabelContaining(items, "<b>Profiler</b>"), nullptr);
    EXPECT_EQ(RowContent(items, "Supported:"), "True");
    EXPECT_EQ(RowContent(items, "Enabled:"), "False");
    EXPECT_EQ(RowContent(items, "Enable Binary Log:"), "False");

    // One or more digits, exactly three decimals and " MB"; the amounts differ from run to run, so
    // only the form is checked.
    const std::regex megabytes(R"(\d+\.\d{3} MB)");
    for (const char* title : {"Native Used Size:", "Native Heap Size:", "Used Heap Size:", "Total Allocated Memory:",
                              "Total Reserved Memory:", "Total Unused Reserved Memory:", "Temp Allocator Size:"}) {
        SCOPED_TRACE(title);
        EXPECT_TRUE(std::regex_match(RowContent(items, title), megabytes)) << RowContent(items, title);
    }
    EXPECT_EQ(RowContent(items, "Temp Allocator Size:"), "0.000 MB");

    Engine::Profiler::SetEnabled(true);
    Engine::Profiler::SetLogFile("/tmp/quill-profile.raw");
    items = Draw();
    EXPECT_EQ(RowContent(items, "Enabled:"), "True");
    EXPECT_EQ(RowContent(items, "Enable Binary Log:"), "True, /tmp/quill-profile.raw");
}

TEST_F(BillboardTest, BeforeTheFirstSampleOnlyTheButtonShowsInTheThirdGroup)
{
    // There is an object to sample, so the empty sample list shows that drawing alone does not
    // take one.
    world().CreateObject("Cube");
    const auto& items = Draw();
    const Item* button = m_gui->Find(kSampleButton);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->kind, Engine::GUIItemKind::Button);
    EXPECT_EQ(LabelContaining(items, "obtained at"), nullptr);
    EXPECT_EQ(LabelContaining(items, "<b>Type</b>"), nullptr);
    EXPECT_TRUE(m_page.Samples().empty());
}

TEST_F(BillboardTest, PressingTheButtonSamplesAndSummarisesAtTheLocalTime)
{
    TimeZone zone("UTC0");
    world().CreateObject("Cube");
    world().CreateObject("Sphere");
    const auto& items = PressSampleAndDraw();

    ASSERT_EQ(m_page.Samples().size(), 2u);
    // The expected total is built from the page's own figure, as object sizes depend on the
    // platform.
    const std::string total = Debugger::Billboard::GetSizeString(m_page.SampleSize());
    const Item* summary = LabelContaining(items, "obtained at");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->text, "<b>2 SceneObjects (" + total + ") obtained at 2026-03-04 05:06:07.</b>");
    EXPECT_NE(LabelContaining(items, "<b>SceneObject Name</b>"), nullptr);
    const Item* type = LabelContaining(items, "<b>Type</b>");
    ASSERT_NE(type, nullptr);
    // The column width is scaled by x of the GUI matrix, so the expected 240 is too.
    EXPECT_EQ(type->rect.width, 240 * Engine::GUI::matrix().x);

    // The sample stays until the next press.
    world().CreateObject("Capsule");
    Draw();
    EXPECT_EQ(m_page.Samples().size(), 2u);
}

TEST_F(BillboardTest, SampleTimeIsWrittenInTheLocalZoneWithPaddedFields)
{
    struct Case {
        const char* zone;
        const char* text;
    };
    // POSIX zones count westward: QQQ-2 is two hours ahead of UTC, so 05:06 becomes 07:06, and
    // QQQ+6 is six behind, which gives 23:06 on the day before.
    const Case cases[] = {
        {"UTC0", "2026-03-04 05:06:07"},
        {"QQQ-2", "2026-03-04 07:06:07"},
        {"QQQ+6", "2026-03-03 23:06:07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        // Lives for one turn of the loop, so the old zone is back before the next case.
        TimeZone zone(c.zone);
        const auto& items = PressSampleAndDraw();
        const Item* summary = LabelContaining(items, "obtained at");
        ASSERT_NE(summary, nullptr);
        EXPECT_NE(summary->text.find(std::string("obtained at ") + c.text + ".</b>"), std::string::npos)
            << summary->text;
    }
}

TEST_F(BillboardTest, SampleCoversTheActiveSceneOnceEachAndSkipsObjectsKeptAcrossLoads)
{
    Engine::SceneObject* a = world().CreateObject("A");
    Engine::SceneObject* b = world().CreateObject("B");
    // The tree is A over B and D, with C under B, and E on its own: five objects at up to three
    // depths, and each must show up once.
    b->SetParent(a);
    world().CreateObject("C")->SetParent(b);
    world().CreateObject("D")->SetParent(a);
    world().CreateObject("E");
    Engine::SceneObject* kept = world().CreateObject("Kept");
    world().CreateObject("KeptChild")->SetParent(kept);
    // This takes Kept out of the active scene, and KeptChild goes with its parent, so neither is
    // sampled.
    world().DontDestroyOnLoad(kept);

    m_page.TakeSample();
    std::vector<std::string> names;
    for (const auto& sample : m_page.Samples()) names.push_back(sample.Name());
    // Equal sizes: ordered by name.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    std::int64_t total = 0;
    for (const auto& sample : m_page.Samples()) {
        EXPECT_EQ(sample.Type(), "SceneObject");
        EXPECT_FALSE(sample.Highlight);
        total += sample.Size();
    }
    EXPECT_EQ(m_page.SampleSize(), total);
}

TEST_F(BillboardTest, LargerObjectsComeFirstThenNamesAscendingByTheirBytes)
{
    // A name past the small-string storage and a component both make an object larger.
    world().CreateObject("a long name that does not fit in the object itself");
    world().CreateObject("small");
    world().CreateObject("Small");
    world().CreateObject("big")->AddComponent<Payload>();

    m_page.TakeSample();
    const auto& samples = m_page.Samples();
    ASSERT_EQ(samples.size(), 4u);
    for (std::size_t i = 1; i < samples.size(); ++i) EXPECT_GE(samples[i - 1].Size(), samples[i].Size());
    // Names are ordered by byte value: "S" (0x53) comes before "s" (0x73), so of these two
    // equal-sized objects the capital one is first.
    EXPECT_EQ(samples[2].Name(), "Small");
    EXPECT_EQ(samples[3].Name(), "small");
    // The two larger objects may come in either order; this checks that the smaller of them still
    // beats the plain short-named ones.
    EXPECT_GT(samples[1].Size(), samples[2].Size());
}

TEST_F(BillboardTest, SameNamedObjectsShowOnePlainRowThenYellowRowsAndTheLongerSummary)
{
    TimeZone zone("UTC0");
    for (int i = 0; i < 3; ++i) world().CreateObject("Coin");
    world().CreateObject("Gem");
    const auto& items = PressSampleAndDraw();

    // Of three equal coins the first is taken as the original and the other two as duplicates: 3 -
    // 1 = 2.
    EXPECT_EQ(m_page.DuplicateSimpleCount(), 2);
    const auto& samples = m_page.Samples();
    ASSERT_EQ(samples.size(), 4u);
    // Coins and gem have equal sizes, so "Coin" sorts before "Gem" and the coins are at indices 0
    // to 2.
    const std::int64_t coin = samples[0].Size();
    EXPECT_EQ(m_page.DuplicateSampleSize(), 2 * coin);

    const std::string each = Debugger::Billboard::GetSizeString(coin);
    const std::vector<Row> rows = Rows(items);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].name, "Coin");
    EXPECT_EQ(rows[0].type, "SceneObject");
    EXPECT_EQ(rows[0].size, each);
    for (int i : {1, 2}) {
        EXPECT_EQ(rows[i].name, "<color=yellow>Coin</color>");
        EXPECT_EQ(rows[i].type, "<color=yellow>SceneObject</color>");
        EXPECT_EQ(rows[i].size, "<color=yellow>" + each + "</color>");
    }
    EXPECT_EQ(rows[3].name, "Gem");

    const Item* summary = LabelContaining(items, "obtained at");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->text, "<b>4 SceneObjects (" + Debugger::Billboard::GetSizeString(m_page.SampleSize()) +
                                 ") obtained at 2026-03-04 05:06:07, while 2 SceneObjects (" +
                                 Debugger::Billboard::GetSizeString(2 * coin) + ") might be duplicated.</b>");
}

TEST_F(BillboardTest, NamesDifferingOnlyInCaseAreNotDuplicates)
{
    world().CreateObject("Coin");
    world().CreateObject("coin");
    world().CreateObject("COIN");
    const auto& items = PressSampleAndDraw();
    EXPECT_EQ(m_page.DuplicateSimpleCount(), 0);
    EXPECT_EQ(m_page.DuplicateSampleSize(), 0);
    for (const auto& sample : m_page.Samples()) EXPECT_FALSE(sample.Highlight);
    const Item* summary = LabelContaining(items, "obtained at");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->text.find("might be duplicated"), std::string::npos);
}

TEST_F(BillboardTest, ALargeSampleIsCountedWholeButDrawsThreeHundredRows)
{
    // Starting at 1000 gives all the names four digits, so order by name is also order by number.
    for (int i = 0; i < 450; ++i) world().CreateObject("Object" + std::to_string(1000 + i));
    const auto& items = PressSampleAndDraw();
    EXPECT_EQ(m_page.Samples().size(), 450u);
    const Item* summary = LabelContaining(items, "obtained at");
    ASSERT_NE(summary, nullptr);
    // rfind from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(summary->text.rfind("<b>450 SceneObjects (", 0), 0u) << summary->text;
    const std::vector<Row> rows = Rows(items);
    ASSERT_EQ(rows.size(), 300u);
    EXPECT_EQ(rows.front().name, "Object1000");
    // 300 rows from 1000 end at 1299; the other 150 objects are counted in the summary but not
    // drawn.
    EXPECT_EQ(rows.back().name, "Object1299");
}

TEST_F(BillboardTest, ObjectNamesAreShownAsTheyAreNeverAsFormats)
{
    // Two objects share the name, so the text also passes through the highlighted form with its
    // colour tags.
    world().CreateObject("{0} {1:F2} {{");
    world().CreateObject("{0} {1:F2} {{");
    const auto& items = PressSampleAndDraw();
    const std::vector<Row> rows = Rows(items);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "{0} {1:F2} {{");
    EXPECT_EQ(rows[1].name, "<color=yellow>{0} {1:F2} {{</color>");
}

TEST_F(BillboardTest, AnEmptySceneGivesTheShortSummaryAndNoHeader)
{
    const auto& items = PressSampleAndDraw();
    const Item* summary = LabelContaining(items, "obtained at");
    ASSERT_NE(summary, nullptr);
    // Only the start is compared; no time zone is set here, so the time is left out.
    EXPECT_EQ(summary->text.rfind("<b>0 SceneObjects (0 Bytes) obtained at ", 0), 0u) << summary->text;
    EXPECT_EQ(LabelContaining(items, "<b>Type</b>"), nullptr);
}

}  // namespace
