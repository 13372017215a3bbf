/*
 * Drives the immediate-mode GUI calls through an ImGuiBackend and checks their answers, the item
 * rectangles and the draw list a pass leaves. The fixture installs the backend behind the static
 * GUI class, draws content inside one window per pass and injects pointer, key and text input
 * between passes. Input is seen only by passes drawn after it, so a test draws, looks up a
 * rectangle, injects, then draws again. Items are found by their raw text, by a name such as
 * <TextField> when they have none, and with a #n suffix when the same one repeats.
 */
#include "platform/gui/imgui/ImGuiBackend.h"

#include "platform/gui/Gui.h"
#include "tests/support/EngineFixture.h"

#include <imgui.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Engine::GUI;
using Engine::GUILayout;
using Engine::ImGuiBackend;
using Engine::Rect;
using Engine::Vector2;

namespace {

const Rect kWindow{20, 20, 300, 200};

class ImGuiBackendTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // GUI owns the backend; the fixture keeps only a raw pointer to it. The cast relies on
        // SetBackend handing back the backend it was just given.
        m_backend = static_cast<ImGuiBackend*>(GUI::SetBackend(std::make_unique<ImGuiBackend>()));
    }
    void TearDown() override
    {
        // Backend and matrix are static state of GUI, so both are reset: a scale left over from
        // one test would resize the items of the next. m_backend must not be used after this.
        GUI::SetBackend(nullptr);
        GUI::SetMatrix({});
        EngineTest::TearDown();
    }

    ImGuiBackend& backend() { return *m_backend; }

    // One pass drawing `content` inside a window at kWindow.
    void Pass(const std::function<void()>& content)
    {
        // Id 0 and the rectangle are the same in each pass and the returned rectangle is dropped,
        // so the window stays at kWindow.
        GUI::BeginPass();
        GUILayout::Window(0, kWindow, [&](int) { content(); }, "Test");
        GUI::EndPass();
    }
    // A new window shows from its second pass on: these make it hoverable.
    void Passes(int n, const std::function<void()>& content)
    {
        for (int i = 0; i < n; ++i) Pass(content);
    }

    // Needs a pass that has already drawn the item. A missing one fails the test but still returns
    // an empty rectangle, so the caller runs on.
    Rect RectOf(const std::string& id)
    {
        const auto rect = backend().LastItemRect(id);
        EXPECT_TRUE(rect.has_value()) << id;
        return rect.value_or(Rect{});
    }

    // Down in one pass, up in the next, over the item's centre.
    void Click(const std::string& id)
    {
        // Both events are queued at once but reach separate passes, so the answer shows only after
        // two more passes have been drawn.
        const Vector2 centre = RectOf(id).center();
        backend().InjectPointer(centre, true);
        backend().InjectPointer(centre, false);
    }

private:
    ImGuiBackend* m_backend = nullptr;
};

TEST_F(ImGuiBackendTest, APassDrawsALabelAndAButtonIntoTheDrawList)
{
    // Starts true, so the check for false also proves that the button's answer was stored.
    bool pressed = true;
    Passes(2, [&] {
        GUILayout::Label("Hello");
        pressed = GUILayout::Button("<b>Press</b>");
    });
    EXPECT_FALSE(pressed);
    const Rect label = RectOf("Hello");
    const Rect button = RectOf("<b>Press</b>");
    EXPECT_GT(label.width, 0);
    EXPECT_GT(button.width, 0);
    EXPECT_GT(button.y, label.y);
    EXPECT_TRUE(kWindow.Contains(label.min()));
    EXPECT_TRUE(kWindow.Contains(button.max()));

    const Engine::DrawList& frame = backend().LastFrame();
    ASSERT_FALSE(frame.commands.empty());
    EXPECT_FALSE(frame.vertices.empty());
    bool usesFont = false;
    // Each command draws whole triangles from a slice of the index buffer that has to end inside
    // it, under a clip rectangle that is not inverted. Text was drawn, so at least one command
    // must use the font texture.
    for (const Engine::DrawCommand& command : frame.commands) {
        usesFont = usesFont || command.texture == ImGuiBackend::kFontTexture;
        EXPECT_EQ(command.indexCount % 3, 0u);
        ASSERT_LE(command.indexOffset + command.indexCount, frame.indices.size());
        EXPECT_LE(command.clipMinX, command.clipMaxX);
    }
    EXPECT_TRUE(usesFont);
    // The indices are checked against the whole vertex list, as one past its end would make a
    // renderer read beyond the buffer.
    for (std::uint32_t index : frame.indices) ASSERT_LT(index, frame.vertices.size());

    const auto& atlas = backend().FontAtlasRgba();
    // Four bytes a pixel. The cast comes first so that the product is computed as size_t.
    ASSERT_EQ(atlas.size(), static_cast<std::size_t>(backend().FontAtlasWidth()) * backend().FontAtlasHeight() * 4);
    EXPECT_NE(std::count_if(atlas.begin(), atlas.end(), [](std::uint8_t b) { return b != 0; }), 0);
}

TEST_F(ImGuiBackendTest, AClickOnAButtonAnswersTrueInThePassItIsReleased)
{
    std::vector<bool> answers;
    const auto draw = [&] { answers.push_back(GUILayout::Button("Go")); };
    Passes(2, draw);
    Click("Go");
    Passes(3, draw);
    // Two passes before the click, then down, up and idle: only the fourth answer is true, and the
    // click is not reported again in the fifth.
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false, true, false}));

    // Pressed and released away from it: no click.
    answers.clear();
    const Rect go = RectOf("Go");
    backend().InjectPointer({go.xMax() + 200, go.yMax() + 200}, true);
    backend().InjectPointer({go.xMax() + 200, go.yMax() + 200}, false);
    Passes(3, draw);
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
}

TEST_F(ImGuiBackendTest, EqualTextsAreSeparateItems)
{
    bool first = false, second = false;
    const auto draw = [&] {
        // The call stands to the left of || so the button is drawn in each pass. The other way
        // round, a flag that is already true would skip the call and change what is laid out.
        first = GUILayout::Button("Same") || first;
        second = GUILayout::Button("Same") || second;
    };
    Passes(2, draw);
    // ImGui derives an item's identity from its label, so two equal labels need something more to
    // tell them apart. The different rows show that both were drawn and recorded.
    EXPECT_NE(RectOf("Same").y, RectOf("Same#2").y);
    Click("Same#2");
    Passes(2, draw);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
}

TEST_F(ImGuiBackendTest, AButtonWhoseTextChangesDuringAClickStillAnswers)
{
    // A badge's count can change between the pass a click goes down in and the one it ends in.
    int count = 0;
    bool pressed = false;
    // The text differs in each pass: 0 and 1 before the click, 2 when the pointer goes down, 3
    // when it comes up. The press is answered only if the button's identity does not depend on its
    // text.
    const auto draw = [&] { pressed = GUILayout::Button("<b>" + std::to_string(count++) + "</b>") || pressed; };
    Passes(2, draw);
    Click("<b>1</b>");
    Passes(2, draw);
    EXPECT_TRUE(pressed);
}

TEST_F(ImGuiBackendTest, TypingIntoAFieldKeepsAtMostItsLengthInCodePoints)
{
    std::string text;
    // The field keeps no text for the caller: what it returns has to be passed in again on the
    // next pass.
    const auto draw = [&] { text = GUILayout::TextField(text, 4, {200, 25}); };
    Passes(2, draw);
    EXPECT_NEAR(RectOf("<TextField>").width, 200, 1);
    Click("<TextField>");
    // The click must be drawn through before text is injected, as only a focused field takes
    // typing.
    Passes(2, draw);
    backend().InjectText("héllo");
    Pass(draw);
    // "héllo" is five code points in six bytes. A limit of 4 counted in bytes would stop at "hél".
    EXPECT_EQ(text, "héll");
    backend().InjectKey(Engine::KeyCode::Back);
    backend().InjectKey(Engine::KeyCode::Back);
    // More passes than keys, so that two presses of the same key can be taken one after the other.
    Passes(4, draw);
    EXPECT_EQ(text, "hé");
}

TEST_F(ImGuiBackendTest, ContentThatThrowsLeavesTheContextUsable)
{
    Engine::IGuiBackend* gui = GUI::backend();
    // The exception leaves through two open scopes and the window itself, so all three are unwound
    // in the middle of a pass.
    const auto throwing = [&](int) {
        GUILayout::VerticalScope group;
        Vector2 scroll;
        GUILayout::ScrollViewScope view(scroll);
        GUILayout::Label("before");
        throw std::runtime_error("drawing failed");
    };
    // Runs twice, so the second pass has to start from whatever the first one left.
    for (int i = 0; i < 2; ++i) {
        GUI::BeginPass();
        EXPECT_THROW(GUILayout::Window(0, kWindow, throwing, "Broken"), std::runtime_error);
        // A caller that opened scopes without closing them.
        gui->BeginVertical(nullptr);
        gui->BeginScrollView({}, {});
        gui->BeginHorizontal(nullptr);
        // Ends the pass with three groups still open.
        GUI::EndPass();
    }
    bool pressed = false;
    // Drawn under window id 0 again, the one whose content threw, and the button there must still
    // take a click.
    const auto draw = [&] { pressed = GUILayout::Button("Again") || pressed; };
    Passes(2, draw);
    Click("Again");
    Passes(2, draw);
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(backend().LastFrame().vertices.empty());
}

TEST_F(ImGuiBackendTest, HostileTextIsDrawnAsItsCharacters)
{
    // The default font is monospaced: a text drawn literally is as wide as any other of its length.
    Passes(2, [&] {
        // Both labels have seven characters, so equal widths show that nothing was expanded as a
        // format.
        GUILayout::Label("%s%n{0}");
        GUILayout::Label("abcdefg");
        GUILayout::Button("%s%n{0}");
        GUI::Label({0, 150, 200, 20}, "%n%n%n%n");
    });
    EXPECT_GT(backend().LastFrame().vertices.size(), 0u);
    EXPECT_FLOAT_EQ(RectOf("%s%n{0}").width, RectOf("abcdefg").width);
    // The button repeats the label's text and is recorded as #2, so the numbering runs across
    // kinds of item.
    EXPECT_TRUE(backend().LastItemRect("%s%n{0}#2").has_value());
}

TEST_F(ImGuiBackendTest, DraggingTheStripMovesTheWindow)
{
    Rect window{50, 50, 200, 120};
    const auto pass = [&] {
        GUI::BeginPass();
        // The moved rectangle is returned and has to be passed in again; a caller that drops it
        // would see the window snap back.
        window = GUILayout::Window(3, window, [](int) {
            GUILayout::Label("body");
            // The strip is in the window's own coordinates: its top 20 units over the full width
            // of 200.
            GUI::DragWindow({0, 0, 200, 20});
        }, "Drag me");
        GUI::EndPass();
    };
    pass();
    pass();
    // The press at (60, 55) is (10, 5) inside the window, so it lands on the strip.
    backend().InjectPointer({60, 55}, true);
    backend().InjectPointer({100, 85}, true);
    backend().InjectPointer({100, 85}, false);
    for (int i = 0; i < 4; ++i) pass();
    // The pointer went 40 right and 30 down, so (50, 50) becomes (90, 80) and the size stays.
    EXPECT_EQ(window, (Rect{90, 80, 200, 120}));
}

TEST_F(ImGuiBackendTest, AScrollViewGoesToTheEndForTheLargestPositionAndFollowsTheWheel)
{
    Vector2 position{0, FLT_MAX};
    const auto draw = [&] {
        // The scope takes the position by reference and writes back where the view really is,
        // which turns FLT_MAX into the true end.
        GUILayout::ScrollViewScope view(position, {-1, 100});
        for (int i = 0; i < 40; ++i) GUILayout::Label("line " + std::to_string(i));
    };
    Passes(3, draw);
    // ImGui learns how tall the content is by drawing it, so the end is asked for again once some
    // passes have measured it.
    position = {0, FLT_MAX};
    Pass(draw);
    const float end = position.y;
    EXPECT_GT(end, 100);
    // Forty lines of less than 20 each: the end must lie below 800, which shows the position was
    // clamped.
    EXPECT_LT(end, 40 * 20);
    Pass(draw);
    // Feeding the clamped end back in must not make it drift.
    EXPECT_EQ(position.y, end);

    const Rect view = RectOf("<ScrollView>");
    // The pointer goes over the view first, as the wheel scrolls what is under it. A positive step
    // scrolls up, so the position falls.
    backend().InjectPointer(view.center(), false);
    backend().InjectWheel(1);
    Passes(2, draw);
    EXPECT_LT(position.y, end);
    EXPECT_GE(position.y, 0);
}

TEST_F(ImGuiBackendTest, AFixedScrollViewScrollsItsContentAndLeavesTheLayoutAlone)
{
    // A drop-down list as the command pages draw one: 8 rows of 25 in a view 100 high.
    Vector2 position;
    int chosen = -1;
    const auto draw = [&](bool withList) {
        GUILayout::Label("above");
        if (withList) {
            GUI::ScrollViewScope view({5, 60, 200, 100}, position, {0, 0, 180, 200});
            GUI::Box({0, 0, 200, 200}, "");
            for (int i = 0; i < 8; ++i) {
                // Rows are placed in the content's coordinates: row 7 runs from 175 to 200, below
                // a view 100 high until it is scrolled. Their empty texts make the buttons known
                // as <Button>, numbered from the first row.
                if (GUI::Button({0, 25.0f * i, 200, 25}, "")) chosen = i;
                GUI::Label({5, 25.0f * i, 200, 25}, "<b>entry " + std::to_string(i) + "</b>");
            }
        }
        GUILayout::Label("below");
    };
    Passes(2, [&] { draw(false); });
    const Rect below = RectOf("below");
    Passes(2, [&] { draw(true); });
    // A fixed view takes no room in the layout, so the label after it has the same rectangle with
    // and without the list.
    EXPECT_EQ(RectOf("below"), below);
    EXPECT_EQ(RectOf("<ScrollView>").height, 100);

    position = {0, FLT_MAX};
    Passes(2, [&] { draw(true); });
    EXPECT_NEAR(position.y, 100, 20);  // the content's end, less the view (and a scrollbar)
    // Scrolled to the end, the view's top shows entry 4 and on.
    const Rect view = RectOf("<ScrollView>");
    // Rectangles come back in screen coordinates with the scroll applied, so a visible last row
    // has to lie within the view's own rectangle. The click below depends on that.
    const Rect last = RectOf("<b>entry 7</b>");
    EXPECT_GT(last.y, view.y);
    EXPECT_LE(last.yMax(), view.yMax() + 1);
    // The eighth button is row 7, as rows count from 0.
    Click("<Button>#8");
    Passes(2, [&] { draw(true); });
    EXPECT_EQ(chosen, 7);
}

TEST_F(ImGuiBackendTest, TabsTogglesAndRepeatButtonsAnswerTheirClicks)
{
    int tab = 0;
    bool on = false;
    int held = 0;
    const std::vector<std::string> tabs{"<b>One</b>", "<b>Two</b>", "<b>Close</b>"};
    const auto draw = [&] {
        tab = GUILayout::Toolbar(tab, tabs);
        on = GUILayout::Toggle(on, "Flag");
        if (GUILayout::RepeatButton("Hold")) ++held;
    };
    Passes(2, draw);
    // A tab is recorded under the toolbar's name, a slash and its own text. This is the third, so
    // the toolbar answers index 2.
    Click("<Toolbar>/<b>Close</b>");
    Passes(2, draw);
    EXPECT_EQ(tab, 2);
    Click("Flag");
    Passes(2, draw);
    EXPECT_TRUE(on);
    Click("Flag");
    Passes(2, draw);
    EXPECT_FALSE(on);

    backend().InjectPointer(RectOf("Hold").center(), true);
    Passes(4, draw);
    backend().InjectPointer(RectOf("Hold").center(), false);
    Passes(2, draw);
    // A repeat button answers true in each pass it is held: four passes down count four, and the
    // two after the release add none.
    EXPECT_EQ(held, 4);
}

TEST_F(ImGuiBackendTest, TheGuiScaleGrowsTextAndFixedRectangles)
{
    const auto draw = [] {
        GUILayout::Label("scaled");
        GUI::Box({10, 100, 50, 20}, "box");
    };
    Passes(2, draw);
    // Taken at scale 1, before the matrix changes, to compare with the doubled sizes below.
    const Rect small = RectOf("scaled");
    const Rect box = RectOf("box");
    GUI::SetMatrix(Engine::GUIMatrix::Scale(2));
    Passes(2, draw);
    EXPECT_NEAR(RectOf("scaled").width, small.width * 2, 1);
    EXPECT_NEAR(RectOf("scaled").height, small.height * 2, 1);
    EXPECT_FLOAT_EQ(RectOf("box").width, box.width * 2);
    // The window's own x scales too, from 20 to 40, so each offset is measured from the window as
    // drawn at that scale, and it must double.
    EXPECT_FLOAT_EQ(RectOf("box").x - kWindow.x * 2, (box.x - kWindow.x) * 2);
}

TEST_F(ImGuiBackendTest, ItemsOutsideAPassDrawNothingAndAnswerUntouched)
{
    // No pass has begun, so each call has to hand back its input or answer no. The window's
    // content must not run at all, hence the FAIL inside it.
    Engine::IGuiBackend& gui = backend();
    EXPECT_FALSE(gui.Button("x", nullptr, nullptr, {}));
    EXPECT_EQ(gui.TextField("kept", 10, {}), "kept");
    EXPECT_EQ(gui.BeginScrollView({3, 4}, {}), (Vector2{3, 4}));
    EXPECT_EQ(gui.Window(1, kWindow, [](int) { FAIL(); }, "w", nullptr), kWindow);
    // An end without a beginning has to return quietly.
    gui.EndPass();
}

TEST(ImGuiBackendContextTest, LeavesWhicheverContextWasCurrent)
{
    // ImGui keeps its current context in a global, so a backend that makes its own must put back
    // the one it found, both when it is built and when it is destroyed.
    ImGuiContext* outer = ImGui::CreateContext();
    ImGui::SetCurrentContext(outer);
    {
        ImGuiBackend backend;
        EXPECT_EQ(ImGui::GetCurrentContext(), outer);
    }
    EXPECT_EQ(ImGui::GetCurrentContext(), outer);
    ImGui::DestroyContext(outer);
    // Destroying the current context leaves none current, so a context the backend had left in
    // place would show here.
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
}

}  // namespace
