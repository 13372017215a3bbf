// Rasterising the console's own 1280 x 720 frame: the full window on its log page with 100
// lines of the three kinds, as Dear ImGui draws it, beside the floor of filling the same
// covered spans (bench/support/RasterFloor.h), both alternating in one run. Reported in ms;
// there is no target.
#include "bench/support/BenchWorld.h"
#include "bench/support/RasterFloor.h"
#include "debug/host/Debugger.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/gui/RgbaImage.h"
#include "platform/gui/imgui/ImGuiBackend.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using Quillborne::DebugConsole::Debugger;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

void BM_RasterConsoleWindowVsSpanFill(benchmark::State& state)
{
    QuillBench::BenchWorld world("console-raster");
    Engine::Screen::SetSize(kWidth, kHeight);
    auto* gui = static_cast<Engine::ImGuiBackend*>(Engine::GUI::SetBackend(std::make_unique<Engine::ImGuiBackend>()));
    Debugger* host = world->CreateObject("Debugger")->AddComponent<Debugger>();
    const bool echo = Engine::Debug::ConsoleEcho();
    Engine::Debug::SetConsoleEcho(false);
    world->Step(1.0f / 30);
    for (int i = 0; i < 100; ++i) {
        const std::string line = "frame " + std::to_string(i) + ": bundle ui/windows loaded, 12 assets, 384 KB in 3.2 ms";
        if (i % 7 == 3) Engine::Debug::LogWarning(line);
        else if (i % 11 == 5) Engine::Debug::LogError(line);
        else Engine::Debug::Log(line);
    }
    Engine::Debug::SetConsoleEcho(echo);
    host->ShowFullWindow = true;
    for (int i = 0; i < 3; ++i) world->Step(1.0f / 30);
    const Engine::DrawList frame = gui->LastFrame();

    Engine::DrawRasterizer rasterizer;
    rasterizer.SetTexture(Engine::ImGuiBackend::kFontTexture,
                          Engine::RgbaImage(gui->FontAtlasWidth(), gui->FontAtlasHeight(), gui->FontAtlasRgba()));
    QuillBench::RunRasterVsFill(state, rasterizer, frame, kWidth, kHeight);
    Engine::GUI::SetBackend(nullptr);
}
BENCHMARK(BM_RasterConsoleWindowVsSpanFill)->Unit(benchmark::kMillisecond);

}  // namespace
