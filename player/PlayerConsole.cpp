/*
 * Drives the debug console through a fixed series of steps, as a user with a mouse and keyboard
 * would, and checks the log for the result. Begin stores the callback and enters the first step;
 * each Update then looks for the item the step needs among those the backend drew last, injects a
 * click or text, and moves on through Next. Finish ends the look with success or failure and hands
 * the outcome to the callback. The last step, SavePicture, reads the log page and may rasterise
 * the last frame into a file.
 */
#include "player/PlayerConsole.h"

#include "debug/console/Console.h"
#include "debug/console/LogMsg.h"
#include "debug/host/Debugger.h"
#include "kernel/utility/Text.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/gui/DrawRasterizer.h"
#include "platform/gui/Gui.h"
#include "platform/gui/RgbaImage.h"
#include "platform/gui/imgui/ImGuiBackend.h"
#include "player/PlayerDemo.h"

#include <memory>

namespace Quillborne::Player {

using DebugConsole::Debugger;
using Text = Framework::Utility::Text;

namespace {

// Passes left between two clicks: a window ImGui meets for the first time shows from its
// second pass on, and a click takes the pass of its press and the one of its release.
constexpr int kSettlePasses = 3;
// Passes a step may wait before the look gives up.
constexpr int kStepLimit = 120;
constexpr std::string_view kCode = "UID_SHOW";
constexpr std::string_view kAnswer = "Apply Code: [UID_SHOW] Successful.";

Engine::ImGuiBackend* Backend() { return dynamic_cast<Engine::ImGuiBackend*>(Engine::GUI::backend()); }

bool Inside(const Engine::Rect& item, const Engine::Rect& area)
{
    // Edges may touch, but an item that sticks out on one side is not inside.
    return item.x >= area.x && item.y >= area.y && item.xMax() <= area.xMax() && item.yMax() <= area.yMax();
}

}  // namespace

void PlayerConsole::Install()
{
    Engine::GUI::SetBackend(std::make_unique<Engine::ImGuiBackend>());
    (void)Debugger::Instance();
}

void PlayerConsole::Begin(std::function<void(bool ok, const std::string& what)> done)
{
    // Stored before the checks below, because Finish reports a failure through it too.
    m_done = std::move(done);
    if (Backend() == nullptr || Debugger::Existing() == nullptr) {
        Finish(false, "no console to look at");
        return;
    }
    Next(Step::ClickBadge);
}

void PlayerConsole::Next(Step step)
{
    m_step = step;
    // The count belongs to one step: both the settling wait and the limit start again with each
    // Next.
    m_frames = 0;
}

void PlayerConsole::Finish(bool ok, const std::string& what)
{
    m_step = Step::Done;
    // The step is already Done and the function is moved to a local before the call, so a callback
    // that calls Begin again does not overwrite the function while it is running. An empty
    // callback is skipped.
    if (auto done = std::move(m_done)) done(ok, what);
}

std::optional<Engine::Rect> PlayerConsole::FindItem(std::string_view prefix, std::optional<Engine::Rect> within) const
{
    const Engine::ImGuiBackend* backend = Backend();
    if (backend == nullptr) return std::nullopt;
    // The first match in the backend's order wins, so a prefix shared by several items needs
    // `within` to narrow it.
    for (const auto& [name, rect] : backend->LastItemRects()) {
        if (!name.starts_with(prefix)) continue;
        if (within && !Inside(rect, *within)) continue;
        return rect;
    }
    return std::nullopt;
}

bool PlayerConsole::Click(std::string_view prefix, std::optional<Engine::Rect> within)
{
    const std::optional<Engine::Rect> rect = FindItem(prefix, within);
    // An item not drawn yet injects nothing; the step stays as it is and Update tries again on the
    // next frame, up to the limit.
    if (!rect) return false;
    const Engine::Vector2 at = rect->center();
    // Press and release go in at the same point, which makes them one click on the item.
    Backend()->InjectPointer(at, true);
    Backend()->InjectPointer(at, false);
    PlayerDemo::Report(Text::Format("console: click injected at ({0:F0}, {1:F0}) on frame {2} over {3}", at.x, at.y,
                                    Engine::Time::frameCount(), std::string(prefix)));
    return true;
}

void PlayerConsole::Update()
{
    if (m_step == Step::Idle || m_step == Step::Done) return;
    Debugger* host = Debugger::Existing();
    if (host == nullptr) {
        Finish(false, "the console host is gone");
        return;
    }
    // Passes 1 to 120 of a step may still succeed; pass 121 gives up and lists the drawn items,
    // which shows what the prefix failed to match.
    if (++m_frames > kStepLimit) {
        std::string items;
        for (const auto& [name, rect] : Backend()->LastItemRects())
            items += Text::Format(" \"{0}\" ({1:F0}, {2:F0}, {3:F0} x {4:F0})", name, rect.x, rect.y, rect.width, rect.height);
        Finish(false, Text::Format("the console look is stuck at step {0}; the last pass drew{1}", static_cast<int>(m_step), items));
        return;
    }
    // Next sets the count to 0, so two updates pass idle and the third is the first to act.
    if (m_frames < kSettlePasses) return;

    // The badge window as drawn (it grows to hold its buttons): its title names it.
    const std::optional<Engine::Rect> badge = FindItem("<b><color=#ffffffff><b>");
    switch (m_step) {
    case Step::ClickBadge:
        // The info count's button: the first white count inside the badge (the "FPS" label is
        // white too, but is no button).
        if (!badge) break;
        for (const auto& [name, rect] : Backend()->LastItemRects()) {
            if (name.starts_with("<color=#ffffffff><b>") && name.find("FPS") == std::string::npos && Inside(rect, *badge)) {
                PlayerDemo::Report(Text::Format("console: badge at ({0:F0}, {1:F0}) {2:F0} x {3:F0} px, {4} log lines captured",
                                                badge->x, badge->y, badge->width, badge->height,
                                                host->LogPage().InfoCount() + host->LogPage().WarningCount() +
                                                    host->LogPage().ErrorCount()));
                if (Click(name, badge)) Next(Step::WaitFullWindow);
                return;
            }
        }
        break;
    case Step::WaitFullWindow:
        // Tests the console's own flag and not a drawn item, so the step confirms that the click
        // had its effect.
        if (host->ShowFullWindow) {
            PlayerDemo::Report(Text::Format("console: the badge click opened the full window on frame {0}", Engine::Time::frameCount()));
            Next(Step::ClickDebugTab);
        }
        break;
    case Step::ClickDebugTab:
        if (Click("<Toolbar>/<b>Debug</b>")) Next(Step::ClickCodeTab);
        break;
    case Step::ClickCodeTab:
        if (Click("<Toolbar>#2/<b>Code</b>")) Next(Step::ClickField);
        break;
    case Step::ClickField:
        if (Click("<TextField>")) Next(Step::TypeCode);
        break;
    case Step::TypeCode:
        // Typed text goes to the field that has the focus, so this step must follow the click on
        // the field and its settling passes.
        Backend()->InjectText(kCode);
        PlayerDemo::Report("console: typed " + std::string(kCode) + " into the Code page's field");
        Next(Step::ClickEnter);
        break;
    case Step::ClickEnter:
        if (Click("<b>Enter</b>")) Next(Step::WaitAnswer);
        break;
    case Step::WaitAnswer:
        // Does nothing but wait: this step acts on its third pass and the next one on its third,
        // so six updates lie between the Enter click and the first try at the Console tab.
        Next(Step::ClickConsoleTab);
        break;
    case Step::ClickConsoleTab:
        if (Click("<Toolbar>/<b>Console</b>")) Next(Step::Picture);
        break;
    case Step::Picture:
        // Each path through SavePicture ends in Finish, so this step runs once.
        SavePicture();
        break;
    case Step::Idle:
    case Step::Done:
        break;
    }
}

void PlayerConsole::SavePicture()
{
    const Debugger::Console& page = Debugger::Existing()->LogPage();
    const std::size_t count = page.LogCount();
    bool answered = false, shown = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& message = page.LogAt(i).LogMessage();
        // The whole log is searched, in any order: the answer must match in full, the other line
        // only by its start.
        answered = answered || message == kAnswer;
        shown = shown || message.starts_with("UID:");
    }
    // Tested before the report below, which reads entry 0 and entry count - 1; with a count of 0
    // the unsigned subtraction would wrap round to a huge index.
    if (count == 0) {
        Finish(false, "the Console tab holds no log line");
        return;
    }
    PlayerDemo::Report(Text::Format("console: the Console tab lists {0} log lines, the oldest \"{1}\", the newest \"{2}\"", count,
                                    page.LogAt(0).LogMessage(), page.LogAt(count - 1).LogMessage()));
    if (!answered || !shown) {
        Finish(false, "UID_SHOW was not answered in the log");
        return;
    }
    PlayerDemo::Report("console: UID_SHOW ran from the Code page: \"" + std::string(kAnswer) + "\" and the \"UID:\" line are in the log");
    // Without a file name the look still counts as passed, since the log has been checked by now.
    if (PictureFile.empty()) {
        Finish(true, "");
        return;
    }

    const Engine::ImGuiBackend& backend = *Backend();
    Engine::DrawRasterizer raster;
    raster.SetTexture(Engine::ImGuiBackend::kFontTexture,
                      Engine::RgbaImage(backend.FontAtlasWidth(), backend.FontAtlasHeight(), backend.FontAtlasRgba()));
    // What the scene would show behind the console: a plain dark backdrop.
    Engine::RgbaImage picture(Engine::Screen::width(), Engine::Screen::height(), Engine::PackRgba(28, 32, 38));
    // Draws the frame the backend already holds over the backdrop; no new GUI pass is run for the
    // picture.
    raster.Draw(backend.LastFrame(), picture);
    std::string error;
    if (!picture.SavePng(PictureFile, error)) {
        Finish(false, "the picture could not be saved: " + error);
        return;
    }
    // Three indices make one triangle, so 300 indices are reported as 100.
    PlayerDemo::Report(Text::Format("console: picture of frame {0} saved as {1} ({2} x {3} px, {4} triangles)",
                                    Engine::Time::frameCount(), PictureFile.string(), picture.width(), picture.height(),
                                    backend.LastFrame().indices.size() / 3));
    Finish(true, "");
}

}  // namespace Quillborne::Player
