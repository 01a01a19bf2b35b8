// The buzzer's state handed from the machine's thread to an audio thread.
//
// A triple buffer: three copies of the state, one the writer's, one the
// reader's, one between them. A write fills the writer's copy and swaps it
// with the one between; a read that finds a newer copy between swaps its own
// for it. Each side takes one atomic swap and never waits for the other, so the
// machine's thread cannot be held up by the audio thread, nor the audio thread
// by a machine that writes without pause; and a read always gets the latest
// whole state. A copy belongs to one thread at a time, handed over by the swap,
// so there is no data race.
#pragma once

#include "sound/sound.h"

#include <array>
#include <atomic>
#include <cstdint>

// An atomic that took a lock would bring back the waiting this avoids.
static_assert(std::atomic<uint8_t>::is_always_lock_free);

struct SoundExchange {
    std::array<SoundState, 3> copies{};
    // The copy between the two sides, and sound_exchange_fresh when it is newer
    // than the reader's.
    std::atomic<uint8_t> between{1};
    uint8_t writer_copy = 2;  // the writer's own
    uint8_t reader_copy = 0;  // the reader's own
    // The writer's own: the last state it handed over.
    SoundState written{};
    bool any_written = false;
};

inline constexpr uint8_t sound_exchange_fresh = 4;

// Hands over `s`. Only one thread may write to an exchange; it hands over
// only a state that differs from the last one, so calling it often with the
// same state costs a comparison.
void sound_exchange_write(SoundExchange* x, const SoundState* s);

// The last state written (the default SoundState before any). Only one thread
// may read an exchange.
SoundState sound_exchange_read(SoundExchange* x);
