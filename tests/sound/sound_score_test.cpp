// A run's recording: the buzzer's states by the sample they began at, and the
// WAV file made from them, read back as a player reads it.
#include "sound/sound_score.h"
#include "tone_check.h"
#include "wav_read.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int append(void* context, const uint8_t* bytes, size_t size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), bytes, bytes + size);
    return 0;
}

WavRead score_wav(const SoundScore& score, uint64_t samples)
{
    std::vector<uint8_t> bytes;
    const SoundSink sink{append, &bytes};
    EXPECT_EQ(sound_score_write_wav(&score, samples, &sink), 0);
    return wav_parse(bytes);
}

SoundState buzzer(bool sounding, uint32_t stops = 0)
{
    SoundState s;
    s.sounding = sounding;
    s.stop_count = stops;
    return s;
}

const uint32_t ramp = sound_wav_rate * sound_ramp_ms / 1000;

TEST(SoundScore, MillisecondsBecomeSamplesOf44100Hz)
{
    EXPECT_EQ(sound_score_sample_at(0), 0u);
    EXPECT_EQ(sound_score_sample_at(5), 220u);
    EXPECT_EQ(sound_score_sample_at(50), 2205u);
    EXPECT_EQ(sound_score_sample_at(1000), 44100u);
    EXPECT_EQ(sound_score_sample_at(48'695'000), 2'147'449'500u);
}

// Tones start at their note's sample and fade out within the ramp after the
// next; the file holds exactly the samples asked for, silence included.
TEST(SoundScore, PlaysEachStateFromItsNoteToTheNext)
{
    SoundScore score;
    sound_score_note(&score, 735, buzzer(true));
    sound_score_note(&score, 2205, buzzer(false, 1));
    sound_score_note(&score, 4410, buzzer(true, 1));
    const WavRead w = score_wav(score, 6615);
    ASSERT_TRUE(w.ok) << w.problem;
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, 44100u);
    EXPECT_EQ(w.bits, 16);
    ASSERT_EQ(w.samples.size(), 6615u);
    const std::vector<ToneSegment> on = tone_segments(w.samples);
    ASSERT_EQ(on.size(), 2u);
    EXPECT_EQ(on[0].begin, 735u);
    EXPECT_GT(on[0].end, 2205u);
    EXPECT_LE(on[0].end, 2205u + ramp);
    EXPECT_EQ(on[1].begin, 4410u);
    EXPECT_EQ(on[1].end, 6615u) << "still sounding at the end of the file";
    const std::span<const int16_t> held(w.samples.data() + 4410 + ramp, 6615 - 4410 - ramp);
    EXPECT_NEAR(tone_frequency(held, 44100), sound_default_hz, 3);
}

TEST(SoundScore, ANoteAtTheTimeOfTheLastTakesItsPlace)
{
    SoundScore score;
    sound_score_note(&score, 735, buzzer(true));
    sound_score_note(&score, 735, buzzer(false));
    EXPECT_TRUE(tone_segments(score_wav(score, 2205).samples).empty()) << "sounded for no time at all";

    // Stopped and started again at one time: the stop still restarts the
    // pattern, as a fade out and in over two ramps, where the wave touches 0.
    SoundScore again;
    sound_score_note(&again, 0, buzzer(true));
    sound_score_note(&again, 1470, buzzer(false, 1));
    sound_score_note(&again, 1470, buzzer(true, 1));
    const WavRead w = score_wav(again, 2940);
    ASSERT_EQ(w.samples.size(), 2940u);
    EXPECT_EQ(w.samples[1470 + ramp - 1], 0) << "faded out";
    EXPECT_GT(w.samples[1470 + 2 * ramp + 5], 0) << "back from the pattern's first bit, which is on";
}

TEST(SoundScore, KeepsOnlyTheChanges)
{
    SoundScore score;
    sound_score_note(&score, 0, buzzer(false));
    for (uint64_t at = 0; at < 100; ++at)
        sound_score_note(&score, at * 735, buzzer(true));
    EXPECT_EQ(score.notes.size(), 1u);
    EXPECT_EQ(score.notes[0].at, 0u);
}

TEST(SoundScore, AnEmptyScoreIsSilenceOfTheLengthAskedFor)
{
    const SoundScore score;
    const WavRead w = score_wav(score, 44100);
    ASSERT_TRUE(w.ok) << w.problem;
    ASSERT_EQ(w.samples.size(), 44100u);
    EXPECT_TRUE(tone_segments(w.samples).empty());
    EXPECT_EQ(score_wav(score, 0).samples.size(), 0u);
}

TEST(SoundScore, RefusesMoreSamplesThanTheFormatHoldsAndAFailingSink)
{
    SoundScore score;
    sound_score_note(&score, 0, buzzer(true));
    int writes = 0;
    const SoundSink counting{[](void* c, const uint8_t*, size_t) { return ++*static_cast<int*>(c), 0; }, &writes};
    EXPECT_EQ(sound_score_write_wav(&score, sound_wav_max_samples + 1, &counting), 1);
    EXPECT_EQ(writes, 0) << "nothing written";
    const SoundSink failing{[](void*, const uint8_t*, size_t) { return 1; }, nullptr};
    EXPECT_EQ(sound_score_write_wav(&score, 44100, &failing), 1);
}

}  // namespace
