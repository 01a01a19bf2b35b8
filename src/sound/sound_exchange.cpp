#include "sound/sound_exchange.h"

namespace {

bool same_state(const SoundState& a, const SoundState& b)
{
    return a.sounding == b.sounding && a.has_pattern == b.has_pattern && a.pattern == b.pattern && a.pitch == b.pitch &&
           a.volume == b.volume && a.stop_count == b.stop_count;
}

}  // namespace

void sound_exchange_write(SoundExchange* x, const SoundState* s)
{
    if (x->any_written && same_state(x->written, *s))
        return;
    x->written = *s;
    x->any_written = true;
    x->copies[x->writer_copy] = *s;
    // Release: the copy is filled before the reader can take it; acquire: the
    // reader is done with the copy it left between before the writer fills it.
    const uint8_t old = x->between.exchange(x->writer_copy | sound_exchange_fresh, std::memory_order_acq_rel);
    x->writer_copy = old & 3;
}

SoundState sound_exchange_read(SoundExchange* x)
{
    if (x->between.load(std::memory_order_relaxed) & sound_exchange_fresh) {
        const uint8_t old = x->between.exchange(x->reader_copy, std::memory_order_acq_rel);
        x->reader_copy = old & 3;
    }
    return x->copies[x->reader_copy];
}
