// The tone generator: a pattern played bit by bit under a ramped envelope.
//
// Each sample is the mean of the wave over its own span of time, the parts of
// bits it covers weighted by how much of them it covers. So a bit edge inside
// a sample gives a sample between the two levels, and a pattern played faster
// than the sample rate (pitches above about 240 at 44 100 Hz) is averaged, not
// picked at random points, which would fold it into loud tones of its own.
// All times are integers (samples with 32 fractional bits), so the same calls
// give the same samples on every machine, whatever the sizes of the calls.
#include "sound/sound.h"

#include <algorithm>
#include <cmath>

namespace {

bool pattern_bit(const SoundPattern& p, uint8_t index)
{
    return ((p[index >> 3] >> (7 - (index & 7))) & 1) != 0;
}

void restart_pattern(SoundTone* t)
{
    t->next_bit = 0;
    t->bit_left = 0;
    t->bit_on = false;
}

// How long, out of one sample, the wave is at its high level; moves the
// pattern on by one sample.
uint64_t play_one_sample(SoundTone* t, const SoundPattern& pattern, uint64_t bit_length)
{
    uint64_t time = sound_one_sample;
    uint64_t high = 0;
    while (t->bit_left <= time) {
        if (t->bit_on)
            high += t->bit_left;
        time -= t->bit_left;
        t->bit_on = pattern_bit(pattern, t->next_bit);
        t->next_bit = (t->next_bit + 1) & 127;
        t->bit_left = bit_length;
    }
    if (t->bit_on)
        high += time;
    t->bit_left -= time;
    return high;
}

}  // namespace

int32_t sound_level(uint8_t volume)
{
    const int32_t v = std::min<int32_t>(volume, 100);
    return (32767 * v + 50) / 100;
}

int sound_tone_init(SoundTone* t, uint32_t rate)
{
    if (rate < sound_min_rate || rate > sound_max_rate)
        return 1;
    *t = SoundTone{};
    t->rate = rate;
    t->ramp_samples = std::max<uint32_t>(1, rate * sound_ramp_ms / 1000);
    for (int p = 0; p < 256; ++p) {
        const double bits_per_second =
            sound_bits_per_second_at_64 *
            std::exp2(static_cast<double>(p - sound_pitch_reference) / sound_pitches_per_octave);
        const double samples = static_cast<double>(rate) / bits_per_second;
        t->bit_length[p] =
            std::max<uint64_t>(1, static_cast<uint64_t>(std::llround(samples * static_cast<double>(sound_one_sample))));
    }
    restart_pattern(t);
    return 0;
}

void sound_tone_fill(SoundTone* t, const SoundState* s, std::span<int16_t> out)
{
    const SoundPattern& pattern = s->has_pattern ? s->pattern : sound_default_pattern;
    const uint64_t bit_length = t->bit_length[s->has_pattern ? s->pitch : sound_default_pitch];
    const int64_t level = sound_level(s->volume);
    const int64_t full = static_cast<int64_t>(sound_one_sample) * t->ramp_samples;
    if (s->stop_count != t->stops_seen) {
        t->stops_seen = s->stop_count;
        t->stopping = true;
    }
    if (!s->sounding)
        t->stopping = true;

    for (size_t i = 0; i < out.size(); ++i) {
        if (t->stopping && t->envelope == 0) {
            // The fade is over: the pattern starts again from its first bit.
            restart_pattern(t);
            if (!s->sounding) {
                std::fill(out.begin() + static_cast<std::ptrdiff_t>(i), out.end(), int16_t{0});
                return;
            }
            t->stopping = false;
        }
        if (t->stopping)
            --t->envelope;
        else if (t->envelope < t->ramp_samples)
            ++t->envelope;
        if (t->envelope == 0) {
            out[i] = 0;  // the last sample of a fade
            continue;
        }
        const uint64_t high = play_one_sample(t, pattern, bit_length);
        // From -1 (all of the sample low) to +1 (all high), in samples.
        const int64_t wave = 2 * static_cast<int64_t>(high) - static_cast<int64_t>(sound_one_sample);
        const int64_t v = wave * level * t->envelope;
        out[i] = static_cast<int16_t>((v >= 0 ? v + full / 2 : v - full / 2) / full);
    }
}
