// The buzzer's state handed between threads: a reader sees whole states, in
// the order they were written, while a writer changes every field as fast as
// it can, and always the latest state once the writer stops.
#include "sound/sound_exchange.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
    return a.sounding == b.sounding && a.has_pattern == b.has_pattern && a.pattern == b.pattern && a.pitch == b.pitch &&
           a.volume == b.volume && a.stop_count == b.stop_count;
}

TEST(SoundExchange, ReadsTheDefaultStateBeforeAnyWrite)
{
    SoundExchange x;
    EXPECT_TRUE(same(sound_exchange_read(&x), SoundState{}));
}

TEST(SoundExchange, ReadsBackEveryFieldOfTheLastWrite)
{
    SoundExchange x;
    for (uint32_t k : {1u, 2u, 3u, 0xFFFFFFFFu, 0u, 0x8000007Fu}) {
        const SoundState w = numbered(k);
        sound_exchange_write(&x, &w);
        EXPECT_TRUE(same(sound_exchange_read(&x), w)) << "state " << k;
        EXPECT_TRUE(same(sound_exchange_read(&x), w)) << "state " << k << ", read again";
    }
}

// The writer never pauses: the reader still gets new whole states, never one
// older than the last it got, and the very last once the writer stops.
TEST(SoundExchange, AReaderSeesWholeStatesInOrderWhileTheyChange)
{
    SoundExchange x;
    std::atomic<bool> stop{false};
    uint32_t written = 0;
    std::thread writer([&] {
        uint32_t k = 0;
        while (!stop.load()) {
            const SoundState s = numbered(++k);
            sound_exchange_write(&x, &s);
        }
        written = k;
    });
    uint32_t last = 0;
    int changes = 0;
    bool torn = false;
    bool backwards = false;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (changes < 200 && !torn && !backwards && std::chrono::steady_clock::now() < give_up) {
        const SoundState s = sound_exchange_read(&x);
        if (s.stop_count == last)
            continue;
        torn |= !same(s, numbered(s.stop_count));
        backwards |= s.stop_count < last;
        last = s.stop_count;
        ++changes;
    }
    stop.store(true);
    writer.join();
    EXPECT_FALSE(torn) << "a state mixed from two writes, near " << last;
    EXPECT_FALSE(backwards) << "an older state after a newer one, near " << last;
    EXPECT_EQ(changes, 200) << "new states reached the reader while the writer wrote";
    EXPECT_TRUE(same(sound_exchange_read(&x), numbered(written))) << "the last of " << written;
}

}  // namespace
