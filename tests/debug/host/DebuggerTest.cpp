// The console host on the recording backend: creation, scale, the badge, the full window's
// tabs, closing, the mask object and a page that throws.
#include "debug/commands/Button.h"
#include "debug/commands/Code.h"
#include "debug/commands/Select.h"
#include "debug/console/Console.h"
#include "debug/device/WindowSize.h"
#include "debug/host/Debugger.h"
#include "platform/engine/assets/Texture2D.h"
#include "tests/debug/host/HostFixture.h"
#include "tests/debug/host/ProbeWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Quillborne::DebugConsole;
using Quillborne::DebugConsole::Testing::HostTest;
using Quillborne::DebugConsole::Testing::ProbeWindow;
using Item = Engine::RecordingGuiBackend::Item;
using Names = std::vector<std::string>;

// Title of the full window. Finding it in a pass means the full window was drawn; its absence is
// how the tests recognise the badge.
constexpr const char* kTitle = "<b>DEBUGGER</b>";

// Tests build a host with MakeHost and take one Step so that its pages exist. They then add probes
// and read the journal for the calls those probes received.
class DebuggerTest : public HostTest {
protected:
    // A page added after the host's own six, which notes what it is told.
    ProbeWindow& AddProbe(const std::string& path, std::string name = "probe")
    {
        auto page = std::make_unique<ProbeWindow>(&journal, std::move(name));
        // Taken before the move, while page still owns the object. The manager owns it afterwards,
        // and the reference lasts as long as the page stays registered.
        ProbeWindow& probe = *page;
        // A refused page would come back as null, so this also guards the reference returned
        // below.
        EXPECT_EQ(host->Manager().RegisterDebuggerWindow(path, std::move(page)), &probe);
        return probe;
    }
    // The plain id finds the root's tab row, which is drawn first. A nested group's row in the
    // same pass gets the id "<Toolbar>#2".
    const Item* Toolbar(const char* id = "<Toolbar>") const { return gui->Find(id); }

    std::vector<std::string> journal;
};

// With set false the field is left untouched, which shows the built-in 1.5. A scale of 0 or -2
// becomes 0.1, while 2.5 passes through unchanged.
TEST_F(DebuggerTest, TheInitialScaleOfZeroOrLessBecomesATenthAndTheDefaultIsOneAndAHalf)
{
    struct Case {
        bool set;
        float initial;
        float expected;
    };
    const Case cases[] = {{false, 0, 1.5f}, {true, 0, 0.1f}, {true, -2, 0.1f}, {true, 2.5f, 2.5f}};
    for (const Case& c : cases) {
        Debugger& made = MakeHost([&](Debugger& d) {
            if (c.set) d.m_initWindowScale = c.initial;
        });
        EXPECT_FLOAT_EQ(made.WindowScale, c.expected) << c.initial;
        // This value is shared by all hosts and takes the corrected scale of the host just made,
        // so it has to be compared before the next case creates another.
        EXPECT_FLOAT_EQ(Debugger::DefaultWindowScale, c.expected);
        EXPECT_FALSE(made.ShowFullWindow);
        EXPECT_EQ(made.IconRect, Debugger::DefaultIconRect);
        EXPECT_EQ(made.WindowRect, Debugger::DefaultWindowRect);
        world().DestroyImmediate(&made.sceneObject());
    }
}

// The total scale is the window scale times the adaptive factor. At 1920 wide that is 1.5 * 1920 /
// 960 = 3, and at 960 wide it is 1.5.
TEST_F(DebuggerTest, EverythingIsDrawnAtTheScaleTimesScreenWidthOver960AndFollowsAResize)
{
    Engine::Screen::SetSize(1920, 1080);
    MakeHost();
    // The factor is already right after creation, before any frame has run.
    EXPECT_FLOAT_EQ(host->UiAdaptiveScale(), 2);
    Step();
    Engine::GUIMatrix seen;
    // The matrix is copied while the page draws, because the host puts the old one back when its
    // pass ends.
    AddProbe("Probe").onDraw = [&] { seen = Engine::GUI::matrix(); };
    OpenAt("Probe");
    EXPECT_EQ(seen, Engine::GUIMatrix::Scale(3));
    // The layout's items carry the scale: the tab row is 30 units high.
    ASSERT_NE(Toolbar(), nullptr);
    // 30 units times the total scale of 3.
    EXPECT_FLOAT_EQ(Toolbar()->rect.height, 90);

    Engine::Screen::SetSize(960, 540);
    Step();  // the frame's update recomputes the factor before its GUI pass
    EXPECT_FLOAT_EQ(host->UiAdaptiveScale(), 1);
    EXPECT_EQ(seen, Engine::GUIMatrix::Scale(1.5f));
    // Outside the host's pass the GUI state is what it was.
    EXPECT_EQ(Engine::GUI::matrix(), Engine::GUIMatrix{});
}

TEST_F(DebuggerTest, TheBadgeShowsTheRateInBoldWhiteAndTheThreeCountsInTheirColours)
{
    // At this width and an initial scale of 1 the total scale is 1, so the recorded rectangles can
    // be compared directly with the unscaled defaults.
    Engine::Screen::SetSize(960, 640);
    Engine::Texture2D info("info", 8, 8), warning("warning", 8, 8), error("error", 8, 8);
    Engine::GUISkin skin;
    skin.name = "console";
    skin.label.fontSize = 14;
    MakeHost([&](Debugger& d) {
        d.m_initWindowScale = 1;
        d.m_infoImage = &info;
        d.m_warningImage = &warning;
        d.m_errorImage = &error;
        d.m_skin = &skin;
    });
    // A frame of 1/64 second is exact in binary and gives a rate of exactly 64.00, which the
    // badge's text below depends on.
    Step(1.0f / 64);

    const Item* badge = gui->Find("<b><color=#ffffffff><b>64.00</b></color></b>");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->kind, Engine::GUIItemKind::Window);
    EXPECT_EQ(badge->rect, Debugger::DefaultIconRect);
    EXPECT_EQ(gui->Find(kTitle), nullptr);
    const Item* drag = gui->Find("<DragWindow>");
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->rect, Debugger::DefaultDragRect);

    const Item* fps = gui->Find("<color=#ffffffff><b>FPS</b></color>");
    ASSERT_NE(fps, nullptr);
    ASSERT_NE(fps->style, nullptr);
    // The badge uses its own font size of 10 although the skin's label was set to 14.
    EXPECT_EQ(fps->style->fontSize, 10);
    EXPECT_EQ(fps->style->alignment, Engine::TextAnchor::LowerCenter);

    const Item* group = gui->Find("<BeginVertical>");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->style, &skin.box);  // the host's skin, not the default one

    // The buttons come in drawing order: info, warning, error. The table below relies on that
    // order.
    const auto buttons = gui->FindAll(Engine::GUIItemKind::Button);
    ASSERT_EQ(buttons.size(), 3u);
    const struct {
        const char* prefix;
        const Engine::Texture2D* image;
    } expected[] = {{"<color=#ffffffff><b>", &info}, {"<color=#ffeb04ff><b>", &warning}, {"<color=#ff0000ff><b>", &error}};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& text = buttons[i]->text;
        const std::string prefix = expected[i].prefix, suffix = "</b></color>";
        // This must hold before the count is cut out: with a shorter text the unsigned length in
        // substr would wrap around.
        ASSERT_TRUE(text.starts_with(prefix) && text.ends_with(suffix)) << text;
        const std::string count = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
        // The counts themselves are not fixed here, just their form. The test for empty is needed
        // because all_of is true for an empty range.
        EXPECT_TRUE(!count.empty() && std::all_of(count.begin(), count.end(), ::isdigit)) << text;
        EXPECT_EQ(buttons[i]->image, expected[i].image);
        EXPECT_EQ(buttons[i]->style, fps->style);
        EXPECT_FLOAT_EQ(buttons[i]->rect.width, 30);
        EXPECT_FLOAT_EQ(buttons[i]->rect.height, 20);
    }
    // The console skin applies inside the host's pass alone; afterwards the default skin is in
    // force again.
    EXPECT_EQ(Engine::GUI::skin(), &Engine::GUI::DefaultSkin());
}

TEST_F(DebuggerTest, AnyOfTheThreeCountButtonsOpensTheFullWindow)
{
    MakeHost();
    Step();
    for (int which = 0; which < 3; ++which) {
        // Fetched anew each round, since every pass records its own items and the previous round
        // ended on a fresh badge.
        const auto buttons = gui->FindAll(Engine::GUIItemKind::Button);
        ASSERT_EQ(buttons.size(), 3u);
        // Pressed by id, because the text contains a count that can change.
        gui->Press(buttons[static_cast<std::size_t>(which)]->id);
        Step();
        EXPECT_TRUE(host->ShowFullWindow) << which;
        // The first Step handles the press while the badge is still being drawn; the full window
        // appears in the pass after it.
        Step();
        const Item* window = gui->Find(kTitle);
        ASSERT_NE(window, nullptr) << which;
        EXPECT_EQ(window->rect, host->WindowRect);
        host->ShowFullWindow = false;
        Step();
    }
}

// The six pages make four tabs, because Button, Code and Select share the Debug group. The Close
// tab is added after the last page.
TEST_F(DebuggerTest, StartRegistersTheSixPagesInOrderAndHandsTheHostToTheCommandPages)
{
    MakeHost();
    Step();  // the pages come before the first frame
    OpenAt("Console");
    const Item* root = Toolbar();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->texts, (Names{"<b>Console</b>", "<b>Debug</b>", "<b>Billboard</b>", "<b>Window</b>", "<b>Close</b>"}));
    EXPECT_EQ(root->selected, 0);
    // Console is a page and not a group, so no second tab row is drawn under the root's.
    EXPECT_EQ(gui->Find("<Toolbar>#2"), nullptr);

    // The tab change takes effect within the pass that reads it, so one Step is enough for Debug's
    // own row to appear.
    gui->SelectTab("<Toolbar>", 1);
    Step();
    EXPECT_EQ(host->Manager().DebuggerWindowRoot().SelectedIndex, 1);
    const Item* debug = Toolbar("<Toolbar>#2");
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(debug->texts, (Names{"<b>Button</b>", "<b>Code</b>", "<b>Select</b>"}));
    EXPECT_EQ(debug->selected, 0);

    DebuggerManager& manager = host->Manager();
    auto* code = dynamic_cast<Debugger::Code*>(manager.GetDebuggerWindow("Debug/Code"));
    auto* select = dynamic_cast<Debugger::Select*>(manager.GetDebuggerWindow("Debug/Select"));
    auto* button = dynamic_cast<Debugger::Button*>(manager.GetDebuggerWindow("Debug/Button"));
    auto* size = dynamic_cast<Debugger::WindowSize*>(manager.GetDebuggerWindow("Window"));
    ASSERT_TRUE(code && select && button && size);
    // The command pages and the window-size page act on the host through this pointer, so each
    // must hold the very host that registered it.
    for (Debugger* handed : {code->debugger, select->debugger, button->debugger, size->debugger}) EXPECT_EQ(handed, host);
    // The registered Console page and the host's log page are one object, not two copies.
    EXPECT_EQ(manager.GetDebuggerWindow("Console"), &host->LogPage());
}

// Closing is not a tab change: the selected index stays put and the open page gets no Exit. On
// reopening, the same page simply draws again without an Enter.
TEST_F(DebuggerTest, CloseHidesTheWindowKeepsTheTabTellsNoPageAndTheMaskFollowsOnePassLater)
{
    Engine::SceneObject* mask = world().CreateObject("Mask");
    MakeHost([&](Debugger& d) { d.m_maskCanvas = Engine::ObjectHandle<Engine::SceneObject>(mask); });
    EXPECT_FALSE(mask->activeSelf());  // switched off at creation
    Step();
    AddProbe("Probe");
    OpenAt("Probe");
    EXPECT_TRUE(mask->activeSelf());
    EXPECT_EQ(journal, (Names{"probe.Awake", "probe.Draw"}));

    // The root holds five entries, 0 to 4, so index 5 is the Close tab. It must never be stored as
    // the selection, which is why SelectedIndex is still 4 below.
    gui->SelectTab("<Toolbar>", 5);  // Console, Debug, Billboard, Window, Probe, Close
    Step();
    EXPECT_FALSE(host->ShowFullWindow);
    EXPECT_EQ(host->Manager().DebuggerWindowRoot().SelectedIndex, 4);
    EXPECT_TRUE(mask->activeSelf());  // this pass still drew the full window
    Step();
    EXPECT_FALSE(mask->activeSelf());
    EXPECT_EQ(gui->Find(kTitle), nullptr);
    EXPECT_NE(gui->FindText("FPS"), nullptr);

    host->ShowFullWindow = true;
    Step();
    EXPECT_EQ(journal, (Names{"probe.Awake", "probe.Draw", "probe.Draw"}));  // no Exit, no Enter
    EXPECT_TRUE(mask->activeSelf());
}

TEST_F(DebuggerTest, DraggingMovesTheBadgeAndTheWindowAndAResizeByAPageStays)
{
    MakeHost();
    Step();
    // The badge's title is its frame rate, so the text to drag depends on the length of the Step
    // before it; a plain Step gives 8.00.
    gui->Drag("<b><color=#ffffffff><b>8.00</b></color></b>", {5, 7});
    Step();
    // The badge starts at (10, 120), and the drag of (5, 7) moves it to (15, 127). Its 50 by 50
    // size is untouched.
    EXPECT_EQ(host->IconRect, (Engine::Rect{15, 127, 50, 50}));

    // The page changes the width while the window is being drawn. The final rectangle needs both
    // the page's width of 500 and the position from the drag, so neither write may overwrite the
    // other.
    AddProbe("Probe").onDraw = [&] { host->WindowRect.width = 500; };
    OpenAt("Probe");
    gui->Drag(kTitle, {-3, 4});
    Step();
    EXPECT_EQ(host->WindowRect, (Engine::Rect{-3, 4, 500, 380}));
}

// The host holds the mask through a handle that notices the object's end. Showing and then hiding
// the window covers both switches, on and off, against a dead object.
TEST_F(DebuggerTest, ADestroyedMaskObjectIsLeftAlone)
{
    Engine::SceneObject* mask = world().CreateObject("Mask");
    MakeHost([&](Debugger& d) { d.m_maskCanvas = Engine::ObjectHandle<Engine::SceneObject>(mask); });
    world().DestroyImmediate(mask);
    host->ShowFullWindow = true;
    Step();
    host->ShowFullWindow = false;
    Step();
    EXPECT_NE(gui->FindText("FPS"), nullptr);
}

// Exit goes to the old page before Enter goes to the new one, and the new page draws in that same
// pass. The old page does not draw again.
TEST_F(DebuggerTest, ChangingTabsTellsTheLeavingPageThenTheEnteringOne)
{
    MakeHost();
    Step();
    AddProbe("One", "one");
    AddProbe("Two", "two");
    OpenAt("One");
    // With two probes added the tabs run from 0 to 6: One is 4, Two is 5 and Close has moved to 6.
    gui->SelectTab("<Toolbar>", 5);
    Step();
    EXPECT_EQ(journal, (Names{"one.Awake", "two.Awake", "one.Draw", "one.Exit", "two.Enter", "two.Draw"}));
    EXPECT_EQ(host->Manager().DebuggerWindowRoot().SelectedIndex, 5);
}

// A root index of -1 is a valid state meaning no selection: the tab row is still drawn and the
// window stays open.
TEST_F(DebuggerTest, ANegativeSelectedIndexShowsNoTabSelectedAndDrawsNoPage)
{
    MakeHost();
    Step();
    ProbeWindow& probe = AddProbe("Probe");
    host->Manager().DebuggerWindowRoot().SelectedIndex = -1;
    host->ShowFullWindow = true;
    Step();
    ASSERT_NE(Toolbar(), nullptr);
    EXPECT_EQ(Toolbar()->selected, -1);
    EXPECT_EQ(probe.draws, 0);
    EXPECT_TRUE(host->ShowFullWindow);

    // Choosing a tab from this state sends Enter to the new page and no Exit, as there was no page
    // to leave.
    gui->SelectTab("<Toolbar>", 4);
    Step();
    EXPECT_EQ(journal, (Names{"probe.Awake", "probe.Enter", "probe.Draw"}));
}

// The exception does not escape the frame. The host's skin and matrix are undone on the way out,
// so the GUI is left as a normal pass would leave it.
TEST_F(DebuggerTest, APageThatThrowsLeavesSkinAndMatrixRestoredAndTheNextPassDraws)
{
    Engine::GUISkin skin;
    MakeHost([&](Debugger& d) { d.m_skin = &skin; });
    Step();
    ProbeWindow& probe = AddProbe("Probe");
    // Captured by reference, so clearing it later lets the same page draw normally.
    bool failing = true;
    probe.onDraw = [&] {
        if (failing) throw std::runtime_error("page failed");
    };
    const int passes = gui->PassCount();
    OpenAt("Probe");
    // The pass that failed still counts as one pass, and it is not repeated.
    EXPECT_EQ(gui->PassCount(), passes + 1);
    EXPECT_EQ(Engine::GUI::skin(), &Engine::GUI::DefaultSkin());
    EXPECT_EQ(Engine::GUI::matrix(), Engine::GUIMatrix{});

    failing = false;
    Step();
    // The probe counts the failed draw as well, so one failure and one success make 2.
    EXPECT_EQ(probe.draws, 2);
    EXPECT_NE(gui->Find(kTitle), nullptr);
    // Exactly one window shows that the aborted pass left nothing half-open to be drawn a second
    // time.
    EXPECT_EQ(gui->FindAll(Engine::GUIItemKind::Window).size(), 1u);
}

TEST_F(DebuggerTest, TheHostOutlivesASceneLoad)
{
    // The scene's builder creates no console, so a console found after the load can only be the
    // one made before it.
    world().RegisterScene("Next", [](Engine::World& w) { w.CreateObject("Ground"); });
    MakeHost();
    Step();
    // The handle can tell whether the host still exists; a plain pointer could not be checked
    // after the load.
    const Engine::ObjectHandle<Debugger> handle(host);
    world().LoadScene("Next");
    // A further frame shows that the host not only exists but still draws its badge in the new
    // scene.
    Step();
    ASSERT_TRUE(handle.IsAlive());
    EXPECT_NE(gui->FindText("FPS"), nullptr);
}

}  // namespace
