// Drag events to 10,000 distinct keys, one listener each: per event, the proxy builds the
// record and its key, the input manager finds the dispatcher, the dispatcher the key's chain,
// and the listener runs. The baseline does the same work the plain way: it builds the same key
// text from the same parts, looks it up in an unordered_map of key to a vector of
// std::function and calls them with a plain event that only points at its parts. Both sides
// deliver the same events in rounds of all 10,000, taking turns at going first, in one run.
// Target: ours at most 3x the baseline per event.
#include "ui/input/InputManager.h"
#include "ui/input/InputUIEventProxy.h"
#include "ui/input/InputUIOnDragEvent.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

using namespace Quillborne::Framework;
using namespace Quillborne::Framework::UI;

namespace {

constexpr int kKeys = 10000;

struct PlainDragEvent {
    std::string_view name;
    std::string_view compName;
    Engine::Vector2 dragPosition;
    Engine::Vector2 delta;
};

class Sides {
public:
    Sides()
    {
        m_names.reserve(kKeys);
        for (int i = 0; i < kKeys; ++i) m_names.push_back("Window@" + std::to_string(i));
        m_baseline.reserve(kKeys);
        for (const std::string& name : m_names) {
            const std::string key = InputUIOnDragEvent::GetEventKey(name, "Pad");
            m_baseline[key].push_back([this](const PlainDragEvent& e) { m_baselineSum += e.dragPosition.x + e.delta.y; });
            m_handlers.emplace_back([this](const InputUIOnDragEvent& e) { m_ourSum += e.m_dragPosition.x + e.m_delta.y; });
            InputManager::AddListener<InputUIOnDragEvent>(key, m_handlers.back());
        }
        m_pointer.position = {3, 4};
        m_pointer.delta = {0.5f, 0.25f};
    }
    ~Sides() { InputManager::RemoveDispatcher<InputUIOnDragEvent>(); }
    Sides(const Sides&) = delete;
    Sides& operator=(const Sides&) = delete;

    void OurRound()
    {
        for (const std::string& name : m_names) InputUIEventProxy::DispatchDragEvent(name, "Pad", std::nullopt, m_pointer);
        benchmark::ClobberMemory();
    }

    void BaselineRound()
    {
        for (const std::string& name : m_names) {
            const PlainDragEvent e{name, "Pad", m_pointer.position, m_pointer.delta};
            std::string key;
            key.reserve(e.name.size() + e.compName.size() + 8);
            key.append(e.name).append(1, '.').append(e.compName).append("..").append("Drag");
            if (auto found = m_baseline.find(key); found != m_baseline.end())
                for (const auto& handler : found->second) handler(e);
        }
        benchmark::ClobberMemory();
    }

    bool Agree() const { return m_ourSum == m_baselineSum; }

private:
    std::vector<std::string> m_names;
    std::unordered_map<std::string, std::vector<std::function<void(const PlainDragEvent&)>>> m_baseline;
    std::vector<InputEventHandle<InputUIOnDragEvent>> m_handlers;
    Engine::PointerEventData m_pointer;
    // Kept in memory by ClobberMemory (DoNotOptimize on a double member loses its value with
    // this compiler and library).
    double m_ourSum = 0;
    double m_baselineSum = 0;
};

void BM_InputDragDispatchVsBaseline(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Sides sides;
    sides.OurRound();
    sides.BaselineRound();
    Clock::duration ours{}, baseline{};
    bool oursFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool runOurs = (turn == 0) == oursFirst;
            const auto t0 = Clock::now();
            if (runOurs)
                sides.OurRound();
            else
                sides.BaselineRound();
            (runOurs ? ours : baseline) += Clock::now() - t0;
        }
        oursFirst = !oursFirst;
    }
    if (!sides.Agree()) state.SkipWithError("the two sides delivered different events");
    const double events = static_cast<double>(state.iterations()) * kKeys;
    const double oursNs = std::chrono::duration<double, std::nano>(ours).count() / events;
    const double baselineNs = std::chrono::duration<double, std::nano>(baseline).count() / events;
    const double ratio = oursNs / baselineNs;
    state.counters["ours_ns_per_event"] = oursNs;
    state.counters["baseline_ns_per_event"] = baselineNs;
    state.counters["ours_vs_baseline"] = ratio;
    std::printf("Drag events to 10,000 keys, one listener each, %.0f events a side: ours %.1f ns/event, unordered_map of "
                "std::function %.1f ns/event, ratio %.2f (target <= 3, %s)\n",
                events, oursNs, baselineNs, ratio, ratio <= 3 ? "met" : "NOT MET");
}
BENCHMARK(BM_InputDragDispatchVsBaseline)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
