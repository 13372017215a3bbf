// One cycle of the agreement title window with its page, as the consent window's agreement
// button and the title window's close button run it: the privacy page opened through the
// shell's online services (the window reopened from the hidden list with its title, a new web
// view attached, framed, loaded and shown), the enter animation's frames, then one click on
// "Btn_close" (the page faded out, the window closed) and the exit animation's frames. The
// baseline is the window manager's open and close of a bare view window made of the same
// template (the same objects, the same view animation and the same frames), without the
// title, the click handlers or the page. Both sides alternate in rounds of one cycle.
// Target: ours under 50 us a cycle.
#include "app/window/ShellServices.h"
#include "app/window/XieyiWindow.h"
#include "bench/support/Alternation.h"
#include "bench/support/UIManagerStage.h"
#include "online/shell/OnlineShellServices.h"
#include "online/web/H5Mgr.h"
#include "platform/engine/Screen.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/Widgets.h"
#include "ui/windows/UIManager.h"
#include "ui/windows/UIWindowBase.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Quillborne::App::H5Mgr;
using Quillborne::App::XieyiWindow;
using Quillborne::Framework::UI::UIManager;
using Quillborne::Framework::UI::UIWindowBase;

constexpr double kTargetUs = 50.0;
constexpr const char* kBareName = "BareXieyiWindow";
// Frames of each animation: the view's 0.25 s at 1/8 s a frame (the second reports its end).
constexpr int kAnimFrames = 2;

nlohmann::json XieyiSource()
{
    std::ifstream in(std::filesystem::path(QUILL_SAMPLE_RESOURCES) / ".." / "bundles" / "sources" / "templates" /
                     "XieyiWindow.vorplat");
    return nlohmann::json::parse(in, nullptr, false);
}

// The shipped template, or the same one named `name` with a plain view window as its window.
std::shared_ptr<Engine::SceneObjectTemplate> Template(const char* name, bool bare)
{
    nlohmann::json source = XieyiSource();
    if (source.is_discarded()) return nullptr;
    if (bare) {
        source["name"] = name;
        source["components"][1]["type"] = "Quillborne.Framework.UI.UIViewWindowBase";
    }
    std::string error;
    return Engine::SceneObjectTemplate::FromJson(name, source.dump(), error);
}

void BM_XieyiWindowWithPageOpenClose(benchmark::State& state)
{
    QuillBench::UIManagerStage stage("xieyi-window");
    Engine::Screen::SetSize(1080, 1920);
    auto shipped = Template("XieyiWindow", false);
    auto bare = Template(kBareName, true);
    H5Mgr* pages = H5Mgr::Instance();
    Quillborne::App::ShellServices* services = Quillborne::App::ShellServices::Current();
    if (shipped == nullptr || bare == nullptr || pages == nullptr ||
        services != &Quillborne::Online::OnlineShellServices::Shared()) {
        state.SkipWithError("the templates, the page manager or the online services are missing");
        return;
    }
    UIManager::RegisterUITemplate(shipped);
    UIManager::RegisterUITemplate(bare);

    const auto animate = [&] {
        for (int frame = 0; frame < kAnimFrames; ++frame) stage.Frame();
    };
    bool sound = true;
    const auto ours = [&] {
        const auto start = QuillBench::BenchClock::now();
        services->OpenYinsi();
        animate();
        auto* window = UIManager::GetUI<XieyiWindow>();
        sound = sound && window != nullptr && window->windowStatus == UIWindowBase::WindowStatus::Open &&
                pages->CurrentView() != nullptr;
        if (window != nullptr) window->m_Btn_close->OnPointerClick(Engine::PointerEventData{});
        animate();
        sound = sound && UIManager::GetUI<XieyiWindow>() == nullptr && UIManager::GetHideUI<XieyiWindow>() == window;
        return QuillBench::BenchClock::now() - start;
    };
    const auto baseline = [&] {
        const auto start = QuillBench::BenchClock::now();
        UIWindowBase* window = UIManager::OpenUIWindow(kBareName);
        animate();
        sound = sound && window != nullptr && window->windowStatus == UIWindowBase::WindowStatus::Open;
        if (window != nullptr) UIManager::CloseUIWindow(window, true, nullptr, {});
        animate();
        sound = sound && UIManager::GetUI(kBareName) == nullptr && UIManager::GetHideUI(kBareName) == window;
        return QuillBench::BenchClock::now() - start;
    };
    // Both made once before timing: the first open instantiates, every later one reuses.
    (void)ours();
    (void)baseline();
    const QuillBench::SideTotals totals = QuillBench::RunAlternating(state, ours, baseline);
    if (!sound) {
        state.SkipWithError("a cycle did not open and close as expected");
        return;
    }
    const double cycles = static_cast<double>(state.iterations());
    const double oursUs = std::chrono::duration<double, std::micro>(totals.ours).count() / cycles;
    const double baseUs = std::chrono::duration<double, std::micro>(totals.baseline).count() / cycles;
    state.counters["ours_us"] = oursUs;
    state.counters["baseline_us"] = baseUs;
    state.counters["target_us"] = kTargetUs;
    state.counters["met"] = oursUs < kTargetUs ? 1 : 0;
    std::printf("XieyiWindow open and close with its page: ours %.2f us/cycle, bare view window of the same template "
                "%.2f us/cycle, ratio %.2f (target ours < %.0f us, %s)\n",
                oursUs, baseUs, baseUs > 0 ? oursUs / baseUs : 0.0, kTargetUs, oursUs < kTargetUs ? "met" : "NOT MET");
    std::fflush(stdout);
    pages->DestroyUrlInternal();
}
BENCHMARK(BM_XieyiWindowWithPageOpenClose)->Iterations(2000);

}  // namespace
