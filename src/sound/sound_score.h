// A run's sound on an emulated clock, kept as the buzzer's states and the
// sample at which each began, and turned into a WAV file once the run is over.
//
// Only the changes are kept: a state lasts from its note to the next one. So
// a run's recording takes a few bytes for each change of the buzzer, however
// long it lasts, and the file's length is known before its first byte is
// written, as the WAV header needs.
#pragma once

#include "sound/sound.h"
#include "sound/sound_wav.h"

#include <cstdint>
#include <vector>

struct SoundScoreNote {
    uint64_t at;  // the first sample of the state, at sound_wav_rate
    SoundState state;
};

struct SoundScore {
    std::vector<SoundScoreNote> notes;  // by time; none before the first is silence
};

// The sample at which emulated millisecond `ms` begins: ms x 44.1, rounded
// down. A frame of 1/60 s is 735 samples, vantrel's timer step of 50 ms 2205.
inline uint64_t sound_score_sample_at(uint64_t ms)
{
    return ms * sound_wav_rate / 1000;
}

// From sample `at` on, which is no earlier than the last note's, the buzzer is
// in `state`. A note at the time of the last one takes its place: the buzzer
// was in that state for no time at all (its stops still count, being in
// `state`'s stop_count). A note like the last one changes nothing.
void sound_score_note(SoundScore* score, uint64_t at, const SoundState& state);

// Writes the WAV file of the score's first `samples` samples through `sink`.
// Returns 0, or 1 when the sink failed or `samples` is more than the format
// holds (sound_wav_max_samples).
int sound_score_write_wav(const SoundScore* score, uint64_t samples, const SoundSink* sink);
