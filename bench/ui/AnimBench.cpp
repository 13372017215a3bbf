// The tween engine's per-frame cost and the curves' per-call cost.
//
// pass_vs_plain: one AnimSystem pass over 5,000 running position tweens (four curves in turn,
// durations long enough that none ends) against a plain loop over the same 5,000 transforms
// that advances the same elapsed times, makes the same done test and applies the same curves
// and lerps (target: at most 2).
// curve_ns: AnimData::GetInterpolation per call for every curve, beside a plain clamped lerp
// over the same arguments (target: under 20 ns, the bounce family excepted).
// Both sides alternate in batches of one run, the one going first changing every round.
#include "bench/support/BenchWorld.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "ui/anim/AnimSystem.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Quillborne::Framework::UI::AnimData;
using Quillborne::Framework::UI::AnimSystem;
using Quillborne::Framework::UI::InterpType;

constexpr int kTweens = 5000;
// Tween i takes entry i % 4, so each curve drives 1,250 of the 5,000 tweens on both sides.
constexpr std::array<InterpType, 4> kPassCurves{InterpType::Linear, InterpType::OutQuad, InterpType::InOutSine,
                                                InterpType::OutBack};

using QuillBench::BenchWorld;

// The plain side: what a hand-written loop keeps for each moving transform.
struct PlainTween {
    // Not owned: the transform belongs to an object of the benchmark's world, which must outlive
    // the list.
    Engine::Transform* transform;
    Engine::Vector3 from, to;
    InterpType curve;
    float elapsed, duration;
};

// Each tween exists twice, on an "Ours" object moved by AnimSystem and on a "Plain" object moved
// by the loop, with equal end points, curve and duration. The sides therefore do the same
// arithmetic on separate transforms.
void BM_AnimPassVsPlainLoop(benchmark::State& state)
{
    BenchWorld stage("anim-pass");
    std::vector<PlainTween> plain;
    plain.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        Engine::SceneObject* ours = stage.world().CreateObject("Ours");
        Engine::SceneObject* theirs = stage.world().CreateObject("Plain");
        // The targets vary with i, so the tweens do not all compute the same values: tween 100
        // goes to (3, 9, 1).
        const Engine::Vector3 to{static_cast<float>(i % 97), static_cast<float>(i % 13), 1};
        const InterpType curve = kPassCurves[i % kPassCurves.size()];
        AnimSystem::Move(ours, Engine::Vector3{0, 0, 0}, to, 0, 1.0e6f, true, curve);
        plain.push_back({&theirs->transform(), {0, 0, 0}, to, curve, 0, 1.0e6f});
    }
    // One frame sets the clock's delta that both sides read.
    stage.world().Step(1.0f / 64);
    AnimSystem* system = AnimSystem::GetInstance();
    auto plainPass = [&] {
        // The benchmark loop does not step the world, so each pass reads the delta left by the one
        // Step above. At 1/64 s a pass, 2,000 passes add 31.25 s, far below the duration of 1.0e6.
        const float dt = Engine::Time::deltaTime();
        for (PlainTween& tween : plain) {
            tween.elapsed += dt;
            // This does not trigger with these durations, but the comparison is part of the work a
            // tween pass has to do, so the plain side pays for it too.
            if (tween.duration <= tween.elapsed) tween.elapsed = tween.duration;
            const float t = tween.elapsed, d = tween.duration;
            // The same Curve function is called once per axis, so the ratio shows the system's
            // overhead and not a difference in curve maths.
            tween.transform->SetLocalPosition({AnimData::Curve(tween.curve, tween.from.x, tween.to.x, t, d),
                                               AnimData::Curve(tween.curve, tween.from.y, tween.to.y, t, d),
                                               AnimData::Curve(tween.curve, tween.from.z, tween.to.z, t, d)});
        }
    };
    Clock::duration ours{}, baseline{};
    std::size_t round = 0;
    for (auto _ : state) {
        auto timeOurs = [&] {
            const auto start = Clock::now();
            system->UpdatePass();
            ours += Clock::now() - start;
        };
        auto timePlain = [&] {
            const auto start = Clock::now();
            plainPass();
            baseline += Clock::now() - start;
        };
        // Even rounds start with ours and odd rounds with the plain loop, so neither side always
        // finds the caches warmed by the other.
        if (round++ % 2 == 0) {
            timeOurs();
            timePlain();
        } else {
            timePlain();
            timeOurs();
        }
    }
    // A finished tween would leave the list and make our side cheaper, so the figures only count
    // if all 5,000 are still there.
    if (system->animList.size() != static_cast<std::size_t>(kTweens)) state.SkipWithError("a tween ended early");
    const double passes = static_cast<double>(state.iterations());
    const double oursUs = std::chrono::duration<double, std::micro>(ours).count() / passes;
    const double plainUs = std::chrono::duration<double, std::micro>(baseline).count() / passes;
    const double ratio = oursUs / plainUs;
    state.counters["pass_us"] = oursUs;
    state.counters["plain_us"] = plainUs;
    state.counters["pass_vs_plain"] = ratio;
    std::printf("AnimSystem pass over %d position tweens: ours %.2f us, plain loop %.2f us, ratio %.2f (target <= 2, %s)\n",
                kTweens, oursUs, plainUs, ratio, ratio <= 2 ? "met" : "NOT MET");
}
// A fixed iteration count keeps Google Benchmark from rerunning the function to size it, so the
// result line is not printed for trial runs.
BENCHMARK(BM_AnimPassVsPlainLoop)->Iterations(2000);

constexpr int kCalls = 4096;

// Relies on the bounce curves being consecutive in InterpType, with OutBounce first and
// OutInBounce last.
bool IsBounce(InterpType curve) { return curve >= InterpType::OutBounce && curve <= InterpType::OutInBounce; }

// Clamps progress to [0, 1] before the lerp, so t = 0.5 with d = 1 between 2 and 10 gives 6. The
// duration must not be zero.
float PlainLerp(float b, float e, float t, float d) { return b + (e - b) * std::clamp(t / d, 0.0f, 1.0f); }

// Times each curve separately in batches of 4,096 calls, because a single call is too short for
// the clock to measure. Clock reads fall outside the inner loops, so their cost is spread over the
// batch.
void BM_GetInterpolationEveryCurve(benchmark::State& state)
{
    // The loop index is cast to InterpType, so this count has to match the enum's values, from 0
    // upwards, and the name table below.
    constexpr int kCurves = 33;
    std::array<AnimData, kCurves> data;
    for (int c = 0; c < kCurves; ++c) {
        data[c].m_interpolationType = static_cast<InterpType>(c);
        data[c].m_totalTime = 1;
    }
    // Elapsed times spread over the whole curve, the same for both sides.
    std::vector<float> times(kCalls);
    // Dividing by kCalls - 1 makes both ends part of the sample: i = 0 gives 0 and i = 4095 gives
    // exactly 1, the total time set above.
    for (int i = 0; i < kCalls; ++i) times[i] = static_cast<float>(i) / (kCalls - 1);
    std::array<Clock::duration, kCurves> ours{}, plain{};
    std::size_t round = 0;
    for (auto _ : state) {
        for (int c = 0; c < kCurves; ++c) {
            auto timeOurs = [&] {
                AnimData& curve = data[c];
                const auto start = Clock::now();
                for (int i = 0; i < kCalls; ++i) {
                    // GetInterpolation takes its time from the object, so this store is part of
                    // our measured cost, while the plain side passes the time as an argument.
                    curve.m_currentTime = times[i];
                    benchmark::DoNotOptimize(curve.GetInterpolation(2.0f, 10.0f));
                }
                ours[c] += Clock::now() - start;
            };
            auto timePlain = [&] {
                const auto start = Clock::now();
                for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(PlainLerp(2.0f, 10.0f, times[i], 1.0f));
                plain[c] += Clock::now() - start;
            };
            // Adding c makes neighbouring curves start with opposite sides within a round, and
            // each curve swaps its order from one round to the next.
            if ((round + c) % 2 == 0) {
                timeOurs();
                timePlain();
            } else {
                timePlain();
                timeOurs();
            }
        }
        ++round;
    }
    // Indexed by the numeric value of InterpType, so the order must follow the enum; a shifted
    // entry would put a curve's figure under another's name.
    static constexpr const char* kNames[kCurves] = {
        "Default",    "Linear",     "InBack",    "OutBack",    "InOutBack",   "OutInBack",  "InQuad",
        "OutQuad",    "InoutQuad",  "InCubic",   "OutCubic",   "InoutCubic",  "OutInCubic", "InQuart",
        "OutQuart",   "InOutQuart", "OutInQuart", "InQuint",   "OutQuint",    "InOutQuint", "OutInQuint",
        "InSine",     "OutSine",    "InOutSine", "OutInSine",  "InExpo",      "OutExpo",    "InOutExpo",
        "OutInExpo",  "OutBounce",  "InBounce",  "InOutBounce", "OutInBounce"};
    // Calls per curve and side, not in total: 200 iterations of 4,096 make 819,200.
    const double calls = static_cast<double>(state.iterations()) * kCalls;
    bool allMet = true;
    for (int c = 0; c < kCurves; ++c) {
        const double oursNs = std::chrono::duration<double, std::nano>(ours[c]).count() / calls;
        const double plainNs = std::chrono::duration<double, std::nano>(plain[c]).count() / calls;
        const bool exempt = IsBounce(static_cast<InterpType>(c));
        const bool met = oursNs < 20;
        // Bounce curves are still measured and printed, but a slow one does not turn the summary
        // line to NOT MET.
        if (!exempt) allMet = allMet && met;
        state.counters[std::string(kNames[c]) + "_ns"] = oursNs;
        std::printf("GetInterpolation %-12s ours %.2f ns, plain lerp %.2f ns, ratio %.2f (target < 20 ns, %s)\n",
                    kNames[c], oursNs, plainNs, oursNs / plainNs,
                    exempt ? (met ? "met; bounce family, exempt" : "not met; bounce family, exempt") : (met ? "met" : "NOT MET"));
    }
    std::printf("GetInterpolation, every curve but the bounce family under 20 ns: %s\n", allMet ? "met" : "NOT MET");
}
BENCHMARK(BM_GetInterpolationEveryCurve)->Iterations(200);

}  // namespace
