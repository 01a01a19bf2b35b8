#include "sound/sound_exchange.h"

#include <cstring>

namespace {

// Attempts of a read before it gives up: a write is a handful of stores, so
// meeting one twice in a row already means the writer was preempted inside it.
constexpr int kReadAttempts = 64;

struct Words {
    uint64_t w[3];
};

// Set in every state written, so that the zeros of an exchange never written
// to read as the default state.
constexpr uint64_t kWritten = 4;

Words pack(const SoundState* s)
{
    Words p{};
    p.w[0] = uint64_t{s->sounding} | uint64_t{s->has_pattern} << 1 | kWritten | uint64_t{s->pitch} << 8 |
             uint64_t{s->volume} << 16 | uint64_t{s->stop_count} << 32;
    std::memcpy(&p.w[1], s->pattern.data(), 8);
    std::memcpy(&p.w[2], s->pattern.data() + 8, 8);
    return p;
}

SoundState unpack(const Words& p)
{
    SoundState s;
    if ((p.w[0] & kWritten) == 0)
        return s;
    s.sounding = (p.w[0] & 1) != 0;
    s.has_pattern = (p.w[0] & 2) != 0;
    s.pitch = static_cast<uint8_t>(p.w[0] >> 8);
    s.volume = static_cast<uint8_t>(p.w[0] >> 16);
    s.stop_count = static_cast<uint32_t>(p.w[0] >> 32);
    std::memcpy(s.pattern.data(), &p.w[1], 8);
    std::memcpy(s.pattern.data() + 8, &p.w[2], 8);
    return s;
}

bool same_state(const SoundState& a, const SoundState& b)
{
    return a.sounding == b.sounding && a.has_pattern == b.has_pattern && a.pattern == b.pattern &&
           a.pitch == b.pitch && a.volume == b.volume && a.stop_count == b.stop_count;
}

}  // namespace

void sound_exchange_write(SoundExchange* x, const SoundState* s)
{
    if (x->any_written && same_state(x->written, *s))
        return;
    x->written = *s;
    x->any_written = true;
    const Words p = pack(s);
    const uint32_t seq = x->sequence.load(std::memory_order_relaxed);
    x->sequence.store(seq + 1, std::memory_order_relaxed);
    // The odd count is seen before any of the new words.
    std::atomic_thread_fence(std::memory_order_release);
    for (int i = 0; i < 3; ++i)
        x->words[i].store(p.w[i], std::memory_order_relaxed);
    x->sequence.store(seq + 2, std::memory_order_release);
}

bool sound_exchange_read(const SoundExchange* x, SoundState* out)
{
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        const uint32_t before = x->sequence.load(std::memory_order_acquire);
        if (before & 1)
            continue;
        Words p;
        for (int i = 0; i < 3; ++i)
            p.w[i] = x->words[i].load(std::memory_order_relaxed);
        // The words are read before the count is read again.
        std::atomic_thread_fence(std::memory_order_acquire);
        if (x->sequence.load(std::memory_order_relaxed) == before) {
            *out = unpack(p);
            return true;
        }
    }
    return false;
}
