// The window's own run handing the machine's buzzer to SDL's audio thread:
// a program turns ST on and off thousands of times a second while the
// callback plays a loaded pattern on SDL's disk driver. Built with
// ThreadSanitizer too, where any access of the two threads to the same memory
// without an atomic fails the test.
#include "machine/machine.h"
#include "window/window_audio.h"
#include "window/window_run.h"
#include "window/window_surface.h"

#include "scratch_dir.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// 4096 rounds of ST := 5, ST := 0, then the exit.
const uint8_t kToggleProgram[] = {
    0x60, 0x05,  // LD V0, 5
    0x61, 0x00,  // LD V1, 0
    0xF0, 0x18,  // again: LD ST, V0
    0xF1, 0x18,  // LD ST, V1
    0x72, 0x01,  // ADD V2, 1
    0x32, 0x00,  // SE V2, 0
    0x12, 0x04,  // JP again
    0x73, 0x01,  // ADD V3, 1
    0x33, 0x10,  // SE V3, 16
    0x12, 0x04,  // JP again
    0x00, 0xFD,  // EXIT
};

TEST(WindowRunSound, TheRunHandsTheBuzzerToSdlsAudioThreadWhileItPlays)
{
    alarm(60);
    ScratchDir dir;
    const std::string raw = dir.path() + "/run.raw";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);

    static Machine m;
    machine_reset(&m, 100000);
    std::memcpy(m.memory.data() + 0x200, kToggleProgram, sizeof kToggleProgram);
    m.pattern_loaded = true;
    for (size_t i = 0; i < m.pattern.size(); ++i)
        m.pattern[i] = static_cast<uint8_t>(0x3C ^ i);
    m.pitch = 90;
    WindowPresenter picture{};
    ASSERT_EQ(window_open(&picture, 1, 0x000000, 0xFFFFFF), 0) << SDL_GetError();
    static WindowAudio audio;
    const SoundState silent{};
    ASSERT_EQ(window_audio_open(&audio, &silent), 0) << SDL_GetError();
    EXPECT_EQ(window_run(&m, &picture, &audio, 50), machine_step_ended);
    EXPECT_GT(m.sound_stops, 4000u);
    window_audio_close(&audio);
    SDL_Quit();
    alarm(0);

    std::ifstream f(raw, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), 2 * samples.size());
    int loud = 0;
    int over = 0;
    for (int16_t v : samples) {
        loud += v != 0;
        over += std::abs(v) > sound_level(50);
    }
    EXPECT_GT(loud, 0) << "the device heard the buzzer";
    EXPECT_EQ(over, 0) << "samples above the volume's level";
}

}  // namespace
