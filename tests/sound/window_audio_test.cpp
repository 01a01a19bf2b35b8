// The window's audio without a sound card: the callback's samples from the
// published state, what vantrel does with the device SDL gives it, and the
// one line it prints when SDL gives none. SDL_OpenAudio is wrapped, so a test
// can answer it as a device would.
#include "window/window_audio.h"
#include "tone_check.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct FakeDevice {
    bool active = false;  // answer SDL_OpenAudio here instead of SDL
    int refuse = 0;       // refuse this many opens
    const char* reason = "";
    SDL_AudioSpec give{};  // what an open with `obtained` is told
    int calls = 0;
    std::vector<SDL_AudioSpec> asked;
    std::vector<bool> with_obtained;
    SDL_AudioSpec opened{};  // the last open that succeeded, as asked
};

FakeDevice fake;

}  // namespace

extern "C" {
int __real_SDL_OpenAudio(SDL_AudioSpec* desired, SDL_AudioSpec* obtained);

int __wrap_SDL_OpenAudio(SDL_AudioSpec* desired, SDL_AudioSpec* obtained)
{
    if (!fake.active)
        return __real_SDL_OpenAudio(desired, obtained);
    ++fake.calls;
    fake.asked.push_back(*desired);
    fake.with_obtained.push_back(obtained != nullptr);
    if (fake.refuse > 0) {
        --fake.refuse;
        SDL_SetError("%s", fake.reason);
        return -1;
    }
    fake.opened = *desired;
    if (obtained) {
        *obtained = fake.give;
        obtained->callback = desired->callback;
        obtained->userdata = desired->userdata;
    }
    return 0;
}
}

namespace {

class WindowAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake = FakeDevice{};
        fake.active = true;
        // Never a real sound card, whatever machine runs the tests.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override
    {
        window_audio_close(&audio);
        SDL_Quit();
    }

    // The samples the opened device's callback gives for `bytes` bytes.
    std::vector<uint8_t> call_back(size_t bytes, uint8_t filler = 0x55)
    {
        std::vector<uint8_t> stream(bytes, filler);
        fake.opened.callback(fake.opened.userdata, stream.data(), static_cast<int>(bytes));
        return stream;
    }

    WindowAudio audio;
};

SoundState beep()
{
    SoundState s;
    s.sounding = true;
    return s;
}

std::vector<int16_t> as_samples(const std::vector<uint8_t>& bytes)
{
    std::vector<int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), 2 * s.size());
    return s;
}

TEST_F(WindowAudioTest, AsksForSixteenBitMonoAt44100InBuffersOf512)
{
    fake.give = {};
    fake.give.freq = 44100;
    fake.give.format = AUDIO_S16SYS;
    fake.give.channels = 1;
    fake.give.samples = 512;
    const SoundState silent;
    ASSERT_EQ(window_audio_open(&audio, &silent), 0);
    ASSERT_EQ(fake.calls, 1);
    EXPECT_EQ(fake.asked[0].freq, 44100);
    EXPECT_EQ(fake.asked[0].format, AUDIO_S16SYS);
    EXPECT_EQ(fake.asked[0].channels, 1);
    EXPECT_LE(fake.asked[0].samples, 512);
}

// The callback plays the state the machine's thread published last, from the
// next buffer on.
TEST_F(WindowAudioTest, TheCallbackPlaysTheLatestPublishedState)
{
    fake.give = {};
    fake.give.freq = 44100;
    fake.give.format = AUDIO_S16SYS;
    fake.give.channels = 1;
    const SoundState silent;
    ASSERT_EQ(window_audio_open(&audio, &silent), 0);
    std::vector<int16_t> heard;
    const auto listen = [&](int buffers) {
        for (int i = 0; i < buffers; ++i) {
            const std::vector<int16_t> s = as_samples(call_back(1024));
            heard.insert(heard.end(), s.begin(), s.end());
        }
    };
    listen(4);
    const SoundState on = beep();
    window_audio_publish(&audio, &on);
    listen(40);
    window_audio_publish(&audio, &silent);
    listen(4);
    const std::vector<ToneSegment> segments = tone_segments(heard);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].begin, 4u * 512);
    EXPECT_GE(segments[0].end, 44u * 512);
    EXPECT_LE(segments[0].end, 44u * 512 + 88);
    EXPECT_NEAR(tone_frequency(std::span<const int16_t>(heard).subspan(4 * 512, 40 * 512), 44100), 500, 1);
}

// A device of another rate and two channels: the same tone at that rate, the
// same sample in both channels, and any bytes short of a whole frame silent.
TEST_F(WindowAudioTest, PlaysAtTheRateAndChannelsSdlGives)
{
    fake.give = {};
    fake.give.freq = 22050;
    fake.give.format = AUDIO_S16SYS;
    fake.give.channels = 2;
    const SoundState on = beep();
    ASSERT_EQ(window_audio_open(&audio, &on), 0);
    EXPECT_EQ(fake.calls, 1);
    std::vector<int16_t> left;
    for (int i = 0; i < 40; ++i) {
        const std::vector<uint8_t> bytes = call_back(2051);
        for (size_t b = 2048; b < bytes.size(); ++b)
            ASSERT_EQ(bytes[b], 0) << "byte " << b << " of a part frame";
        const std::vector<int16_t> s = as_samples(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 2048));
        for (size_t f = 0; f < s.size(); f += 2) {
            ASSERT_EQ(s[f], s[f + 1]) << "frame " << f / 2;
            left.push_back(s[f]);
        }
    }
    EXPECT_NEAR(tone_frequency(left, 22050), 500, 1);
}

// A device in another sample format is opened again for SDL to convert to ours.
TEST_F(WindowAudioTest, LeavesOtherSampleFormatsToSdl)
{
    fake.give = {};
    fake.give.freq = 48000;
    fake.give.format = AUDIO_U8;
    fake.give.channels = 2;
    const SoundState on = beep();
    ASSERT_EQ(window_audio_open(&audio, &on), 0);
    ASSERT_EQ(fake.calls, 2);
    EXPECT_TRUE(fake.with_obtained[0]);
    EXPECT_FALSE(fake.with_obtained[1]) << "SDL converts only when not asked what it gave";
    EXPECT_EQ(fake.asked[1].format, AUDIO_S16SYS);
    EXPECT_EQ(fake.asked[1].channels, 1);
    EXPECT_EQ(fake.asked[1].freq, 44100);
    const std::vector<int16_t> s = as_samples(call_back(2 * 44100));
    EXPECT_NEAR(tone_frequency(s, 44100), 500, 1);
}

struct Refusal {
    const char* name;
    bool at_init;          // the driver cannot start at all
    const char* expected;  // the line on standard output
};

class WindowAudioRefused : public WindowAudioTest, public ::testing::WithParamInterface<Refusal> {};

// SDL refusing is not an error: one line with SDL's reason, and every call
// afterwards harmless and silent.
TEST_P(WindowAudioRefused, SaysWhyInOneLineAndRunsSilent)
{
    const Refusal& r = GetParam();
    if (r.at_init) {
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    } else {
        fake.refuse = 1;
        fake.reason = "the device is busy";
    }
    const SoundState on = beep();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int result = window_audio_open(&audio, &on);
    fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(out, r.expected);
    EXPECT_FALSE(audio.open);
    window_audio_publish(&audio, &on);
    window_audio_close(&audio);
    int16_t samples[64];
    window_audio_fill(&audio, samples, 64);
    for (int16_t v : samples)
        EXPECT_EQ(v, 0);
}

INSTANTIATE_TEST_SUITE_P(Sdl, WindowAudioRefused,
                         ::testing::Values(Refusal{"no_driver", true,
                                                   "vantrel: no sound: Audio target 'no-such-driver' not available\n"},
                                           Refusal{"no_device", false, "vantrel: no sound: the device is busy\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The user's choice of driver is SDL's to read; vantrel sets none.
TEST_F(WindowAudioTest, LeavesTheUsersDriverAsItIs)
{
    fake.active = false;
    const SoundState silent;
    ASSERT_EQ(window_audio_open(&audio, &silent), 0) << "SDL's dummy driver";
    EXPECT_STREQ(getenv("SDL_AUDIODRIVER"), "dummy");
    char name[32] = "";
    ASSERT_NE(SDL_AudioDriverName(name, sizeof(name)), nullptr);
    EXPECT_STREQ(name, "dummy");
}

TEST(WindowAudioFill, IsSilentUntilReady)
{
    WindowAudio a;
    const SoundState on = beep();
    window_audio_publish(&a, &on);
    int16_t samples[256];
    std::memset(samples, 0x55, sizeof(samples));
    window_audio_fill(&a, samples, 256);
    for (int16_t v : samples)
        ASSERT_EQ(v, 0);
    ASSERT_EQ(window_audio_ready(&a, 44100, 1), 0);
    window_audio_fill(&a, samples, 256);
    EXPECT_NE(samples[100], 0);
}

}  // namespace
