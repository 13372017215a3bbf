// The particle effect stand-in's playback state.
#include "platform/engine/ParticleSystem.h"

#include <gtest/gtest.h>

namespace {

using Engine::ParticleSystem;

// The three flags are compared together because exactly one of them is true in each state expected
// below.
struct Flags {
    bool playing, paused, stopped;
};

// The values fill Flags by position, so their order must match the order of its fields.
Flags Read(const ParticleSystem& ps) { return {ps.isPlaying(), ps.isPaused(), ps.isStopped()}; }

void ExpectFlags(const ParticleSystem& ps, Flags expected, const char* what)
{
    const Flags got = Read(ps);
    EXPECT_EQ(got.playing, expected.playing) << what;
    EXPECT_EQ(got.paused, expected.paused) << what;
    EXPECT_EQ(got.stopped, expected.stopped) << what;
}

TEST(ParticleSystem, PlaybackMovesBetweenStoppedPlayingAndPaused)
{
    ParticleSystem ps;
    ExpectFlags(ps, {false, false, true}, "new");
    // Pausing has an effect only while playing; a stopped effect must not turn into a paused one.
    ps.Pause();
    ExpectFlags(ps, {false, false, true}, "pausing a stopped effect");
    ps.Play();
    ExpectFlags(ps, {true, false, false}, "played");
    ps.Pause();
    ExpectFlags(ps, {false, true, false}, "paused");
    ps.Play();
    ExpectFlags(ps, {true, false, false}, "resumed");
    // Pausing again lets Stop start from the paused state, where it has to clear that flag too.
    ps.Pause();
    ps.Stop();
    ExpectFlags(ps, {false, false, true}, "stopped while paused");
}

}  // namespace
