// The window's audio on a real SDL device: SDL's "disk" driver, which plays
// by writing every sample it is given to a file, from SDL's own audio thread.
// A beep published for a known time must come out as that long a tone.
#include "window/window_audio.h"
#include "scratch_dir.h"
#include "tone_check.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::vector<int16_t> read_samples(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), 2 * s.size());
    return s;
}

// The driver writes the device's own frames, which SDL may have made stereo
// from our mono: then every sample is there twice in a row.
std::vector<int16_t> first_channel(const std::vector<int16_t>& s)
{
    bool pairs = s.size() % 2 == 0;
    for (size_t i = 0; pairs && i < s.size(); i += 2)
        pairs = s[i] == s[i + 1];
    if (!pairs)
        return s;
    std::vector<int16_t> left;
    for (size_t i = 0; i < s.size(); i += 2)
        left.push_back(s[i]);
    return left;
}

TEST(WindowAudioDisk, ABeepOfAKnownTimeIsAToneThatLong)
{
    ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string file = dir.path() + "/audio.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

    WindowAudio audio;
    SoundState s;
    ASSERT_EQ(window_audio_open(&audio, &s), 0);
    std::this_thread::sleep_for(150ms);
    s.sounding = true;
    window_audio_publish(&audio, &s);
    std::this_thread::sleep_for(300ms);
    s.sounding = false;
    window_audio_publish(&audio, &s);
    std::this_thread::sleep_for(150ms);
    window_audio_close(&audio);
    SDL_Quit();

    const std::vector<int16_t> w = first_channel(read_samples(file));
    const std::vector<ToneSegment> segments = tone_segments(w);
    ASSERT_EQ(segments.size(), 1u) << w.size() << " samples";
    const ToneSegment tone = segments[0];
    EXPECT_GT(tone.begin, 0u) << "silent before the beep";
    EXPECT_LT(tone.end, w.size()) << "silent after it";
    // SDL's disk driver keeps about real time; the machine is shared, so the
    // bounds are generous.
    const double seconds = static_cast<double>(tone.end - tone.begin) / window_audio_rate;
    EXPECT_GT(seconds, 0.2);
    EXPECT_LT(seconds, 0.6);

    const std::span<const int16_t> held(w.data() + tone.begin + 200, tone.end - tone.begin - 400);
    EXPECT_NEAR(tone_frequency(held, window_audio_rate), sound_default_hz, 2);
    int peak = 0;
    for (int16_t v : held)
        peak = std::max<int>(peak, std::abs(v));
    EXPECT_EQ(peak, sound_level(30));
    // It starts and ends on the ramp, not with a click.
    EXPECT_LE(std::abs(w[tone.begin]), sound_level(30) / 80);
    EXPECT_LE(std::abs(w[tone.end - 1]), sound_level(30) / 40);
}

}  // namespace
