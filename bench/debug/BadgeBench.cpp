// The console host's GUI pass with the console closed (the badge: the rate title, the "FPS"
// label, the recount and the three count buttons) on a backend that draws nothing, against
// the same GUI calls with the same texts written out by hand (snprintf and string appends),
// the same recount included (target: ours under 5 us a pass). Both sides alternate in batches
// of one run, the one going first changing every round.
#include "bench/support/Alternation.h"
#include "bench/support/BenchWorld.h"
#include "bench/support/NullGuiBackend.h"
#include "debug/console/Console.h"
#include "debug/host/Debugger.h"
#include "debug/host/Fps.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/gui/Gui.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace {

using namespace Quillborne::DebugConsole;

constexpr int kBatch = 64;

// Lets the benchmark run the host's GUI pass by itself.
class BenchHost final : public Debugger {
public:
    void Pass() { OnGUI(); }
};

std::string ColorSpan(const char* hex, std::string_view text)
{
    std::string out;
    out.reserve(28 + text.size());
    out += "<color=#";
    out += hex;
    out += "><b>";
    out += text;
    out += "</b></color>";
    return out;
}

// The badge's calls written out directly.
struct HandBadge {
    Debugger& host;
    Engine::GUIStyle style;

    void Pass()
    {
        Engine::GUI::StateScope state;
        Engine::GUI::SetSkin(host.m_skin);
        Engine::GUI::SetMatrix(Engine::GUIMatrix::Scale(host.WindowScale * host.UiAdaptiveScale()));
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, host.FpsCounter().CurrentFps(),
                                       std::chars_format::fixed, 2).ptr;
        std::string title;
        title.reserve(48);
        title += "<b>";
        title += ColorSpan("ffffffff", std::string_view(digits, static_cast<std::size_t>(end - digits)));
        title += "</b>";
        host.IconRect = Engine::GUILayout::Window(0, host.IconRect, [this](int) { Content(); }, title);
    }
    void Content()
    {
        Engine::GUI::DragWindow(Debugger::DefaultDragRect);
        style = Engine::GUI::skin()->label;
        style.fontSize = 10;
        style.alignment = Engine::TextAnchor::LowerCenter;
        Engine::GUILayout::Label(ColorSpan("ffffffff", "FPS"), &style);
        Debugger::Console& log = host.LogPage();
        log.RefreshCount();
        Engine::GUILayout::VerticalScope box(Engine::GUI::Style("box"));
        const Engine::GUILayoutOptions size{.width = 30, .height = 20};
        if (Engine::GUILayout::Button(host.m_infoImage, ColorSpan("ffffffff", std::to_string(log.InfoCount())), &style, size))
            host.ShowFullWindow = true;
        if (Engine::GUILayout::Button(host.m_warningImage, ColorSpan("ffeb04ff", std::to_string(log.WarningCount())), &style,
                                      size))
            host.ShowFullWindow = true;
        if (Engine::GUILayout::Button(host.m_errorImage, ColorSpan("ff0000ff", std::to_string(log.ErrorCount())), &style, size))
            host.ShowFullWindow = true;
    }
};

double Microseconds(QuillBench::BenchClock::duration total, double passes)
{
    return std::chrono::duration<double, std::micro>(total).count() / passes;
}

void BM_BadgePassVsHandWritten(benchmark::State& state)
{
    QuillBench::BenchWorld world("badge");
    Engine::GUI::SetBackend(std::make_unique<QuillBench::NullGuiBackend>());
    Engine::SceneObject* object = world->CreateObject("Debugger");
    auto* host = object->AddComponent<BenchHost>();
    world->Step(1.0f / 60);  // registers the pages and counts a first rate
    HandBadge hand{*host, {}};

    auto ours = [&] {
        return QuillBench::TimeBatch(kBatch, [&] {
            Engine::GUI::BeginPass();
            host->Pass();
            Engine::GUI::EndPass();
        });
    };
    auto baseline = [&] {
        return QuillBench::TimeBatch(kBatch, [&] {
            Engine::GUI::BeginPass();
            hand.Pass();
            Engine::GUI::EndPass();
        });
    };
    const QuillBench::SideTotals totals = QuillBench::RunAlternating(state, ours, baseline);
    Engine::GUI::SetBackend(nullptr);

    const double passes = static_cast<double>(state.iterations()) * kBatch;
    const double oursUs = Microseconds(totals.ours, passes), handUs = Microseconds(totals.baseline, passes);
    state.counters["ours_us"] = oursUs;
    state.counters["hand_us"] = handUs;
    state.counters["ours_vs_hand"] = oursUs / handUs;
    std::printf("Badge pass: ours %.3f us, hand-written calls %.3f us, ratio %.2f (target ours < 5 us, %s)\n", oursUs,
                handUs, oursUs / handUs, oursUs < 5 ? "met" : "NOT MET");
}
BENCHMARK(BM_BadgePassVsHandWritten)->Iterations(2000);

}  // namespace
