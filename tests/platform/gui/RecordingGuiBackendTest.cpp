// The recording backend: item ids and their numbering, scripted input that waits for the pass
// that draws its item, text fields cut in whole characters, the flow layout under the GUI
// scale, and passes that stay whole when a caller throws.
#include "platform/gui/RecordingGuiBackend.h"

#include "platform/engine/assets/Texture2D.h"
#include "platform/gui/Gui.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {
namespace {

using Item = RecordingGuiBackend::Item;

// These tests script input into a recording backend, draw a pass through the GUI calls, and then
// compare the answers and recorded items with what was expected. SetUp installs a new backend for
// each test, so no queued input or items carry over, and TearDown removes it and resets the
// matrix. Input has to be queued before the item it names is drawn, and the items of a pass can be
// read through Items and Find only after EndPass. Parameterised fixtures derive from this one to
// run the same steps over tables of cases.
class RecordingGuiBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_backend = static_cast<RecordingGuiBackend*>(GUI::SetBackend(std::make_unique<RecordingGuiBackend>()));
    }
    void TearDown() override
    {
        GUI::SetBackend(nullptr);
        GUI::SetMatrix({});
    }

    // The callback must not let an exception out, because EndPass would then be skipped. The test
    // about throwing opens and ends its pass by hand for that reason.
    void Pass(const std::function<void()>& draw)
    {
        GUI::BeginPass();
        draw();
        GUI::EndPass();
    }

    // Gives the ids of the last finished pass in the order they were drawn, with their "#2" style
    // suffixes.
    std::vector<std::string> Ids() const
    {
        std::vector<std::string> ids;
        for (const Item& item : m_backend->Items()) ids.push_back(item.id);
        return ids;
    }

    // Borrowed: the GUI holds the backend, and the pointer is good only until TearDown removes it.
    RecordingGuiBackend* m_backend = nullptr;
};

// Fractions are dropped by the casts, so this suits whole-number positions only: {15, 13} becomes
// "15,13".
std::string Show(const Vector2& v) { return std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y)); }

const std::vector<std::string> kTabs{"One", "Two", "Three"};

TEST_F(RecordingGuiBackendTest, IdsAreRawTextsOrKindNamesAndRepeatsInAPassAreNumbered)
{
    // The count is kept per id and not per kind. The button "Clear" takes the plain id, the label
    // "Clear" becomes "Clear#2", and the last button, many items later, is "Clear#3". An item with
    // empty text falls back to its kind's name in angle brackets, and markup in a text is kept as
    // it is.
    const auto draw = [] {
        GUILayout::Button("Clear");
        GUILayout::Label("Clear");
        GUILayout::Button("");
        GUILayout::Label("<b>Bold</b>");
        GUILayout::Label("");
        GUI::Box({0, 0, 5, 5}, "");
        GUILayout::Toolbar(0, kTabs);
        GUILayout::Toolbar(0, kTabs);
        {
            // Both groups close at the end of this block, after the space, which gives
            // "<EndGroup>" for the inner one and "<EndGroup>#2" for the outer.
            GUILayout::VerticalScope vertical;
            GUILayout::HorizontalScope horizontal;
            GUILayout::FlexibleSpace();
        }
        Vector2 position;
        { GUILayout::ScrollViewScope scroll(position); }
        // The content is drawn during the call, so "<DragWindow>" is recorded straight after
        // "Tools". The window adds no closing item of its own.
        GUILayout::Window(3, {0, 0, 50, 50}, [](int) { GUI::DragWindow({0, 0, 50, 20}); }, "Tools");
        GUILayout::TextField("", 4);
        GUILayout::Toggle(false, "");
        GUILayout::RepeatButton("");
        GUILayout::Button("Clear");
    };
    const std::vector<std::string> expected{
        "Clear", "Clear#2", "<Button>", "<b>Bold</b>", "<Label>", "<Box>", "<Toolbar>", "<Toolbar>#2",
        "<BeginVertical>", "<BeginHorizontal>", "<FlexibleSpace>", "<EndGroup>", "<EndGroup>#2",
        "<ScrollView>", "<EndScrollView>", "Tools", "<DragWindow>", "<TextField>", "<Toggle>",
        "<RepeatButton>", "Clear#3"};
    Pass(draw);
    EXPECT_EQ(Ids(), expected);
    // Numbering starts again in every pass.
    Pass(draw);
    EXPECT_EQ(Ids(), expected);
    EXPECT_EQ(m_backend->PassCount(), 2);
}

// One scripted input and the answers expected with and without it. Answers are turned into strings
// so that one test body can serve buttons, toggles, text, tabs, scrolling and dragging alike.
struct InputCase {
    // Also becomes part of the test's name, so it must be unique in the table and hold only
    // letters and digits.
    const char* name;
    std::function<void(RecordingGuiBackend&)> script;
    // Draws the item that takes the input, with others around it, and shows what it answered.
    std::function<std::string()> draw;
    std::string touched;
    std::string untouched;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name rather
// than its raw bytes.
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

// Taking the base fixture along gives each case its own new backend.
class ScriptedInputTest : public RecordingGuiBackendTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(ScriptedInputTest, IsTakenOnceByTheNextPassThatDrawsItsId)
{
    const InputCase& c = GetParam();
    c.script(*m_backend);
    std::string answer;
    // A pass that does not draw the id leaves the input waiting.
    Pass([] { GUILayout::Label("elsewhere"); });
    EXPECT_TRUE(m_backend->HasPendingInput());

    Pass([&] { answer = c.draw(); });
    EXPECT_EQ(answer, c.touched);
    EXPECT_FALSE(m_backend->HasPendingInput());

    // The same drawing again, with nothing queued: the item must go back to the value its caller
    // passes in.
    Pass([&] { answer = c.draw(); });
    EXPECT_EQ(answer, c.untouched);
}

std::string Yes(bool b) { return b ? "true" : "false"; }

// Presses flip a toggle's given value, so one that is on answers false. A drag is added to the
// window's corner: {10, 20} moved by {5, -7} gives "15,13". Typed text, tabs and scroll positions
// replace the given value instead. Each case ends with the touched answer and then the untouched
// one.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ScriptedInputTest,
    ::testing::Values(
        InputCase{"PressButton", [](RecordingGuiBackend& b) { b.Press("OK"); },
                  [] {
                      // Drawn in a statement of its own because C++ does not fix the order in
                      // which the operands of + are evaluated. Inside one expression the two
                      // buttons could be drawn in either order.
                      const bool cancel = GUILayout::Button("Cancel");
                      return Yes(cancel) + Yes(GUILayout::Button("OK"));
                  }, "falsetrue",
                  "falsefalse"},
        InputCase{"PressSecondOfTwo", [](RecordingGuiBackend& b) { b.Press("OK#2"); },
                  [] {
                      // Here the order decides the ids as well: the first button drawn is "OK" and
                      // the second "OK#2". Only the second is pressed, giving "falsetrue".
                      const bool first = GUILayout::Button("OK");
                      return Yes(first) + Yes(GUILayout::Button("OK"));
                  }, "falsetrue",
                  "falsefalse"},
        InputCase{"PressButtonAt", [](RecordingGuiBackend& b) { b.Press("Go"); },
                  [] { return Yes(GUI::Button({1, 2, 30, 20}, "Go")); }, "true", "false"},
        InputCase{"PressImageButton", [](RecordingGuiBackend& b) { b.Press("<Button>"); },
                  [] { return Yes(GUILayout::Button(nullptr, "", nullptr)); }, "true", "false"},
        InputCase{"PressToggleOn", [](RecordingGuiBackend& b) { b.Press("Collapse"); },
                  [] { return Yes(GUILayout::Toggle(false, "Collapse")); }, "true", "false"},
        InputCase{"PressToggleOff", [](RecordingGuiBackend& b) { b.Press("Collapse"); },
                  [] { return Yes(GUILayout::Toggle(true, "Collapse")); }, "false", "true"},
        InputCase{"PressRepeatButton", [](RecordingGuiBackend& b) { b.Press("More"); },
                  [] { return Yes(GUILayout::RepeatButton("More")); }, "true", "false"},
        InputCase{"TypeIntoEmptyField", [](RecordingGuiBackend& b) { b.Type("<TextField>", "abc"); },
                  [] { return GUILayout::TextField("", 10); }, "abc", ""},
        InputCase{"TypeReplacesText", [](RecordingGuiBackend& b) { b.Type("old", "new"); },
                  [] { return GUILayout::TextField("old", 10); }, "new", "old"},
        InputCase{"SelectTab", [](RecordingGuiBackend& b) { b.SelectTab("<Toolbar>#2", 2); },
                  [] {
                      // The first toolbar must be drawn first to leave "#2" to the second. It
                      // keeps its 0, while the second goes from 1 to 2, so the answer is "02", and
                      // "01" once the input is used up.
                      const int first = GUILayout::Toolbar(0, kTabs);
                      return std::to_string(first) + std::to_string(GUILayout::Toolbar(1, kTabs));
                  },
                  "02", "01"},
        InputCase{"ScrollLayoutView", [](RecordingGuiBackend& b) { b.Scroll("<ScrollView>", {0, 50}); },
                  [] {
                      // Starting at 5 shows that the scripted value replaces the position: the
                      // answer is "0,50", not "0,55".
                      Vector2 position{0, 5};
                      GUILayout::ScrollViewScope scroll(position);
                      // The text is built while the view is still open, so the position must
                      // already have been written when the scope was constructed.
                      return Show(position);
                  },
                  "0,50", "0,5"},
        InputCase{"ScrollFixedView", [](RecordingGuiBackend& b) { b.Scroll("<ScrollView>", {3, 0}); },
                  [] {
                      Vector2 position;
                      GUI::ScrollViewScope scroll({0, 0, 10, 10}, position, {0, 0, 100, 10});
                      return Show(position);
                  },
                  "3,0", "0,0"},
        InputCase{"DragWindow", [](RecordingGuiBackend& b) { b.Drag("Tools", {5, -7}); },
                  [] { return Show(GUILayout::Window(1, {10, 20, 100, 100}, [](int) {}, "Tools").min()); }, "15,13",
                  "10,20"}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

TEST_F(RecordingGuiBackendTest, HeldRepeatButtonAnswersEveryPassUntilReleased)
{
    // Unlike a press, a hold is not used up by the pass that sees it; it lasts until Release is
    // called for the same id.
    m_backend->Hold("Scroll");
    std::vector<bool> answers;
    for (int pass = 0; pass < 3; ++pass) Pass([&] { answers.push_back(GUILayout::RepeatButton("Scroll")); });
    m_backend->Release("Scroll");
    Pass([&] { answers.push_back(GUILayout::RepeatButton("Scroll")); });
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, false}));
    // A hold is not a click: plain buttons of that id stay untouched.
    m_backend->Hold("Scroll");
    Pass([&] { answers.push_back(GUILayout::Button("Scroll")); });
    EXPECT_FALSE(answers.back());
}

TEST_F(RecordingGuiBackendTest, RecordsWhatEachItemWasGivenAndAnswered)
{
    // The recorded item keeps the address of the style, as the check on "Heading" shows, so the
    // style has to outlive the reads below.
    GUIStyle style{"title", 20, TextAnchor::MiddleCenter};
    const Texture2D texture("icon", 4, 4);
    const Texture2D* image = &texture;
    // All three inputs wait at once and are matched by id, so one pass can take them in whatever
    // order its items are drawn.
    m_backend->Press("On");
    m_backend->Type("draft", "final");
    m_backend->SelectTab("<Toolbar>", 1);
    Pass([&] {
        GUILayout::Label("Heading", &style);
        GUILayout::Button(image, "Pic", &style);
        GUILayout::Toggle(false, "On");
        // The id comes from the text passed in, so the input queued for "draft" lands here.
        // "final" is then cut to three characters: the item keeps "draft" as its text and records
        // "fin" as its answer.
        GUILayout::TextField("draft", 3);
        GUILayout::Toolbar(0, kTabs);
    });
    EXPECT_EQ(m_backend->Find("Heading")->style, &style);
    EXPECT_EQ(m_backend->Find("Pic")->image, image);
    EXPECT_EQ(m_backend->Find("Pic")->kind, GUIItemKind::Button);
    // The recorded value is the answer after the press, not the false that was passed in.
    EXPECT_TRUE(m_backend->Find("On")->value);
    EXPECT_EQ(m_backend->Find("draft")->text, "draft");
    EXPECT_EQ(m_backend->Find("draft")->answer, "fin");
    EXPECT_EQ(m_backend->Find("<Toolbar>")->selected, 1);
    EXPECT_EQ(m_backend->Find("<Toolbar>")->texts, kTabs);
    EXPECT_EQ(m_backend->Find("missing"), nullptr);
}

TEST_F(RecordingGuiBackendTest, FindsByKindAndByTextInTheLastFinishedPass)
{
    Pass([] {
        GUILayout::Button("Info 3");
        GUILayout::Label("<color=#ff0000ff>Error 1</color>");
        GUILayout::Button("Warning 0");
        GUILayout::Toolbar(0, kTabs);
    });
    const auto buttons = m_backend->FindAll(GUIItemKind::Button);
    // Stops the test here on a wrong count, as the indexing below would otherwise run past the
    // end.
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->id, "Info 3");
    EXPECT_EQ(buttons[1]->id, "Warning 0");
    // FindText accepts a part of the text, even one surrounded by markup, and also searches a
    // toolbar's labels. Find, by contrast, wants the id.
    EXPECT_EQ(m_backend->FindText("Error")->kind, GUIItemKind::Label);
    EXPECT_EQ(m_backend->FindText("Three")->kind, GUIItemKind::Toolbar);
    EXPECT_EQ(m_backend->FindText("Fatal"), nullptr);

    // While the next pass is open, the finished one is what is read.
    GUI::BeginPass();
    GUILayout::Label("new");
    EXPECT_EQ(m_backend->Find("new"), nullptr);
    EXPECT_NE(m_backend->Find("Info 3"), nullptr);
    // The open pass has its own list, which already holds the new label although Find cannot see
    // it yet.
    EXPECT_EQ(m_backend->CurrentPass().size(), 1u);
    GUI::EndPass();
    EXPECT_NE(m_backend->Find("new"), nullptr);
}

// The limit counts characters, not bytes. Zero keeps nothing and -1 means no limit.
struct CutCase {
    const char* typed;
    int maxLength;
    const char* expected;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << '"' << c.typed << "\" max " << c.maxLength; }

// Shares the base fixture, so text typed in one case cannot reach the next.
class TextFieldCutTest : public RecordingGuiBackendTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(TextFieldCutTest, CutsToMaxLengthInWholeCharacters)
{
    const CutCase& c = GetParam();
    m_backend->Type("<TextField>", c.typed);
    std::string typed;
    std::string given;
    Pass([&] {
        // An empty field has the id "<TextField>", which is where the typed text was sent. The
        // next field is named by its own text and gets no input, so the two calls check typed and
        // given text separately.
        typed = GUILayout::TextField("", c.maxLength);
        given = GUILayout::TextField(c.typed, c.maxLength);
    });
    EXPECT_EQ(typed, c.expected);
    // A field's own text longer than its limit is cut the same way.
    EXPECT_EQ(given, c.expected);
}

// In UTF-8 the lead byte C3 starts a two-byte character and F0 a four-byte one. With a limit of 2,
// "h\xC3\xA9llo" keeps three bytes and "a\xF0\x9F\x98\x80z" keeps five; a cut after two bytes
// would split a character and leave invalid text.
INSTANTIATE_TEST_SUITE_P(
    Utf8, TextFieldCutTest,
    ::testing::Values(CutCase{"hello", 3, "hel"}, CutCase{"hello", 5, "hello"}, CutCase{"hi", 8, "hi"},
                      CutCase{"abc", 0, ""}, CutCase{"h\xC3\xA9llo", 2, "h\xC3\xA9"},
                      CutCase{"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 2, "\xE6\x97\xA5\xE6\x9C\xAC"},
                      CutCase{"a\xF0\x9F\x98\x80z", 2, "a\xF0\x9F\x98\x80"},
                      CutCase{"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 1, "\xF0\x9F\x98\x80"},
                      CutCase{"no limit", -1, "no limit"}));

TEST_F(RecordingGuiBackendTest, LayoutItemsFlowInGroupsAndScaleWithTheMatrix)
{
    for (const float scale : {1.0f, 2.0f}) {
        // Set before the pass because the layout scales its rectangles as the items are drawn.
        GUI::SetMatrix(GUIMatrix::Scale(scale));
        Pass([] {
            GUILayout::Label("abc");                      // 3 * 8 + 10 wide
            GUILayout::Button("Wide", {.width = 100});    // its width option wins
            // Its natural width would be 8 * 8 + 10 = 74, which the option limits to 40.
            GUILayout::Label("abcdefgh", {.maxWidth = 40});
            {
                // The row is as wide as its items together, 18 + 26 = 44, and as high as the
                // tallest, 30. It starts at y 60 below three lines of 20, so "under" lands at 90.
                GUILayout::HorizontalScope row;
                GUILayout::Label("a");
                GUILayout::Button("bb", {.height = 30});
            }
            GUILayout::Label("under");
            GUI::Box({7, 8, 9, 10}, "fixed");
        });
        // Find returns null for an unknown id, so each name used here must have been drawn in the
        // pass.
        const auto at = [&](const char* id) { return m_backend->Find(id)->rect; };
        const auto scaled = [&](Rect r) { return Rect{r.x * scale, r.y * scale, r.width * scale, r.height * scale}; };
        // Adds the scale to each failure message, as the same checks run for both values.
        SCOPED_TRACE(scale);
        EXPECT_EQ(at("abc"), scaled({0, 0, 34, 20}));
        EXPECT_EQ(at("Wide"), scaled({0, 20, 100, 20}));
        EXPECT_EQ(at("abcdefgh"), scaled({0, 40, 40, 20}));
        EXPECT_EQ(at("<BeginHorizontal>"), scaled({0, 60, 44, 30}));
        EXPECT_EQ(at("a"), scaled({0, 60, 18, 20}));
        EXPECT_EQ(at("bb"), scaled({18, 60, 26, 30}));
        EXPECT_EQ(at("under"), scaled({0, 90, 50, 20}));
        // Fixed items keep the rectangle they were given.
        EXPECT_EQ(at("fixed"), (Rect{7, 8, 9, 10}));
    }
}

TEST_F(RecordingGuiBackendTest, WindowContentFlowsFromTheWindowAndTakesNoRoomOutside)
{
    int drawnId = 0;
    Pass([&] {
        GUILayout::Label("before");
        // The callback gets the number passed to Window. Its labels flow from the window's corner
        // at {100, 50}, the second 20 lower, while the outer flow stays where "before" left it, so
        // "after" sits at y 20.
        GUILayout::Window(7, {100, 50, 300, 200}, [&](int id) {
            drawnId = id;
            GUILayout::Label("inside");
            GUILayout::Label("second");
        }, "Tools");
        GUILayout::Label("after");
    });
    EXPECT_EQ(drawnId, 7);
    EXPECT_EQ(m_backend->Find("Tools")->rect, (Rect{100, 50, 300, 200}));
    EXPECT_EQ(m_backend->Find("inside")->rect.min(), (Vector2{100, 50}));
    EXPECT_EQ(m_backend->Find("second")->rect.min(), (Vector2{100, 70}));
    EXPECT_EQ(m_backend->Find("after")->rect.min(), (Vector2{0, 20}));
}

TEST_F(RecordingGuiBackendTest, EndPassClosesWhatAThrowerLeftOpen)
{
    GUI::BeginPass();
    try {
        GUILayout::Window(1, {0, 0, 100, 100}, [&](int) {
            // Called on the backend directly and not through a scope, so unwinding closes neither
            // this group nor the scroll view. That leaves both for EndPass.
            m_backend->BeginVertical(nullptr);
            Vector2 position;
            m_backend->BeginScrollView(position, {});
            GUILayout::Label("line");
            throw std::runtime_error("page failed");
        }, "Tools");
    } catch (const std::runtime_error&) {
    }
    GUI::EndPass();
    std::vector<GUIItemKind> kinds;
    for (const Item& item : m_backend->Items()) kinds.push_back(item.kind);
    // EndPass adds the missing closes innermost first: the scroll view, then the vertical group.
    // The window gets no closing item.
    EXPECT_EQ(kinds, (std::vector<GUIItemKind>{GUIItemKind::Window, GUIItemKind::BeginVertical,
                                               GUIItemKind::BeginScrollView, GUIItemKind::Label,
                                               GUIItemKind::EndScrollView, GUIItemKind::EndGroup}));

    // The next pass starts from an empty group stack: its first item flows at the origin,
    // and a stray close has nothing to close.
    Pass([&] {
        // Records no item either, which is why the pass holds the label alone.
        m_backend->EndGroup();
        GUILayout::Label("fresh");
    });
    EXPECT_EQ(m_backend->Items().size(), 1u);
    EXPECT_EQ(m_backend->Find("fresh")->rect.min(), (Vector2{0, 0}));
}

}  // namespace
}  // namespace Engine
