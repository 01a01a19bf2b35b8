// vantrel's sound from outside, with SDL's dummy video driver: on SDL's disk
// audio driver, which writes every sample it is given to a file, the beeps of
// a program come out where vantrel-run's file has them; with no device, one
// line and a silent run; with the buzzer off, no device opened at all.
#include "buzzer_process.h"

#include "scratch_dir.h"
#include "sound/sound.h"
#include "tone_check.h"
#include "wav_read.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>

namespace {

const double frame_samples = 44100.0 / 60;

ChildResult run_vantrel(const std::vector<std::string>& args, const std::vector<std::string>& environment)
{
    return run_child(vantrel_binary(), "vantrel", args, 60.0, "dummy", environment);
}

// The disk driver writes the device's own frames, which SDL may have made
// stereo from vantrel's mono: then every sample is there twice in a row.
std::vector<int16_t> disk_samples(const std::string& path)
{
    const std::vector<uint8_t> bytes = file_bytes(path);
    std::vector<int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), 2 * s.size());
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

// The window's tone against the runner's: after the first start is lined up
// and the device's pace (the disk driver keeps only roughly to real time) is
// taken from the whole span, every other start and stop of the window lies
// within a frame of the runner's. What this measures also holds the disk
// driver's own timing on a shared machine: when its thread is held up, the
// run is tried again, up to three times.
TEST(WindowSound, TheBeepsOnSDLsDiskDriverAreTheRunnersToWithinAFrame)
{
    ScratchDir dir;
    const std::string wav = dir.path() + "/runner.wav";
    const ChildResult runner = run_runner({"--sound=on", "--audio=" + wav, buzzer_program("beeps")});
    ASSERT_EQ(runner.status, 0) << runner.err;
    const WavRead written = wav_read_file(wav);
    ASSERT_TRUE(written.ok) << written.problem;
    const std::vector<ToneSegment> r = tone_segments(written.samples);
    ASSERT_EQ(r.size(), 3u);

    std::string misses;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        const std::string raw = dir.path() + "/window" + std::to_string(attempt) + ".raw";
        const ChildResult window =
            run_vantrel({"--sound=on", buzzer_program("beeps")}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw});
        ASSERT_EQ(window.status, 0) << window.out << window.err;
        EXPECT_EQ(window.out, "");
        const std::vector<int16_t> heard = disk_samples(raw);
        const std::vector<ToneSegment> w = tone_segments(heard);
        ASSERT_EQ(w.size(), 3u) << heard.size() << " samples";

        // The same tone, at the same level.
        for (const ToneSegment& t : w) {
            const std::span<const int16_t> held(heard.data() + t.begin + 200, t.end - t.begin - 400);
            EXPECT_NEAR(tone_frequency(held, 44100), sound_default_hz, 2);
            int peak = 0;
            for (int16_t v : held)
                peak = std::max<int>(peak, std::abs(v));
            EXPECT_EQ(peak, sound_level(30));
        }

        const double pace = static_cast<double>(w[2].end - w[0].begin) / static_cast<double>(r[2].end - r[0].begin);
        ASSERT_GT(pace, 0.9);
        ASSERT_LT(pace, 1.1);
        const std::pair<size_t, size_t> edges[] = {
            {w[0].end, r[0].end}, {w[1].begin, r[1].begin}, {w[1].end, r[1].end}, {w[2].begin, r[2].begin}};
        std::string miss;
        for (const auto& [window_at, runner_at] : edges) {
            const double expected = w[0].begin + pace * static_cast<double>(runner_at - r[0].begin);
            if (std::abs(static_cast<double>(window_at) - expected) > frame_samples)
                miss += " " + std::to_string(window_at) + " for " + std::to_string(std::lround(expected)) + ";";
        }
        if (miss.empty())
            return;
        misses += "\nattempt " + std::to_string(attempt) + " (pace " + std::to_string(pace) + "):" + miss;
    }
    ADD_FAILURE() << "edges more than a frame from the runner's:" << misses;
}

// No device is no error: one line, and the run goes on silent to its own end.
TEST(WindowSound, WithoutADeviceOneLineAndASilentRunWithTheUsualStatus)
{
    const std::string prefix = "vantrel: no sound: ";
    const ChildResult ended = run_vantrel({"--sound=on", buzzer_program("beeps")}, {"SDL_AUDIODRIVER=no-such-driver"});
    EXPECT_EQ(ended.status, 0);
    ASSERT_EQ(ended.out.rfind(prefix, 0), 0u) << ended.out;
    EXPECT_GT(ended.out.size(), prefix.size() + 1) << "SDL's reason";
    EXPECT_EQ(ended.out.find('\n'), ended.out.size() - 1) << "one line: " << ended.out;
    EXPECT_GT(ended.seconds, 2.0) << "the program ran its 2.4 s";

    const ChildResult failed = run_vantrel({"--sound=on", "--volume=100", buzzer_program("beep_undefined")},
                                           {"SDL_AUDIODRIVER=no-such-driver"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, ended.out);
}

// With the buzzer silent, vantrel runs as it did before it had sound: no
// device is opened, so no line about one.
TEST(WindowSound, ASilentBuzzerOpensNoDevice)
{
    ScratchDir dir;
    const std::string raw = dir.path() + "/none.raw";
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--sound=off"}, {"--volume=90"}}) {
        std::vector<std::string> args = options;
        args.push_back(buzzer_program("beep_undefined"));
        const ChildResult disk = run_vantrel(args, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw});
        EXPECT_EQ(disk.status, 1);
        EXPECT_EQ(disk.out, "");
        EXPECT_NE(access(raw.c_str(), F_OK), 0) << "the disk driver was opened";
        const ChildResult none = run_vantrel(args, {"SDL_AUDIODRIVER=no-such-driver"});
        EXPECT_EQ(none.status, 1);
        EXPECT_EQ(none.out, "");
    }
}

}  // namespace
