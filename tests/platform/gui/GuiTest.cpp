// The GUI facade: what it answers with no backend, the skin and matrix a StateScope puts back
// however it is left, and the groups its scopes close even when an exception leaves them.
#include "platform/gui/Gui.h"

#include "platform/gui/RecordingGuiBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {
namespace {

// The tests act on state shared by the whole process: one backend, one skin pointer and one matrix
// that the GUI and GUILayout calls read. TearDown therefore puts all three back after each test,
// or a skin or scale set here would leak into the next one. Tests of plain answers run with no
// backend, while tests of what was drawn install a recording backend, draw between BeginPass and
// EndPass, and then read the recorded items.
class GuiTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        GUI::SetBackend(nullptr);
        GUI::SetSkin(nullptr);
        GUI::SetMatrix({});
    }

    // The cast holds because SetBackend returns the object it has just been given. The reference
    // is good only while that backend stays installed.
    static RecordingGuiBackend& Install()
    {
        return static_cast<RecordingGuiBackend&>(*GUI::SetBackend(std::make_unique<RecordingGuiBackend>()));
    }
};

TEST_F(GuiTest, WithoutABackendEveryItemAnswersAsUntouched)
{
    GUI::SetBackend(nullptr);
    GUI::BeginPass();
    const std::vector<std::string> tabs{"A", "B", "C"};
    EXPECT_FALSE(GUI::Button({0, 0, 10, 10}, "Go"));
    EXPECT_FALSE(GUILayout::Button("Go"));
    EXPECT_FALSE(GUILayout::RepeatButton("Go"));
    EXPECT_TRUE(GUILayout::Toggle(true, "On"));
    EXPECT_FALSE(GUILayout::Toggle(false, "Off"));
    // Not even cut to its length: nothing was typed.
    EXPECT_EQ(GUILayout::TextField("abcdef", 2), "abcdef");
    // The given index comes back unchanged; 2 is the last of the three tabs.
    EXPECT_EQ(GUILayout::Toolbar(2, tabs), 2);

    // The flag shows that the content callback is not run at all, while the window still answers
    // with the rectangle it was given.
    bool drawn = false;
    const Rect rect{5, 6, 70, 80};
    EXPECT_EQ(GUILayout::Window(1, rect, [&](int) { drawn = true; }, "Title"), rect);
    EXPECT_FALSE(drawn);

    // Both scopes take the position by reference and could write to it, so a start other than zero
    // shows that neither does.
    Vector2 position{3, 4};
    { GUILayout::ScrollViewScope scroll(position); }
    { GUI::ScrollViewScope scroll({0, 0, 10, 10}, position, {0, 0, 10, 100}); }
    EXPECT_EQ(position, (Vector2{3, 4}));
    GUI::EndPass();
}

TEST_F(GuiTest, SkinFallsBackToTheDefaultAndFindsStylesByName)
{
    EXPECT_EQ(GUI::skin(), &GUI::DefaultSkin());
    // SetSkin keeps the address, not a copy, so this local must stay alive for as long as it is
    // the current skin.
    GUISkin mine;
    mine.name = "mine";
    // Lookup goes by the style's own name, not by the member that holds it. After this, "box"
    // finds nothing, and the default skin is not searched in its place.
    mine.box.name = "frame";
    GUI::SetSkin(&mine);
    EXPECT_EQ(GUI::skin(), &mine);
    EXPECT_EQ(GUI::Style("frame"), &mine.box);
    EXPECT_EQ(GUI::Style("box"), nullptr);
    GUI::SetSkin(nullptr);
    EXPECT_EQ(GUI::skin(), &GUI::DefaultSkin());
    EXPECT_EQ(GUI::Style("box"), &GUI::DefaultSkin().box);
}

TEST_F(GuiTest, StateScopeRestoresSkinAndMatrixHoweverItIsLeft)
{
    GUISkin outer;
    GUISkin inner;
    GUI::SetSkin(&outer);
    // Neither 1.5 nor 3 is the identity, so a scope that merely reset the matrix would fail the
    // checks below.
    GUI::SetMatrix(GUIMatrix::Scale(1.5f));

    {
        GUI::StateScope state;
        GUI::SetSkin(&inner);
        GUI::SetMatrix(GUIMatrix::Scale(3));
    }
    EXPECT_EQ(GUI::skin(), &outer);
    EXPECT_EQ(GUI::matrix(), GUIMatrix::Scale(1.5f));

    // Unwinding destroys the scope before the exception is caught, so the outer skin and matrix
    // must already be back when the checks run.
    EXPECT_THROW(
        {
            GUI::StateScope state;
            GUI::SetSkin(&inner);
            GUI::SetMatrix(GUIMatrix::Scale(3));
            throw std::runtime_error("draw failed");
        },
        std::runtime_error);
    EXPECT_EQ(GUI::skin(), &outer);
    EXPECT_EQ(GUI::matrix(), GUIMatrix::Scale(1.5f));
}

TEST_F(GuiTest, ScopesCloseTheirGroupsEvenWhenAnExceptionLeavesThem)
{
    RecordingGuiBackend& recording = Install();
    GUI::BeginPass();
    try {
        GUILayout::VerticalScope vertical(GUI::Style("box"));
        GUILayout::HorizontalScope horizontal;
        Vector2 position;
        GUILayout::ScrollViewScope scroll(position);
        GUI::ScrollViewScope fixed({0, 0, 10, 10}, position, {0, 0, 10, 100});
        throw std::runtime_error("draw failed");
    } catch (const std::runtime_error&) {
    }
    GUILayout::Label("after");
    GUI::EndPass();

    std::vector<GUIItemKind> kinds;
    for (const auto& item : recording.Items()) kinds.push_back(item.kind);
    // Four opens are followed by four closes, innermost first: both scroll views, then the
    // horizontal and the vertical group, which share one closing kind. The label comes last
    // because unwinding finished before it was drawn.
    EXPECT_EQ(kinds, (std::vector<GUIItemKind>{GUIItemKind::BeginVertical, GUIItemKind::BeginHorizontal,
                                               GUIItemKind::BeginScrollView, GUIItemKind::BeginScrollView,
                                               GUIItemKind::EndScrollView, GUIItemKind::EndScrollView,
                                               GUIItemKind::EndGroup, GUIItemKind::EndGroup, GUIItemKind::Label}));
    EXPECT_EQ(recording.Items().front().style, &GUI::DefaultSkin().box);
    // Back in the outer flow: the label sits under the closed group, not inside it.
    EXPECT_EQ(recording.Find("after")->rect.x, 0);
}

TEST_F(GuiTest, ScrollViewScopesHandBackTheScrolledPositionAtOnce)
{
    RecordingGuiBackend& recording = Install();
    // Both kinds of scroll view share one numbering, so the fixed view drawn second is "#2".
    recording.Scroll("<ScrollView>", {0, 40});
    recording.Scroll("<ScrollView>#2", {7, 0});
    GUI::BeginPass();
    Vector2 layout;
    Vector2 fixed;
    {
        GUILayout::ScrollViewScope scroll(layout);
        EXPECT_EQ(layout, (Vector2{0, 40}));
    }
    {
        GUI::ScrollViewScope scroll({0, 0, 10, 10}, fixed, {0, 0, 100, 10});
        EXPECT_EQ(fixed, (Vector2{7, 0}));
    }
    GUI::EndPass();
}

TEST_F(GuiTest, SetBackendReplacesAndRemovesTheInstalledOne)
{
    IGuiBackend* first = GUI::SetBackend(std::make_unique<RecordingGuiBackend>());
    EXPECT_EQ(GUI::backend(), first);
    // From here on `first` must be treated as dead, so only the new pointer is compared.
    IGuiBackend* second = GUI::SetBackend(std::make_unique<RecordingGuiBackend>());
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(GUI::backend(), second);
    EXPECT_EQ(GUI::SetBackend(nullptr), nullptr);
    EXPECT_EQ(GUI::backend(), nullptr);
}

}  // namespace
}  // namespace Engine
