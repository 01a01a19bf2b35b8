// The machine's thread and the audio callback at once: one thread publishes
// the buzzer's changes (ST on and off, patterns, pitches) as fast as it can
// while another runs the callback's fill, and then SDL's own audio thread does
// (with the dummy driver). Built with ThreadSanitizer too, where any access of
// the two threads to the same memory without an atomic fails the test.
#include "window/window_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

SoundState change(uint32_t k)
{
    SoundState s;
    s.sounding = k % 3 != 0;
    s.has_pattern = k % 5 != 0;
    for (int i = 0; i < 16; ++i)
        s.pattern[i] = static_cast<uint8_t>(k * 29 + i);
    s.pitch = static_cast<uint8_t>(k * 7);
    s.stop_count = k / 3;
    s.volume = 30;
    return s;
}

// Publishes changes until told to stop, counting them.
void machine(WindowAudio* a, const std::atomic<bool>* stop, std::atomic<uint32_t>* published)
{
    uint32_t k = 0;
    while (!stop->load()) {
        const SoundState s = change(++k);
        window_audio_publish(a, &s);
        published->store(k);
    }
}

TEST(WindowAudioThreads, TheCallbackFillsWhileTheMachinePublishes)
{
    WindowAudio a;
    ASSERT_EQ(window_audio_ready(&a, 44100, 1), 0);
    std::atomic<bool> stop{false};
    std::atomic<uint32_t> published{0};
    std::thread writer([&] { machine(&a, &stop, &published); });
    while (published.load() == 0)
        std::this_thread::yield();
    // Both threads at work at once, for long enough that each meets the other
    // many times over, and until the callback has heard the buzzer: on a busy
    // machine the two threads may take turns on one core, each turn of the
    // callback hearing only the state the machine left at the end of its own.
    const uint32_t first = published.load();
    int loud = 0;
    int over = 0;
    int buffers = 0;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((buffers < 500 || published.load() - first < 20000 || loud == 0) &&
           std::chrono::steady_clock::now() < give_up) {
        int16_t samples[window_audio_buffer_samples];
        window_audio_fill(&a, samples, window_audio_buffer_samples);
        ++buffers;
        for (int16_t v : samples) {
            loud += v != 0;
            over += std::abs(v) > sound_level(30);
        }
    }
    stop.store(true);
    writer.join();
    EXPECT_GT(loud, 0) << "the callback heard the buzzer";
    EXPECT_EQ(over, 0) << "samples above the volume's level";
}

TEST(WindowAudioThreads, SdlsAudioThreadPlaysWhileTheMachinePublishes)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WindowAudio a;
    const SoundState initial;
    ASSERT_EQ(window_audio_open(&a, &initial), 0);
    std::atomic<bool> stop{false};
    std::atomic<uint32_t> published{0};
    std::thread writer([&] { machine(&a, &stop, &published); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop.store(true);
    writer.join();
    window_audio_close(&a);
    SDL_Quit();
}

}  // namespace
