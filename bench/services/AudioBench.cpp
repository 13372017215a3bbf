// AudioManager.Update with six players fading in (target: under 2 µs a call), beside a plain
// loop that counts the same six plays over a flat array with the same checks: the cost of the
// module's snapshot, map lookups and unit calls over the bare per-play work.
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "services/audio/AudioManager.h"
#include "services/audio/IAudioClipLoader.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Quillborne::Framework::Audio::AudioClipLoaded;
using Quillborne::Framework::Audio::AudioManager;
using Quillborne::Framework::Audio::IAudioClipLoader;

constexpr float kClipSeconds = 3600;
constexpr float kFadeSeconds = 3600;
// So small that the plays stay far from their end: at this step 3600 seconds would nominally take
// 3.6 billion updates.
constexpr float kDelta = 1e-6f;

class InstantLoader final : public IAudioClipLoader {
public:
    // Calls the callback before returning, so the caller has the clip before it has the request
    // id. The clip gets 3600 * 8000 = 28,800,000 samples, which fits an int.
    std::uint64_t LoadClip(const std::string& soundName, AudioClipLoaded completed) override
    {
        completed(std::make_shared<Engine::AudioClip>(soundName, static_cast<int>(kClipSeconds * 8000), 1, 8000));
        // Pre-increment makes the first id 1, so 0 is not used for the first request.
        return ++m_requests;
    }
    void ReleaseClip(std::uint64_t) override {}

private:
    std::uint64_t m_requests = 0;
};

// A world with the module past its start, playing six long clips that are all fading in.
class Stage {
public:
    // The world must exist before Init, which takes the transform of an object created in it.
    Stage()
    {
        m_root = fs::temp_directory_path() / ("quill-audio-bench-" + std::to_string(::getpid()));
        Engine::WorldOptions options;
        options.dataRoot = m_root;
        m_world = std::make_unique<Engine::World>(options);
        m_audio = std::make_unique<AudioManager>();
        m_audio->SetClipLoader(std::make_shared<InstantLoader>());
        m_audio->Init(m_world->CreateObject("Boot")->transform());
        m_audio->SetSoundEnable(true);
        m_audio->SetSoundVolume(1);
        // Four frames of 0.125 s run half a second of world time before the first sound is
        // requested.
        for (int frame = 0; frame < 4; ++frame) Frame(0.125f);
        for (int i = 0; i < 6; ++i) benchmark::DoNotOptimize(m_audio->PlaySound("theme", true, -1, kFadeSeconds, 0));
        // One more frame after the requests, so timing starts with plays that have already been
        // through an update.
        Frame(0.125f);
    }
    // The manager goes before the world that holds its object, and the folder goes last. The
    // error_code overload keeps a failed removal from throwing out of the destructor.
    ~Stage()
    {
        m_audio.reset();
        m_world.reset();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    // Steps the world and then the manager. The timed loop calls Update directly, so the world's
    // own step stays out of the figures.
    void Frame(float dt)
    {
        m_world->Step(dt);
        m_audio->Update(dt, dt);
    }
    AudioManager& audio() { return *m_audio; }

private:
    fs::path m_root;
    std::unique_ptr<Engine::World> m_world;
    std::unique_ptr<AudioManager> m_audio;
};

// The same six plays as plain data, counted with the same tests the players make.
struct PlainPlay {
    bool hasSource = true;
    bool hasClip = true;
    bool paused = false;
    bool needDestroy = false;
    bool prepareEnd = false;
    // Matches the single 0.125 s frame that Stage runs after starting its plays.
    float playTime = 0.125f;
    float length = kClipSeconds;
    float fadeOut = 0;
    int loopCount = 0;
};

void PlainUpdate(std::array<PlainPlay, 6>& plays, float dt)
{
    for (PlainPlay& play : plays) {
        if (play.needDestroy) continue;
        if (!play.hasSource || !play.hasClip || play.paused) continue;
        play.playTime += dt;
        // With the defaults this compares about 0.125 with 3600 - 0, so the test is paid for but
        // the flag stays false.
        if (play.playTime >= play.length - play.fadeOut && !play.prepareEnd) play.prepareEnd = true;
        // The usual way out of the body; the reset and loop count below run only once a play
        // reaches its full length.
        if (play.playTime < play.length) continue;
        play.playTime = 0;
        ++play.loopCount;
    }
    // Makes the compiler treat the plays as read here, so it cannot merge or drop the additions of
    // successive calls. This relies on their address having been passed to DoNotOptimize by the
    // benchmark.
    benchmark::ClobberMemory();
}

void BM_AudioManagerUpdateSixFadingVsPlainLoop(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kBatch = 64;
    Stage stage;
    AudioManager& audio = stage.audio();
    std::array<PlainPlay, 6> plays{};
    benchmark::DoNotOptimize(plays.data());
    Clock::duration ours{};
    Clock::duration plain{};
    for (auto _ : state) {
        // Three clock reads bound two adjoining intervals, and each read is spread over 64 calls.
        // Building the stage stays outside the timing.
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) audio.Update(kDelta, kDelta);
        const auto middle = Clock::now();
        for (int i = 0; i < kBatch; ++i) PlainUpdate(plays, kDelta);
        const auto end = Clock::now();
        ours += middle - start;
        plain += end - middle;
    }
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    const double oursNs = std::chrono::duration<double, std::nano>(ours).count() / calls;
    const double plainNs = std::chrono::duration<double, std::nano>(plain).count() / calls;
    state.counters["update_ns"] = oursNs;
    state.counters["plain_loop_ns"] = plainNs;
    state.counters["update_vs_plain"] = oursNs / plainNs;
    // Static, because the library may call this function several times with growing iteration
    // counts; only the first run above 1000 iterations prints.
    static bool printed = false;
    if (!printed && state.iterations() > 1000) {
        printed = true;
        // Here the target is tested on the whole update time, not on the excess over the plain
        // loop: 900 ns against 10 ns is met despite a ratio of 90.
        std::printf("AudioManager.Update, 6 players fading: %.1f ns a call, plain loop %.1f ns, ratio %.2f "
                    "(target < 2000 ns, %s)\n",
                    oursNs, plainNs, oursNs / plainNs, oursNs < 2000 ? "met" : "NOT MET");
    }
}
BENCHMARK(BM_AudioManagerUpdateSixFadingVsPlainLoop);

}  // namespace
