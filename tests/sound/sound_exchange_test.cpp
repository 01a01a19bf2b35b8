// The buzzer's state handed between threads: a reader sees whole states, in
// the order they were written, while a writer changes every field.
#include "sound/sound_exchange.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// State number k: every field follows from k, so a reader can tell a state
// made of two different writes.
SoundState numbered(uint32_t k)
{
    SoundState s;
    s.sounding = (k & 1) != 0;
    s.has_pattern = (k & 2) != 0;
    s.pitch = static_cast<uint8_t>(k * 3);
    s.volume = static_cast<uint8_t>(k % 101);
    s.stop_count = k;
    for (int i = 0; i < 16; ++i)
        s.pattern[i] = static_cast<uint8_t>(k + 17 * i);
    return s;
}

bool same(const SoundState& a, const SoundState& b)
{
    return a.sounding == b.sounding && a.has_pattern == b.has_pattern && a.pattern == b.pattern &&
           a.pitch == b.pitch && a.volume == b.volume && a.stop_count == b.stop_count;
}

TEST(SoundExchange, ReadsTheDefaultStateBeforeAnyWrite)
{
    SoundExchange x;
    SoundState s = numbered(5);
    ASSERT_TRUE(sound_exchange_read(&x, &s));
    EXPECT_TRUE(same(s, SoundState{}));
}

TEST(SoundExchange, ReadsBackEveryFieldOfTheLastWrite)
{
    SoundExchange x;
    for (uint32_t k : {1u, 2u, 3u, 0xFFFFFFFFu, 0u, 0x8000007Fu}) {
        const SoundState w = numbered(k);
        sound_exchange_write(&x, &w);
        SoundState r;
        ASSERT_TRUE(sound_exchange_read(&x, &r));
        EXPECT_TRUE(same(r, w)) << "state " << k;
    }
}

TEST(SoundExchange, AReaderSeesWholeStatesInOrderWhileTheyChange)
{
    SoundExchange x;
    constexpr uint32_t kWrites = 200000;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (uint32_t k = 1; k <= kWrites; ++k) {
            const SoundState s = numbered(k);
            sound_exchange_write(&x, &s);
        }
        done.store(true);
    });
    uint32_t last = 0;
    uint64_t reads = 0;
    bool torn = false;
    bool backwards = false;
    while (!done.load() || last != kWrites) {
        SoundState s;
        if (!sound_exchange_read(&x, &s))
            continue;
        ++reads;
        if (s.stop_count == 0 && last == 0)
            continue;  // before the first write
        torn |= !same(s, numbered(s.stop_count));
        backwards |= s.stop_count < last;
        last = s.stop_count;
        if (torn || backwards)
            break;
    }
    writer.join();
    EXPECT_FALSE(torn) << "a state mixed from two writes, near " << last;
    EXPECT_FALSE(backwards) << "an older state after a newer one, near " << last;
    EXPECT_GT(reads, 0u);
}

}  // namespace
