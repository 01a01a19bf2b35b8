// The tone generator as heard: where the tone is on, its frequency, its wave
// between bit edges, its ramps, and that it comes out the same whatever the
// sizes of the calls that ask for it.
#include "sound/sound.h"
#include "tone_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRate = 44100;
constexpr size_t kRamp = 88;    // 2 ms at 44 100 Hz
constexpr size_t kFrame = 735;  // 1/60 s at 44 100 Hz

SoundState off()
{
    return SoundState{};
}

SoundState beep(uint8_t volume = 30)
{
    SoundState s;
    s.sounding = true;
    s.volume = volume;
    return s;
}

SoundPattern filled(uint8_t byte)
{
    SoundPattern p;
    p.fill(byte);
    return p;
}

SoundState tune(const SoundPattern& p, uint8_t pitch, uint8_t volume = 30)
{
    SoundState s = beep(volume);
    s.has_pattern = true;
    s.pattern = p;
    s.pitch = pitch;
    return s;
}

SoundState with_stops(SoundState s, uint32_t stops)
{
    s.stop_count = stops;
    return s;
}

// Samples per pattern bit at pitch p, at kRate.
double bit_samples(int pitch)
{
    return kRate / (4000.0 * std::exp2((pitch - 64) / 48.0));
}

struct SegmentCase {
    std::string name;
    std::vector<ToneStep> steps;
    // Where the tone starts, and where each stop falls: the tone fades out
    // over the ramp from there.
    std::vector<std::pair<size_t, size_t>> on_and_stop;
};

class ToneSegments : public ::testing::TestWithParam<SegmentCase> {};

// The tone starts at the first sample of the first call that finds the
// buzzer sounding, and fades to nothing within a ramp of the first call that
// finds it stopped.
TEST_P(ToneSegments, AreOnExactlyWhileSoundingAndFadeWithinTheRamp)
{
    const SegmentCase& c = GetParam();
    const std::vector<int16_t> s = tone_play_at(kRate, c.steps);
    const std::vector<ToneSegment> got = tone_segments(s);
    ASSERT_EQ(got.size(), c.on_and_stop.size());
    for (size_t i = 0; i < got.size(); ++i) {
        const auto [on, stop] = c.on_and_stop[i];
        EXPECT_EQ(got[i].begin, on) << "segment " << i;
        if (stop == s.size()) {
            EXPECT_EQ(got[i].end, stop) << "segment " << i << " sounds to the end";
        } else {
            EXPECT_GE(got[i].end, stop + kRamp - 3) << "segment " << i;
            EXPECT_LE(got[i].end, stop + kRamp - 1) << "segment " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, ToneSegments,
    ::testing::Values(SegmentCase{"silent", {{off(), 4410}}, {}}, SegmentCase{"volume_zero", {{beep(0), 4410}}, {}},
                      SegmentCase{"one_beep", {{off(), 1000}, {beep(), 2000}, {off(), 3000}}, {{1000, 3000}}},
                      SegmentCase{"sounding_from_the_start", {{beep(), 3000}}, {{0, 3000}}},
                      SegmentCase{"one_frame_beeps_frame_by_frame",
                                  {{off(), kFrame},
                                   {beep(), kFrame},
                                   {off(), 3 * kFrame},
                                   {beep(), kFrame},
                                   {beep(), kFrame},
                                   {off(), 2 * kFrame}},
                                  {{kFrame, 2 * kFrame}, {5 * kFrame, 7 * kFrame}}},
                      SegmentCase{"pattern_in_small_calls",
                                  {{off(), 500, 64}, {tune(filled(0x0F), 100), 3000, 64}, {off(), 2000, 64}},
                                  {{500, 3500}}},
                      SegmentCase{"a_stop_between_calls_is_a_dip_not_a_gap",
                                  {{beep(), 2000}, {with_stops(beep(), 1), 2000}},
                                  {{0, 4000}}}),
    [](const auto& info) { return info.param.name; });

struct FrequencyCase {
    std::string name;
    SoundState state;
    double hz;
};

class ToneFrequency : public ::testing::TestWithParam<std::tuple<FrequencyCase, uint32_t>> {};

TEST_P(ToneFrequency, FromZeroCrossingsAtEveryRate)
{
    const auto& [c, rate] = GetParam();
    const std::vector<int16_t> s = tone_play_at(rate, {{c.state, 2 * rate}});
    EXPECT_NEAR(tone_frequency(s, rate), c.hz, c.hz * 0.001);
}

SoundPattern halves()
{
    SoundPattern p{};
    for (int i = 0; i < 8; ++i)
        p[i] = 0xFF;
    return p;
}

SoundPattern bytes_on_off()
{
    SoundPattern p{};
    for (int i = 0; i < 16; i += 2)
        p[i] = 0xFF;
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Tones, ToneFrequency,
    ::testing::Combine(::testing::Values(FrequencyCase{"beep", beep(), 500},
                                         FrequencyCase{"beep_ignores_the_pitch",
                                                       [] {
                                                           SoundState s = beep();
                                                           s.pitch = 112;
                                                           return s;
                                                       }(),
                                                       500},
                                         FrequencyCase{"four_on_four_off_at_64", tune(filled(0xF0), 64), 500},
                                         FrequencyCase{"alternate_bits_at_64", tune(filled(0xAA), 64), 2000},
                                         FrequencyCase{"alternate_bits_an_octave_up", tune(filled(0xAA), 112), 4000},
                                         FrequencyCase{"four_and_four_an_octave_down", tune(filled(0xF0), 16), 250},
                                         FrequencyCase{"bytes_on_off_half_an_octave_up", tune(bytes_on_off(), 88),
                                                       4000 * std::sqrt(2.0) / 16},
                                         FrequencyCase{"pairs_at_the_lowest_pitch", tune(filled(0xCC), 0),
                                                       4000 * std::exp2(-64 / 48.0) / 4},
                                         FrequencyCase{"bytes_on_off_at_the_highest_pitch", tune(bytes_on_off(), 255),
                                                       4000 * std::exp2(191 / 48.0) / 16},
                                         FrequencyCase{"the_whole_pattern_one_period", tune(halves(), 64),
                                                       4000.0 / 128}),
                       ::testing::Values(22050u, 44100u, 48000u)),
    [](const auto& info) { return std::get<0>(info.param).name + "_" + std::to_string(std::get<1>(info.param)); });

// The same states in calls of every size give the same samples as in one call.
TEST(ToneChunks, AnyCallSizesGiveTheSameSamples)
{
    SoundState pitched = tune(filled(0x96), 90);
    SoundState other = tune(filled(0x3C), 40);
    const std::vector<ToneStep> whole = {{off(), 300},
                                         {beep(), 5000},
                                         {pitched, 4000},
                                         {other, 3000},
                                         {off(), 50},
                                         {other, 2000},
                                         {off(), 1000},
                                         {with_stops(beep(), 1), 20},
                                         {with_stops(beep(), 2), 3000},
                                         {beep(100), 1500},
                                         {off(), 500}};
    const std::vector<int16_t> expected = tone_play_at(kRate, whole);
    for (size_t chunk : {1u, 2u, 3u, 7u, 64u, 511u, 512u, 735u, 1024u}) {
        std::vector<ToneStep> split = whole;
        for (ToneStep& step : split)
            step.chunk = chunk;
        EXPECT_EQ(tone_play_at(kRate, split), expected) << "calls of " << chunk;
    }
}

// A held tone handed over frame by frame keeps its phase: every half period
// lasts one bit, rounded to a whole sample either way, across every frame.
TEST(ToneChunks, AToneHeldAcrossFramesHasNoJumpInPhase)
{
    const SoundState s = tune(filled(0xAA), 70);
    const std::vector<int16_t> w = tone_play_at(kRate, {{s, 120 * kFrame, kFrame}});
    const double bit = bit_samples(70);
    const std::vector<size_t> changes = tone_sign_changes(w);
    ASSERT_GT(changes.size(), 1000u);
    for (size_t i = 1; i < changes.size(); ++i) {
        const double gap = static_cast<double>(changes[i] - changes[i - 1]);
        ASSERT_GE(gap, std::floor(bit)) << "half period " << i << " ends at sample " << changes[i];
        ASSERT_LE(gap, std::ceil(bit)) << "half period " << i << " ends at sample " << changes[i];
    }
}

// After a stop the pattern starts again from its first bit, however the
// stop is seen: the buzzer silent for a while, silent for less than the
// fade, or a stop counted between two calls that both find it sounding.
TEST(ToneRestart, APatternStartsOverAfterTheBuzzerStops)
{
    SoundPattern p{};
    p[0] = 0x80;
    p[3] = 0x3C;
    p[15] = 0x01;
    const SoundState s = tune(p, 58);
    const std::vector<int16_t> fresh = tone_play_at(kRate, {{s, 3000}});

    const std::vector<int16_t> long_stop = tone_play_at(kRate, {{s, 3000}, {off(), 1000}, {s, 3000}});
    EXPECT_EQ(std::vector<int16_t>(long_stop.begin() + 4000, long_stop.end()), fresh);

    // The fade runs to its end first, then the pattern starts over.
    const std::vector<int16_t> short_stop = tone_play_at(kRate, {{s, 3000}, {off(), 20}, {s, 3000}});
    EXPECT_EQ(short_stop[3000 + kRamp - 1], 0);
    EXPECT_EQ(std::vector<int16_t>(short_stop.begin() + 3000 + kRamp, short_stop.end()),
              std::vector<int16_t>(fresh.begin(), fresh.begin() + 3020 - kRamp));

    const std::vector<int16_t> counted = tone_play_at(kRate, {{s, 3000}, {with_stops(s, 1), 3000}});
    EXPECT_EQ(counted[3000 + kRamp - 1], 0);
    EXPECT_EQ(std::vector<int16_t>(counted.begin() + 3000 + kRamp, counted.end()),
              std::vector<int16_t>(fresh.begin(), fresh.end() - kRamp));

    // Without a stop the pattern carries on where it was.
    const std::vector<int16_t> held = tone_play_at(kRate, {{s, 3000}, {s, 3000}});
    EXPECT_NE(std::vector<int16_t>(held.begin() + 3000, held.end()), fresh);
}

// Bits are played from bit 7 of byte 0 to bit 0 of byte 15, then round again:
// with only the first and last bits on, the wave is high for two bits across
// each loop and low for the 126 between.
TEST(TonePattern, PlaysTheBitsInOrderAndLoops)
{
    SoundPattern p{};
    p[0] = 0x80;
    p[15] = 0x01;
    const std::vector<int16_t> w = tone_play_at(kRate, {{tune(p, 64, 100), 6000}});
    const double bit = bit_samples(64);
    std::vector<double> starts;
    std::vector<bool> on;
    for (int k = 0; k * bit < 6100; ++k) {
        starts.push_back(k * bit);
        on.push_back(k % 128 == 0 || k % 128 == 127);
    }
    EXPECT_EQ(tone_first_wrong(w, kRamp, w.size(), starts, on, 32767), w.size());
}

// A new pattern or pitch takes effect from the next bit: the bit being played
// when it arrives plays to its end as it began.
TEST(TonePattern, ANewPatternOrPitchStartsAtTheNextBit)
{
    const double bit = bit_samples(64);
    const size_t change = 200;  // inside bit 18, samples 198.45 to 209.475
    const std::vector<int16_t> w =
        tone_play_at(kRate, {{tune(filled(0xFF), 64, 100), change}, {tune(filled(0x00), 64, 100), 1000}});
    std::vector<double> starts;
    std::vector<bool> on;
    for (int k = 0; k < 120; ++k) {
        starts.push_back(k * bit);
        on.push_back(k <= 18);
    }
    ASSERT_LT(18 * bit, change);
    ASSERT_GT(19 * bit, change + 1);
    EXPECT_EQ(tone_first_wrong(w, kRamp, w.size(), starts, on, 32767), w.size());

    // Alternate bits; the pitch goes up an octave inside bit 18.
    const std::vector<int16_t> p =
        tone_play_at(kRate, {{tune(filled(0xAA), 64, 100), change}, {tune(filled(0xAA), 112, 100), 1000}});
    starts.clear();
    on.clear();
    double t = 0;
    for (int k = 0; k < 250; ++k) {
        starts.push_back(t);
        on.push_back(k % 2 == 0);
        t += k <= 18 ? bit : bit / 2;
    }
    EXPECT_EQ(tone_first_wrong(p, kRamp, p.size(), starts, on, 32767), p.size());
}

struct RampCase {
    uint32_t rate;
    size_t ramp;
};

class ToneRamp : public ::testing::TestWithParam<RampCase> {};

// The level rises from nothing to full within the ramp, never faster than
// one step of it per sample, and falls the same way after the stop.
TEST_P(ToneRamp, RisesAndFallsWithinTwoMilliseconds)
{
    const auto [rate, ramp] = GetParam();
    const size_t on = rate / 10;
    const std::vector<int16_t> w = tone_play_at(rate, {{beep(100), on}, {off(), on}});
    const double step = 32767.0 / static_cast<double>(ramp);
    for (size_t i = 0; i < ramp; ++i) {
        ASSERT_LE(std::abs(w[i]), step * static_cast<double>(i + 1) + 0.5) << "rising, sample " << i;
        ASSERT_LE(std::abs(w[on + i]), step * static_cast<double>(ramp - 1 - i) + 0.5) << "falling, sample " << i;
    }
    EXPECT_NE(w[0], 0);
    int full = 0;
    for (size_t i = ramp; i < on; ++i)
        full += std::abs(w[i]) == 32767;
    EXPECT_GT(full, static_cast<int>(on - ramp) * 9 / 10) << "at full level after the ramp";
    for (size_t i = on + ramp - 1; i < w.size(); ++i)
        ASSERT_EQ(w[i], 0) << "silent after the fall, sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Rates, ToneRamp,
                         ::testing::Values(RampCase{8000, 16}, RampCase{22050, 44}, RampCase{44100, 88},
                                           RampCase{48000, 96}, RampCase{96000, 192}),
                         [](const auto& info) { return std::to_string(info.param.rate); });

// The peak level follows the volume, linearly from 0 to full scale.
TEST(ToneVolume, SetsThePeakLevel)
{
    const std::vector<std::pair<uint8_t, int>> cases = {{0, 0},      {1, 328},     {30, 9830},
                                                        {50, 16384}, {100, 32767}, {200, 32767}};
    for (const auto& [volume, peak] : cases) {
        const std::vector<int16_t> w = tone_play_at(kRate, {{beep(volume), 4410}});
        int high = 0;
        int low = 0;
        for (int16_t v : w) {
            high = std::max<int>(high, v);
            low = std::min<int>(low, v);
        }
        EXPECT_EQ(high, peak) << "volume " << int{volume};
        EXPECT_EQ(low, -peak) << "volume " << int{volume};
    }
}

TEST(ToneInit, RefusesRatesItCannotMake)
{
    SoundTone t;
    EXPECT_EQ(sound_tone_init(&t, 999), 1);
    EXPECT_EQ(sound_tone_init(&t, 0), 1);
    EXPECT_EQ(sound_tone_init(&t, 1000001), 1);
    EXPECT_EQ(sound_tone_init(&t, 1000), 0);
    EXPECT_EQ(sound_tone_init(&t, 1000000), 0);
}

}  // namespace
