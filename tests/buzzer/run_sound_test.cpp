// The run's sound on the emulated clock, in-process: programs of our own,
// run under a profile, recorded and written as a WAV file, then read back as
// a listener would: where the tone is on, at what frequency, and whether its
// wave runs on unbroken.
#include "runner/run.h"

#include "asm/assembler.h"
#include "machine/machine.h"
#include "machine/machine_schedule.h"
#include "sound/sound_score.h"
#include "tone_check.h"
#include "wav_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const uint32_t ramp = sound_wav_rate * sound_ramp_ms / 1000;

int append(void* context, const uint8_t* bytes, size_t size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), bytes, bytes + size);
    return 0;
}

struct Heard {
    RunResult result;
    std::vector<int16_t> samples;
};

// Runs `source` under `profile` for `ms` and returns the WAV's samples;
// `voice` may change the machine before the run (the pattern, the pitch).
template <typename Voice>
Heard hear(const char* source, const char* profile, uint64_t ms, uint8_t volume, Voice voice)
{
    Machine m{};
    machine_reset(&m, 600);
    m.profile = *machine_profile_named(profile);
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(asm_assemble(source, &image, &error)) << error;
    std::copy(image.begin(), image.end(), m.memory.begin() + machine_program_start);
    voice(&m);
    SoundScore score;
    RunLimits limits = {ms, UINT64_MAX, false, {}, nullptr};
    limits.sound = &score;
    limits.volume = volume;
    Heard h;
    h.result = run_program(&m, limits);
    std::vector<uint8_t> bytes;
    const SoundSink sink{append, &bytes};
    EXPECT_EQ(sound_score_write_wav(&score, sound_score_sample_at(h.result.ms), &sink), 0);
    const WavRead w = wav_parse(bytes);
    EXPECT_TRUE(w.ok) << w.problem;
    h.samples = w.samples;
    return h;
}

Heard hear(const char* source, const char* profile, uint64_t ms)
{
    return hear(source, profile, ms, 30, [](Machine*) {});
}

// Beeps for 9 counts of ST.
const char* const short_beep = "LD V0, 9\n LD ST, V0\n end: JP end\n";
// Beeps for 6 counts, waits for 12 counts of DT, beeps for 6 again.
const char* const two_beeps = "LD V0, 6\n LD ST, V0\n LD V1, 12\n LD DT, V1\n"
                              "wait: LD V2, DT\n SE V2, 0\n JP wait\n"
                              "LD ST, V0\n end: JP end\n";
// Sets ST to 5 over and over: it never comes down to 0.
const char* const held_beep = "LD V0, 5\n again: LD ST, V0\n JP again\n";

// A stretch of tone from `begin` ms to `end` ms of the emulated clock.
struct Expected {
    uint64_t begin_ms;
    uint64_t end_ms;
};

struct SegmentCase {
    const char* what;
    const char* source;
    const char* profile;
    uint64_t run_ms;
    std::vector<Expected> on;
};

// vantrel's timers fall by 3 after the first instruction at or past each 50 ms
// (so at 55, 105, 155 ms, ... of batches 5 ms apart); the others' by 1 at the
// start of each frame (frame k at k * 1000 / 60 ms, rounded down), before its
// instructions.
const SegmentCase segment_cases[] = {
    {"vantrel: 9 counts are three timer steps", short_beep, "vantrel", 500, {{0, 155}}},
    {"frames: 9 counts are nine frames", short_beep, "chip8", 500, {{0, 150}}},
    {"frames: a beep, 12 frames of DT, a beep", two_beeps, "chip8", 500, {{0, 100}, {200, 300}}},
    // The step at 205 ms comes after that batch has read DT (3): the loop
    // sees 0 in the batch at 210.
    {"vantrel: a beep, 12 counts of DT, a beep", two_beeps, "vantrel", 500, {{0, 105}, {210, 305}}},
    {"schip-modern frames too", two_beeps, "schip-modern", 500, {{0, 100}, {200, 300}}},
    {"a timer set again and again never stops", held_beep, "chip8", 1000, {{0, 1000}}},
    {"nor on vantrel's timer", held_beep, "vantrel", 1000, {{0, 1000}}},
};

TEST(RunSound, TheToneIsOnExactlyWhileSTIsAbove0)
{
    for (const SegmentCase& c : segment_cases) {
        SCOPED_TRACE(c.what);
        const Heard h = hear(c.source, c.profile, c.run_ms);
        ASSERT_EQ(h.result.ms, c.run_ms);
        ASSERT_EQ(h.samples.size(), sound_score_sample_at(c.run_ms)) << "the whole run, silence included";
        const std::vector<ToneSegment> got = tone_segments(h.samples);
        ASSERT_EQ(got.size(), c.on.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].begin, sound_score_sample_at(c.on[i].begin_ms));
            const uint64_t end = sound_score_sample_at(c.on[i].end_ms);
            if (end == h.samples.size()) {
                EXPECT_EQ(got[i].end, end);
            } else {
                EXPECT_GT(got[i].end, end) << "fades out after the stop";
                EXPECT_LE(got[i].end, end + ramp);
            }
        }
    }
}

// The frequency of the tone from its zero crossings, away from the ramps.
double held_frequency(const std::vector<int16_t>& s, size_t begin, size_t end)
{
    return tone_frequency(std::span<const int16_t>(s.data() + begin + ramp, end - begin - 2 * ramp), sound_wav_rate);
}

struct PitchCase {
    const char* what;
    bool loaded;
    uint8_t byte_a, byte_b;  // the pattern: these two alternating
    uint8_t pitch;
    double hz;
};

// Bits at 4000 x 2^((pitch - 64) / 48) a second; a pattern of 8 ones and 8
// zeros is one period in 16 bits, 0xF0 one in 8, 0xAA one in 2.
const PitchCase pitch_cases[] = {
    {"no pattern: the plain tone, whatever the pitch", false, 0, 0, 200, 500},
    {"8 on, 8 off at pitch 64", true, 0xFF, 0x00, 64, 250},
    {"an octave up at pitch 112", true, 0xFF, 0x00, 112, 500},
    {"an octave down at pitch 16", true, 0xFF, 0x00, 16, 125},
    {"0xF0 at pitch 64 is the plain tone", true, 0xF0, 0xF0, 64, 500},
    {"a fifth up at pitch 64 + 48 * log2(1.5)", true, 0xFF, 0x00, 92, 250 * 1.4983},
    {"alternate bits at pitch 64", true, 0xAA, 0xAA, 64, 2000},
};

// The pattern is set in the machine as XO-CHIP's F002 and Fx3A leave it.
TEST(RunSound, ThePatternPlaysAtItsPitch)
{
    for (const PitchCase& c : pitch_cases) {
        SCOPED_TRACE(c.what);
        const Heard h = hear(held_beep, "chip8", 1000, 30, [&](Machine* m) {
            m->pattern_loaded = c.loaded;
            for (size_t i = 0; i < m->pattern.size(); ++i)
                m->pattern[i] = i % 2 ? c.byte_b : c.byte_a;
            m->pitch = c.pitch;
        });
        const std::vector<ToneSegment> got = tone_segments(h.samples);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_NEAR(held_frequency(h.samples, got[0].begin, got[0].end), c.hz, c.hz * 0.005);
    }
}

// A tone held across frames is one wave: its sign changes come every half
// period, with no edge early or late where a frame or a timer step begins.
TEST(RunSound, AToneHeldAcrossFramesRunsOnWithoutAJumpInPhase)
{
    for (const char* profile : {"chip8", "vantrel"}) {
        SCOPED_TRACE(profile);
        const Heard h = hear(held_beep, profile, 1000);
        const std::vector<size_t> edges = tone_sign_changes(h.samples);
        ASSERT_GT(edges.size(), 900u);
        // 500 Hz: a sign change every 44.1 samples, at its nearest sample.
        for (size_t i = 0; i < edges.size(); ++i)
            ASSERT_NEAR(static_cast<double>(edges[i]), static_cast<double>(edges[0]) + 44.1 * i, 1.0) << "edge " << i;
    }
}

// After ST reaches 0 the pattern starts over: the second beep begins as the
// first did, sample for sample, from the pattern's first bit.
TEST(RunSound, ABeepAfterTheTimerReached0StartsThePatternOver)
{
    const Heard h = hear(two_beeps, "chip8", 500, 30, [](Machine* m) {
        m->pattern_loaded = true;
        m->pattern = {0xFF, 0x00, 0xF0, 0xF0, 0xCC, 0xCC, 0xAA, 0x55, 0x0F, 0x0F, 0x00, 0xFF, 0x33, 0x33, 0x81, 0x7E};
    });
    const std::vector<ToneSegment> got = tone_segments(h.samples);
    ASSERT_EQ(got.size(), 2u);
    const size_t length = 4000;  // shorter than either
    ASSERT_GT(got[1].end - got[1].begin, length);
    EXPECT_TRUE(std::equal(h.samples.begin() + got[0].begin, h.samples.begin() + got[0].begin + length,
                           h.samples.begin() + got[1].begin))
        << "the second beep is not the first one's start";
}

// On vantrel's timer ST at 2 falls to 0 at a step, and the next instruction
// of the same batch sets it again: the buzzer stopped for no time, yet it
// stopped, so the pattern starts over (a fade out and in) instead of running on.
TEST(RunSound, AStopAndAStartAtOneInstantStillStartThePatternOver)
{
    const Heard h = hear("LD V0, 2\n again: LD ST, V0\n JP again\n", "vantrel", 200);
    const size_t length = 1000;
    for (uint64_t ms : {55, 105, 155}) {
        const size_t step = sound_score_sample_at(ms);
        bool restarted = false;
        for (size_t z = step; z <= step + ramp + 1 && !restarted; ++z)
            restarted = h.samples[z] == 0 &&
                        std::equal(h.samples.begin(), h.samples.begin() + length, h.samples.begin() + z + 1);
        EXPECT_TRUE(restarted) << "the tone ran on through the timer step at " << ms << " ms";
    }
}

TEST(RunSound, TheVolumeSetsThePeak)
{
    for (uint8_t volume : {0, 1, 30, 100}) {
        SCOPED_TRACE(static_cast<int>(volume));
        const Heard h = hear(held_beep, "chip8", 200, volume, [](Machine*) {});
        int peak = 0;
        for (int16_t v : h.samples)
            peak = std::max<int>(peak, std::abs(v));
        EXPECT_EQ(peak, sound_level(volume));
    }
}

}  // namespace
