// The buzzer's state handed from the machine's thread to an audio thread.
//
// A sequence lock over three atomic words: the one writer never waits and
// never takes a lock, so the machine's thread cannot be held up by the audio
// thread; a reader that meets a write in progress reads again, a bounded
// number of times, and otherwise keeps what it had (the next read, a few
// milliseconds later, gets the new state). Every field the two threads share
// is atomic, so there is no data race.
#pragma once

#include "sound/sound.h"

#include <atomic>
#include <cstdint>

// An atomic that took a lock would bring back the waiting this avoids.
static_assert(std::atomic<uint64_t>::is_always_lock_free && std::atomic<uint32_t>::is_always_lock_free);

struct SoundExchange {
    // Odd while the writer is storing the words; moves by 2 with each state.
    std::atomic<uint32_t> sequence{0};
    // The state packed: the flags, pitch, volume and stop count, then the pattern.
    std::atomic<uint64_t> words[3]{};

    // The writer's own: the last state it stored.
    SoundState written{};
    bool any_written = false;
};

// Hands over `s`. Only one thread may write to an exchange; it stores only
// when the state differs from the last one it stored, so calling it often
// with the same state costs a comparison.
void sound_exchange_write(SoundExchange* x, const SoundState* s);

// The last state written (the default SoundState before any). Returns true
// with *out set, or false with *out unchanged when every attempt met a write.
bool sound_exchange_read(const SoundExchange* x, SoundState* out);
