/*
 * Keeps a run's sound as a list of changes and renders it in one pass afterwards. The list grows
 * only when a state differs from the one it follows. The writer then walks notes and samples
 * together with a single tone generator, so its fade and pattern position carry over from note to
 * note and chunk to chunk.
 */
#include "sound/sound_score.h"

#include <algorithm>
#include <array>

namespace {

// The samples are made, encoded and written this many at a time.
constexpr size_t chunk_samples = 4096;

bool same_state(const SoundState& a, const SoundState& b)
{
    return a.sounding == b.sounding && a.has_pattern == b.has_pattern && a.pattern == b.pattern && a.pitch == b.pitch &&
           a.volume == b.volume && a.stop_count == b.stop_count;
}

}  // namespace

void sound_score_note(SoundScore* score, uint64_t at, const SoundState& state)
{
    std::vector<SoundScoreNote>& notes = score->notes;
    if (!notes.empty() && notes.back().at >= at)
        notes.pop_back();
    const SoundState silence{};
    // Compared with the note left after the removal above: a state put in at 2205 and replaced at
    // 2205 by the one before it leaves no note.
    if (!same_state(state, notes.empty() ? silence : notes.back().state))
        notes.push_back({at, state});
}

int sound_score_write_wav(const SoundScore* score, uint64_t samples, const SoundSink* sink)
{
    SoundWavHeader header;
    if (sound_wav_header(samples, &header) != 0 || sink->write(sink->context, header.data(), header.size()) != 0)
        return 1;
    SoundTone tone;
    sound_tone_init(&tone, sound_wav_rate);
    std::array<int16_t, chunk_samples> part;
    std::array<uint8_t, 2 * chunk_samples> bytes;
    const std::vector<SoundScoreNote>& notes = score->notes;
    const SoundState silence{};
    size_t next = 0;  // the first note not yet begun
    const SoundState* state = &silence;
    for (uint64_t at = 0; at < samples;) {
        // Afterwards the next note lies beyond `at`, so n below is at least 1 and the loop moves
        // on.
        while (next < notes.size() && notes[next].at <= at)
            state = &notes[next++].state;
        uint64_t until = next < notes.size() ? std::min(notes[next].at, samples) : samples;
        // A part ends at a note or a full chunk: from 735 to a note at 10000 the parts are 4096,
        // 4096 and 1073.
        const size_t n = static_cast<size_t>(std::min<uint64_t>(until - at, chunk_samples));
        sound_tone_fill(&tone, state, std::span<int16_t>(part.data(), n));
        sound_wav_encode(std::span<const int16_t>(part.data(), n), bytes.data());
        if (sink->write(sink->context, bytes.data(), 2 * n) != 0)
            return 1;
        at += n;
    }
    return 0;
}
