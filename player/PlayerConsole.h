// The player's look at the debug console (developer builds only), near the end of the first
// start's road: it clicks the badge by an injected pointer, which opens the full window, goes to
// the Code page of the Debug tab, types "UID_SHOW" and presses Enter, returns to the Console tab,
// which lists the start-up's log lines and the command's answer, and saves the frame it draws as
// console.png in the data root.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class ImGuiBackend;
}

namespace Quillborne::Player {

class PlayerConsole : public Engine::Component {
public:
    // Installs the Dear ImGui backend for the GUI pass and creates the console host, so the
    // console captures the log from the first frame on.
    static void Install();
    // Where the picture goes; empty: the console is looked at, no picture is saved.
    static inline std::filesystem::path PictureFile;

    // Starts the look; `done(ok, what)` runs once when it is over.
    void Begin(std::function<void(bool ok, const std::string& what)> done);

protected:
    void Update() override;

private:
    enum class Step { Idle, ClickBadge, WaitFullWindow, ClickDebugTab, ClickCodeTab, ClickField, TypeCode, ClickEnter,
                      WaitAnswer, ClickConsoleTab, Picture, Done };

    void Next(Step step);
    void Finish(bool ok, const std::string& what);
    // The last pass's item whose name starts with `prefix` (and, with `within`, lies inside it).
    std::optional<Engine::Rect> FindItem(std::string_view prefix, std::optional<Engine::Rect> within = std::nullopt) const;
    bool Click(std::string_view prefix, std::optional<Engine::Rect> within = std::nullopt);
    void SavePicture();

    Step m_step = Step::Idle;
    int m_frames = 0;
    std::function<void(bool, const std::string&)> m_done;
};

}  // namespace Quillborne::Player
