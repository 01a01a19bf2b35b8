// vantrel-run --audio from outside: who sounds under which profile and
// options, the beeps of a program of our own at the lengths its timers give,
// the same bytes for the same command, and a run that fails or is refused
// leaving the path as it was.
#include "buzzer_process.h"

#include "scratch_dir.h"
#include "sound/sound.h"
#include "tone_check.h"
#include "wav_read.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Length of the buzzer's fade in samples at 44100 a second, rounded down by the integer division.
// The tests below widen their limits by it and cut it from both ends of a tone before measuring
// the frequency.
const uint32_t ramp = 44100 * sound_ramp_ms / 1000;

struct WhoCase {
    const char* what;
    std::vector<std::string> args;
    bool sounds;
    // The volume whose level the peak must reach, 30 where no --volume is given. A silent case
    // returns before that check, so its value here decides nothing.
    uint8_t volume;
};

// Google Test finds this overload by argument-dependent lookup and prints the sentence for a
// failing case; without it the struct would be dumped as raw bytes.
void PrintTo(const WhoCase& c, std::ostream* os)
{
    *os << c.what;
}

const WhoCase who_cases[] = {
    {"vantrel's machine is silent by default", {}, false, 30},
    {"unless --sound=on", {"--sound=on"}, true, 30},
    {"and silent with --sound=off", {"--sound=off"}, false, 30},
    {"its quirks do not make it another platform", {"--quirks=+clip,-shift"}, false, 30},
    {"the original CHIP-8 sounds", {"--profile=chip8"}, true, 30},
    {"unless --sound=off", {"--profile=chip8", "--sound=off"}, false, 30},
    {"as do the HP 48's SUPER-CHIP", {"--profile=schip-legacy"}, true, 30},
    {"and today's", {"--profile=schip-modern", "--sound=on"}, true, 30},
    {"at the volume asked for", {"--profile=chip8", "--volume=100"}, true, 100},
    {"where 0 is silence", {"--profile=chip8", "--volume=0"}, false, 0},
    {"and 1 just above it", {"--sound=on", "--volume=1"}, true, 1},
};

class WhoSounds : public testing::TestWithParam<WhoCase> {};

// Every case runs the same program for one second, so only the options decide whether a tone is
// found and how high it peaks. A silent case ends once no tone is found; a sounding one goes on to
// the start and the peak.
TEST_P(WhoSounds, AndTheFileHoldsTheWholeRun)
{
    const WhoCase& c = GetParam();
    ScratchDir dir;
    const std::string wav = dir.path() + "/run.wav";
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--seconds=1", "--audio=" + wav, buzzer_program("beeps")});
    const ChildResult r = run_runner(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const WavRead w = wav_read_file(wav);
    ASSERT_TRUE(w.ok) << w.problem;
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, 44100u);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.samples.size(), 44100u) << "one emulated second, silence included";
    const std::vector<ToneSegment> on = tone_segments(w.samples);
    if (!c.sounds) {
        EXPECT_TRUE(on.empty());
        return;
    }
    ASSERT_FALSE(on.empty());
    EXPECT_EQ(on[0].begin, 0u) << "the first beep starts with the run";
    // The peak is taken over the whole file and compared exactly: the tone must reach the level,
    // and no sample, fades included, may pass it.
    int peak = 0;
    for (int16_t v : w.samples)
        peak = std::max<int>(peak, std::abs(v));
    EXPECT_EQ(peak, sound_level(c.volume));
}

INSTANTIATE_TEST_SUITE_P(Profiles, WhoSounds, testing::ValuesIn(who_cases));

struct BeepsCase {
    const char* profile;
    // The bounds of each beep's and each silence's length in ms, before the
    // fade: on vantrel's timer a count of 3 lasts 50 ms after a first step
    // that comes 0 to 50 ms after the beep starts; a frame is 1/60 s, its
    // start rounded to the millisecond.
    std::vector<std::pair<double, double>> beeps;
    // One entry fewer than beeps: silence i lies between beep i and beep i + 1.
    std::vector<std::pair<double, double>> silences;
};

TEST(RunAudio, TheBeepsOfAProgramLastAsItsTimersSay)
{
    // The first beep of 150 ms is 9 frames of 1/60 s. On vantrel's timer 9 counts are three steps:
    // the first 0 to 50 ms in, two more 50 ms apart, so 100 to 150 ms, and 5 ms more for the batch
    // a step waits for. A silence can gain those 5 ms on top of a whole extra step, hence 450 to
    // 555.
    const BeepsCase cases[] = {
        {"vantrel", {{100, 155}, {450, 505}, {200, 255}}, {{450, 555}, {450, 555}}},
        {"schip-modern", {{149, 151}, {499, 501}, {249, 251}}, {{499, 501}, {499, 501}}},
    };
    for (const BeepsCase& c : cases) {
        SCOPED_TRACE(c.profile);
        ScratchDir dir;
        const std::string wav = dir.path() + "/beeps.wav";
        const ChildResult r = run_runner(
            {"--profile=" + std::string(c.profile), "--sound=on", "--audio=" + wav, buzzer_program("beeps")});
        ASSERT_EQ(r.status, 0) << r.err;
        const WavRead w = wav_read_file(wav);
        ASSERT_TRUE(w.ok) << w.problem;
        const std::vector<ToneSegment> on = tone_segments(w.samples);
        // Any other count has to stop the test here, since i indexes beeps up to 2 and silences up
        // to 1.
        ASSERT_EQ(on.size(), 3u);
        for (size_t i = 0; i < on.size(); ++i) {
            SCOPED_TRACE(i);
            // 44.1 samples are one millisecond, so 6615 samples come out as 150 ms.
            const double ms = (on[i].end - on[i].begin) / 44.1;
            EXPECT_GE(ms, c.beeps[i].first);
            // The fade out follows the stop and counts as tone, so it may lengthen a beep by up to
            // one ramp. The same samples are missing from the silence after it, which is why the
            // gap's lower bound, not its upper one, gives way below.
            EXPECT_LE(ms, c.beeps[i].second + ramp / 44.1);
            // Only the part at full level is measured. The length is unsigned, so a segment has to
            // be longer than two ramps for this span to be valid.
            const std::span<const int16_t> held(w.samples.data() + on[i].begin + ramp,
                                                on[i].end - on[i].begin - 2 * ramp);
            EXPECT_NEAR(tone_frequency(held, 44100), sound_default_hz, 2);
            if (i + 1 < on.size()) {
                const double gap = (on[i + 1].begin - on[i].end) / 44.1;
                EXPECT_GE(gap, c.silences[i].first - ramp / 44.1);
                EXPECT_LE(gap, c.silences[i].second);
            }
        }
        // The file ends with the run, at the exit after the last silence.
        const size_t at = r.err.rfind(", ");
        // The run's length in seconds follows the last comma on standard error; stod reads the
        // number and stops at the text after it.
        ASSERT_NE(at, std::string::npos) << r.err;
        const double seconds = std::stod(r.err.substr(at + 2));
        // Rounding to whole milliseconds first keeps a value such as 2400.9999 from being cut to
        // 2400. The rest is integer arithmetic, multiplied before it is divided: 2401 ms give
        // 1058841 / 10 = 105884 samples.
        EXPECT_EQ(w.samples.size(), static_cast<size_t>(std::llround(seconds * 1000)) * 441 / 10) << r.err;
    }
}

TEST(RunAudio, TheSameCommandWritesTheSameBytes)
{
    ScratchDir dir;
    std::vector<std::vector<uint8_t>> files;
    for (int i = 0; i < 2; ++i) {
        const std::string wav = dir.path() + "/" + std::to_string(i) + ".wav";
        const ChildResult r =
            run_runner({"--profile=schip-modern", "--volume=70", "--audio=" + wav, buzzer_program("beeps")});
        ASSERT_EQ(r.status, 0) << r.err;
        files.push_back(file_bytes(wav));
    }
    const ChildResult out = run_runner({"--profile=schip-modern", "--volume=70", "--audio=-", buzzer_program("beeps")});
    ASSERT_EQ(out.status, 0) << out.err;
    // A 44-byte header and more than one second of 2-byte samples, so the comparisons below cannot
    // pass on empty or nearly empty files.
    ASSERT_GT(files[0].size(), 44u + 2 * 44100);
    EXPECT_EQ(files[0], files[1]);
    EXPECT_EQ(std::vector<uint8_t>(out.out.begin(), out.out.end()), files[0]) << "standard output gets the same";
}

// An undefined instruction is how the program ended: the sound up to it is
// written, and the status is the run's own.
TEST(RunAudio, ARunEndedByAnUndefinedInstructionStillHasItsSound)
{
    ScratchDir dir;
    const std::string wav = dir.path() + "/undefined.wav";
    const ChildResult r = run_runner({"--profile=chip8", "--audio=" + wav, buzzer_program("beep_undefined")});
    // Status 1 here does not mean the file was withheld, unlike the failures in the next test: the
    // WAV is still written and read back below.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("undefined instruction 5121"), std::string::npos) << r.err;
    const WavRead w = wav_read_file(wav);
    ASSERT_TRUE(w.ok) << w.problem;
    const std::vector<ToneSegment> on = tone_segments(w.samples);
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(on[0].end, w.samples.size()) << "still sounding when the run ended";
    // 15 frames of 1000 / 60 ms are 250 ms, and the 17 ms allowed either way are one frame rounded
    // up.
    EXPECT_NEAR(w.samples.size() / 44.1, 250, 17) << "15 frames";
}

std::string text_of(const std::string& path)
{
    const std::vector<uint8_t> b = file_bytes(path);
    return std::string(b.begin(), b.end());
}

// Refused before the run, or failing after it: the file named by --audio
// keeps what it held.
TEST(RunAudio, ARefusedOrFailedRunLeavesThePathAsItWas)
{
    ScratchDir dir;
    const std::string wav = dir.path() + "/kept.wav";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the first child starts.
    std::ofstream(wav) << "kept";
    const std::string program = buzzer_program("beeps");
    // The first case fails after the program has run to its end, at the comparison; those that
    // name one path or standard output twice are refused for the clash. The limit in the last case
    // comes from WAV's 32-bit sizes: at 88200 bytes a second, 4294967295 bytes hold a little over
    // 48695 s.
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string err;  // the start of standard error
    } cases[] = {
        {"the screen cannot be compared",
         {"--audio=" + wav, "--expect=/nonexistent-vantrel-dir/e.png", program},
         "vantrel-run: ended by 00FD"},
        {"the trace cannot be written", {"--audio=" + wav, "--trace=" + dir.path(), program}, "vantrel-run: "},
        {"the audio is the trace",
         {"--audio=" + wav, "--trace=" + wav, program},
         "vantrel-run: cannot write audio '" + wav + "': is the trace\n"},
        {"the audio is the screenshot",
         {"--audio=" + wav, "--screenshot=" + wav, program},
         "vantrel-run: cannot write audio '" + wav + "': is the screenshot\n"},
        {"the audio is the expected screen",
         {"--audio=" + wav, "--expect=" + wav, program},
         "vantrel-run: cannot write audio '" + wav + "': is the expected screen\n"},
        {"the audio is the key script",
         {"--audio=" + wav, "--keys=@" + wav, program},
         "vantrel-run: cannot write audio '" + wav + "': is the key script\n"},
        {"the WAV file and the state on standard output",
         {"--audio=-", "--state", program},
         "vantrel-run: cannot write audio to standard output: it carries the state\n"},
        {"the WAV file and the trace on standard output",
         {"--audio=-", "--trace=-", program},
         "vantrel-run: cannot write audio to standard output: it carries the trace\n"},
        {"too long for a WAV file",
         {"--audio=" + wav, "--seconds=100000", program},
         "vantrel-run: --audio: a WAV file holds at most 48695 s of sound, less than --seconds asks for\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ChildResult r = run_runner(c.args);
        EXPECT_EQ(r.status, 1);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test; text after the prefix is allowed.
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
        EXPECT_EQ(text_of(wav), "kept");
    }

    // The program file itself, by another name.
    const std::string copy = dir.path() + "/game.ch8";
    const std::vector<uint8_t> image = file_bytes(program);
    std::ofstream(copy, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
    // The added "./" makes the two arguments differ as text while they lead to the same file, so
    // comparing the strings alone would not catch the clash.
    const std::string other_name = dir.path() + "/./game.ch8";
    const ChildResult r = run_runner({"--audio=" + other_name, copy});
    EXPECT_EQ(r.status, 1);
    // The whole of standard error is compared, so a line about how a run ended would fail here.
    EXPECT_EQ(r.err, "vantrel-run: cannot write audio '" + other_name + "': is the program file\n");
    EXPECT_EQ(file_bytes(copy), image);
}

TEST(RunAudio, AFileThatCannotBeWrittenIsReportedAfterTheRun)
{
    // The directory does not exist, so the file cannot be created. Both lines are looked for
    // because the unwritable path must not hide how the program ended.
    const ChildResult r = run_runner({"--audio=/nonexistent-vantrel-dir/a.wav", buzzer_program("beeps")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("vantrel-run: ended by 00FD"), std::string::npos) << r.err;
    const std::string line =
        "vantrel-run: cannot write audio '/nonexistent-vantrel-dir/a.wav': No such file or directory\n";
    EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
}

}  // namespace
