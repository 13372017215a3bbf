/*
 * Runs the debug console: it owns the page tree and the frame-rate counter, and in a GUI pass
 * draws one of two windows, the small badge or the full one. The constructor makes the pages,
 * Awake sets the scale and the rectangles, and Start links pages to the host and moves them into
 * the tree. ShowFullWindow chooses the view: a badge button sets it and the Close tab clears it.
 * The full window walks down the selected groups, drawing a tab row for each before the selected
 * page draws itself.
 */
#include "debug/host/Debugger.h"

#include "debug/commands/Button.h"
#include "debug/commands/Code.h"
#include "debug/commands/Select.h"
#include "debug/console/Console.h"
#include "debug/device/Billboard.h"
#include "debug/device/WindowSize.h"
#include "debug/host/ColoredText.h"
#include "debug/host/Fps.h"
#include "kernel/utility/FormatArg.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/gui/Gui.h"

#include <string>
#include <vector>

namespace Quillborne::DebugConsole {

namespace {

constexpr std::string_view kWindowTitle = "<b>DEBUGGER</b>";
constexpr std::string_view kCloseTab = "<b>Close</b>";
// Console units per screen pixel are 1 on a screen this wide.
constexpr float kReferenceWidth = 960.0f;

std::string Bold(std::string_view text)
{
    std::string out;
    // The 7 is the length of both tags, 3 and 4 characters.
    out.reserve(text.size() + 7);
    out += "<b>";
    out += text;
    out += "</b>";
    return out;
}

std::string BadgeTitle(float fps)
{
    std::string digits;
    Framework::Utility::FormatArg(fps).AppendTo(digits, "F2");
    return Bold(ColoredText(ColorWhite, digits));
}

}  // namespace

// Start moves the owning pointers into the tree and leaves them null, so the raw pointers are
// taken here and used from then on. They depend on the owners being declared earlier in the class,
// because members are initialised in declaration order.
Debugger::Debugger()
    : m_debuggerManager(std::make_unique<DebuggerManager>()),
      m_fps(std::make_unique<Fps>(0.5f)),
      m_ownedConsole(std::make_unique<Console>()),
      m_ownedCode(std::make_unique<Code>()),
      m_ownedSelect(std::make_unique<Select>()),
      m_ownedButton(std::make_unique<Button>()),
      m_ownedBillboard(std::make_unique<Billboard>()),
      m_ownedWindowSize(std::make_unique<WindowSize>()),
      m_console(m_ownedConsole.get()),
      m_code(m_ownedCode.get()),
      m_select(m_ownedSelect.get()),
      m_button(m_ownedButton.get()),
      m_billboard(m_ownedBillboard.get()),
      m_windowSize(m_ownedWindowSize.get())
{
}

Debugger::~Debugger() = default;

void Debugger::Awake()
{
    sceneObject().GetWorld().DontDestroyOnLoad(&sceneObject());
    // A scale of 0 would collapse the drawing and a negative one would mirror it, so both become
    // 0.1.
    if (m_initWindowScale <= 0) m_initWindowScale = 0.1f;
    DefaultWindowScale = m_initWindowScale;
    ShowFullWindow = false;
    WindowScale = DefaultWindowScale;
    IconRect = DefaultIconRect;
    WindowRect = DefaultWindowRect;
    m_resolution = {static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height())};
    // A screen 1920 wide gives 2; with a window scale of 1.5, OnGUI then draws at 3.
    m_uiAdaptiveScale = m_resolution.x / kReferenceWidth;
    // The console starts as the badge, so a mask left active in the scene is hidden.
    if (Engine::SceneObject* mask = m_maskCanvas.Get(); mask != nullptr && mask->activeSelf()) mask->SetActive(false);
}

void Debugger::Start()
{
    // The host must be set before registration, because a page's OnWindowAwake runs inside the
    // registering call. Registration order is also tab order: the first Debug page creates the
    // group that the other two join, so the root row reads Console, Debug, Billboard, Window, then
    // Close.
    m_code->debugger = this;
    m_select->debugger = this;
    m_button->debugger = this;
    m_windowSize->debugger = this;
    (void)m_debuggerManager->RegisterDebuggerWindow("Console", std::move(m_ownedConsole));
    (void)m_debuggerManager->RegisterDebuggerWindow("Debug/Button", std::move(m_ownedButton));
    (void)m_debuggerManager->RegisterDebuggerWindow("Debug/Code", std::move(m_ownedCode));
    (void)m_debuggerManager->RegisterDebuggerWindow("Debug/Select", std::move(m_ownedSelect));
    (void)m_debuggerManager->RegisterDebuggerWindow("Billboard", std::move(m_ownedBillboard));
    (void)m_debuggerManager->RegisterDebuggerWindow("Window", std::move(m_ownedWindowSize));
}

void Debugger::Update()
{
    // Counted ahead of the early return, so frames with an unchanged screen size count too.
    m_fps->Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
    const Engine::Vector2 now{static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height())};
    if (now.x == m_resolution.x && now.y == m_resolution.y) return;
    m_uiAdaptiveScale = now.x / kReferenceWidth;
    m_resolution = now;
}

void Debugger::OnGUI()
{
    if (m_debuggerManager == nullptr) return;
    // Puts the skin and the matrix back however the pass ends, a throwing page included.
    Engine::GUI::StateScope state;
    Engine::GUI::SetSkin(m_skin);
    Engine::GUI::SetMatrix(Engine::GUIMatrix::Scale(WindowScale * m_uiAdaptiveScale));

    Engine::SceneObject* mask = m_maskCanvas.Get();
    // The flag is read once per pass. A badge button or the Close tab changes it inside the window
    // call, so the other view and the mask's new state follow in the next pass.
    if (ShowFullWindow) {
        // The content runs inside the call and may resize the window (the window-size page):
        // the call's answer gives the dragged position, the size stays as the content left it.
        const Engine::Rect moved =
            Engine::GUILayout::Window(0, WindowRect, [this](int id) { DrawWindow(id); }, kWindowTitle);
        WindowRect.x = moved.x;
        WindowRect.y = moved.y;
        if (mask != nullptr && !mask->activeSelf()) mask->SetActive(true);
    } else {
        // The badge's content does not change IconRect, so the whole answer can be stored, size
        // included.
        IconRect = Engine::GUILayout::Window(0, IconRect, [this](int id) { DrawIcon(id); }, BadgeTitle(m_fps->CurrentFps()));
        if (mask != nullptr && mask->activeSelf()) mask->SetActive(false);
    }
}

void Debugger::DrawIcon(int)
{
    Engine::GUI::DragWindow(DefaultDragRect);
    // The style is a copy, so the size and alignment set below leave the skin's own label as it
    // was.
    m_badgeStyle = Engine::GUI::skin()->label;
    m_badgeStyle.fontSize = 10;
    m_badgeStyle.alignment = Engine::TextAnchor::LowerCenter;
    Engine::GUILayout::Label(ColoredText(ColorWhite, "FPS"), &m_badgeStyle);

    // Must come before the table below, which copies the three counts.
    m_console->RefreshCount();
    Engine::GUILayout::VerticalScope box(Engine::GUI::Style("box"));
    const Engine::GUILayoutOptions size{.width = 30, .height = 20};
    const struct {
        const Engine::Texture2D* image;
        int count;
        Engine::Color color;
    } buttons[] = {
        {m_infoImage, m_console->InfoCount(), ColorWhite},
        {m_warningImage, m_console->WarningCount(), ColorYellow},
        {m_errorImage, m_console->ErrorCount(), ColorRed},
    };
    // A click does not end the loop, so the buttons after it are still laid out in that pass.
    for (const auto& button : buttons) {
        if (Engine::GUILayout::Button(button.image, ColoredText(button.color, std::to_string(button.count)),
                                      &m_badgeStyle, size))
            ShowFullWindow = true;
    }
}

void Debugger::DrawWindow(int)
{
    Engine::GUI::DragWindow(DefaultDragRect);
    DrawDebuggerWindowGroup(&m_debuggerManager->DebuggerWindowRoot());
}

void Debugger::DrawDebuggerWindowGroup(WindowGroup* debuggerWindowGroup)
{
    if (debuggerWindowGroup == nullptr) return;
    WindowGroup& group = *debuggerWindowGroup;
    const bool root = &group == &m_debuggerManager->DebuggerWindowRoot();

    std::vector<std::string> tabs;
    tabs.reserve(group.GetWindowNames().size() + 1);
    for (const std::string& name : group.GetWindowNames()) tabs.push_back(Bold(name));
    // Close sits just past the members, so its index equals the member count: 4 with the four root
    // entries that Start makes.
    if (root) tabs.emplace_back(kCloseTab);

    const Engine::GUILayoutOptions bar{.height = 30, .maxWidth = static_cast<float>(Engine::Screen::width())};
    const int index = Engine::GUILayout::Toolbar(group.SelectedIndex, tabs, bar);
    // Only the root's Close tab lies past the members: the selection stays, and no page is told.
    if (index >= group.WindowCount()) {
        ShowFullWindow = false;
        return;
    }
    // The order matters: SelectedWindow reads SelectedIndex, so the old page is told before the
    // index moves and the new one after.
    if (index != group.SelectedIndex) {
        if (IWindow* leaving = group.SelectedWindow()) leaving->OnWindowExit();
        group.SelectedIndex = index;
        if (IWindow* entering = group.SelectedWindow()) entering->OnWindowEnter();
    }
    IWindow* selected = group.SelectedWindow();
    // The recursion draws the nested group's tab row and its page; the OnWindowDraw call that
    // follows does nothing for a group.
    if (auto* nested = dynamic_cast<WindowGroup*>(selected)) DrawDebuggerWindowGroup(nested);
    if (selected != nullptr) selected->OnWindowDraw();
}

IWindow* Debugger::RegisterDebuggerWindow(std::string_view path, std::unique_ptr<IWindow> debuggerWindow,
                                          std::span<const std::any> args)
{
    return m_debuggerManager->RegisterDebuggerWindow(path, std::move(debuggerWindow), args);
}

}  // namespace Quillborne::DebugConsole
