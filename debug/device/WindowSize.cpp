#include "debug/device/WindowSize.h"

#include "platform/engine/Screen.h"
#include "platform/gui/Gui.h"

#include <algorithm>

namespace Quillborne::DebugConsole {

namespace {

constexpr float kMinimumSide = 100;
// Keeps the window clear of the screen's edge.
constexpr float kScreenMargin = 20;
constexpr float kScaleStep = 0.01f;
constexpr float kMinimumScale = 0.5f;
constexpr float kMaximumScale = 5.0f;

// The label and the "-" and "+" repeat buttons of one value; the value after this pass's
// holding, held to [lo, hi]. Both buttons are drawn whatever the first answers.
float StepRow(std::string_view title, float value, float step, float lo, float hi)
{
    Engine::GUILayout::Label(title, {.width = 50});
    const bool less = Engine::GUILayout::RepeatButton("-", {.width = 30});
    const bool more = Engine::GUILayout::RepeatButton("+", {.width = 30});
    if (less) value -= step;
    if (more) value += step;
    return std::clamp(value, lo, hi);
}

// A screen smaller than the minimum plus the margin would put the range's top under its
// bottom; the minimum then wins.
float SideLimit(int screenPixels) { return std::max(kMinimumSide, static_cast<float>(screenPixels) - kScreenMargin); }

}  // namespace

Debugger::WindowSize::WindowSize() = default;
Debugger::WindowSize::~WindowSize() = default;

void Debugger::WindowSize::OnWindowAwake(std::span<const std::any>) {}
void Debugger::WindowSize::OnWindowDestroy() {}
void Debugger::WindowSize::OnWindowEnter() {}
void Debugger::WindowSize::OnWindowExit() {}
void Debugger::WindowSize::OnWindowStay(float, float) {}

void Debugger::WindowSize::OnWindowDraw()
{
    Engine::GUILayout::ScrollViewScope scroll(m_ScrollPosition);
    if (debugger == nullptr) return;
    Debugger& host = *debugger;
    const Engine::GUIStyle* box = Engine::GUI::Style("box");
    {
        Engine::GUILayout::VerticalScope group(box);
        Engine::GUILayout::HorizontalScope row;
        const float width =
            StepRow("Width:", host.WindowRect.width, 1, kMinimumSide, SideLimit(Engine::Screen::width()));
        if (width != host.WindowRect.width) host.WindowRect.width = width;
        Engine::GUILayout::Label("", {.width = 30});
        const float height =
            StepRow("Height:", host.WindowRect.height, 1, kMinimumSide, SideLimit(Engine::Screen::height()));
        if (height != host.WindowRect.height) host.WindowRect.height = height;
    }
    {
        Engine::GUILayout::VerticalScope group(box);
        {
            Engine::GUILayout::HorizontalScope row;
            const float scale = StepRow("Scale:", host.WindowScale, kScaleStep, kMinimumScale, kMaximumScale);
            if (scale != host.WindowScale) host.WindowScale = scale;
        }
        const struct {
            std::string_view text;
            float scale;
        } presets[2][2] = {{{"1.0x", 1.0f}, {"1.5x", 1.5f}}, {{"0.5x", 0.5f}, {"2.0x", 2.0f}}};
        for (const auto& line : presets) {
            Engine::GUILayout::HorizontalScope row;
            for (const auto& preset : line)
                if (Engine::GUILayout::Button(preset.text, {.height = 30})) host.WindowScale = preset.scale;
        }
    }
}

}  // namespace Quillborne::DebugConsole
