// Reading the generator's samples back as a listener would: where the tone is
// on, at what frequency, and whether the wave between bit edges is at full level.
#pragma once

#include "sound/sound.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

// One stretch of the generator's input: `samples` samples of `state`, in
// calls of at most `chunk` samples each (0: one call).
struct ToneStep {
    SoundState state;
    size_t samples;
    size_t chunk = 0;
};

inline std::vector<int16_t> tone_play(SoundTone* t, const std::vector<ToneStep>& steps)
{
    std::vector<int16_t> out;
    for (const ToneStep& step : steps) {
        size_t left = step.samples;
        while (left > 0) {
            const size_t n = step.chunk == 0 ? left : std::min(step.chunk, left);
            const size_t at = out.size();
            out.resize(at + n);
            sound_tone_fill(t, &step.state, std::span<int16_t>(out.data() + at, n));
            left -= n;
        }
    }
    return out;
}

inline std::vector<int16_t> tone_play_at(uint32_t rate, const std::vector<ToneStep>& steps)
{
    SoundTone t;
    if (sound_tone_init(&t, rate) != 0)
        std::abort();
    return tone_play(&t, steps);
}

// A stretch of sound, samples [begin, end): the first and one past the last
// sample that is not 0. A sample at the middle of a bit edge is 0 too, so only
// a run of at least `gap` zeros separates two stretches.
struct ToneSegment {
    size_t begin;
    size_t end;
    bool operator==(const ToneSegment&) const = default;
};

inline std::vector<ToneSegment> tone_segments(std::span<const int16_t> s, size_t gap = 8)
{
    std::vector<ToneSegment> out;
    size_t zeros = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == 0) {
            ++zeros;
            continue;
        }
        if (out.empty() || zeros >= gap)
            out.push_back({i, i + 1});
        else
            out.back().end = i + 1;
        zeros = 0;
    }
    return out;
}

// The places where the wave changes sign, zeros skipped: the index of the
// first sample of the new sign.
inline std::vector<size_t> tone_sign_changes(std::span<const int16_t> s)
{
    std::vector<size_t> out;
    int sign = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const int now = s[i] > 0 ? 1 : s[i] < 0 ? -1 : 0;
        if (now == 0)
            continue;
        if (sign != 0 && now != sign)
            out.push_back(i);
        sign = now;
    }
    return out;
}

// The frequency of a wave that crosses zero twice a period, measured between
// its first and its last crossing. 0 when it crosses fewer than 3 times.
inline double tone_frequency(std::span<const int16_t> s, uint32_t rate)
{
    const std::vector<size_t> c = tone_sign_changes(s);
    if (c.size() < 3)
        return 0;
    const double seconds = static_cast<double>(c.back() - c.front()) / rate;
    return static_cast<double>(c.size() - 1) / 2 / seconds;
}

// The wave as it should be: bit k lasts from starts[k] to starts[k + 1]
// (in samples) at the level +peak when on[k], else -peak. Every sample of
// [from, to) whose span of time lies in bits of one level must be at that
// level exactly; a sample that spans both levels must lie strictly between
// them. An edge within a millionth of a sample of a sample's boundary counts
// as on it (the generator's times are finer than that, but rounded). Returns
// the index of the first sample that is wrong, or `to` when all are right.
inline size_t tone_first_wrong(std::span<const int16_t> s, size_t from, size_t to, const std::vector<double>& starts,
                               const std::vector<bool>& on, int32_t peak)
{
    std::vector<double> at(starts);
    for (double& t : at)
        if (std::abs(t - std::round(t)) < 1e-6)
            t = std::round(t);
    size_t k = 0;
    for (size_t i = from; i < to; ++i) {
        const double a = static_cast<double>(i);
        const double b = a + 1;
        while (k + 1 < at.size() && at[k + 1] <= a)
            ++k;
        bool high = false;
        bool low = false;
        size_t j = k;
        for (; j + 1 < at.size() && at[j] < b; ++j)
            (on[j] ? high : low) = true;
        if (j + 1 >= at.size())
            return i;  // past the bits described
        const int expected = high && low ? 0 : high ? peak : -peak;
        if (expected != 0 ? s[i] != expected : std::abs(s[i]) >= peak)
            return i;
    }
    return to;
}
