// vantrel-run on our own programs: standard output against the goldens in
// golden/ (each checked by eye against the program's source when it was
// recorded), the closing line, the exit status, determinism and the pictures.
//
// VANTREL_UPDATE_GOLDENS=1 rewrites the goldens from the current binary; read
// every changed one before committing it.
#include "runner_process.h"

#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Runs the runner as a child process and checks what it leaves behind: output, messages, exit
// status and files. Each row of the table becomes a parameterized test that compares one run with
// a golden file and the row's own text and status. The remaining tests need no golden: they
// compare two runs with each other, or have one run write a picture or trace that a later run or
// read checks.
struct GoldenCase {
    const char* name;  // also the golden file's name, golden/<name>.out
    const char* program;
    // Options only; the test appends the program's path after them.
    std::vector<std::string> args;
    // 0 also covers runs stopped by a step limit, a time limit or idling; the undefined
    // instruction gives 1.
    int status;
    std::string err;  // the whole of standard error
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GoldenCase. Failures then show the case's name instead of a dump of the struct.
void PrintTo(const GoldenCase& c, std::ostream* os)
{
    *os << c.name;
}

// Without --freq the expected times fit batches of four steps every 5 ms, the first at 0 ms. In
// sprites, steps 13 to 15 belong to the fourth batch, hence 0.015 s; in timers, 168 steps fill 42
// batches and step 169 falls in the one at 0.210 s. In keys_too_short_to_see the press and the
// release share one moment, so the run goes on to its time limit.
const std::vector<GoldenCase> golden_cases = {
    {"sprites", "sprites", {"--screen", "--state"}, 0, "vantrel-run: ended by 00FD after 15 steps, 0.015 s emulated\n"},
    {"sprites_trace", "sprites", {"--trace=-"}, 0, "vantrel-run: ended by 00FD after 15 steps, 0.015 s emulated\n"},
    {"wrap", "wrap", {"--screen", "--state"}, 0, "vantrel-run: ended by 00FD after 10 steps, 0.010 s emulated\n"},
    {"scroll", "scroll", {"--screen", "--state"}, 0, "vantrel-run: ended by 00FD after 15 steps, 0.015 s emulated\n"},
    {"hires", "hires", {"--screen", "--state"}, 0, "vantrel-run: ended by 00FD after 11 steps, 0.010 s emulated\n"},
    {"timers", "timers", {"--state"}, 0, "vantrel-run: ended by 00FD after 169 steps, 0.210 s emulated\n"},
    {"keys",
     "keys",
     {"--keys=0.5+5 0.7-5", "--screen", "--state"},
     0,
     "vantrel-run: ended by 00FD after 565 steps, 0.705 s emulated\n"},
    {"keys_too_short_to_see",
     "keys",
     {"--keys=0.5+5 0.5-5", "--seconds=1", "--state"},
     0,
     "vantrel-run: ended by the time limit after 800 steps, 1.000 s emulated\n"},
    {"wait_key_answered",
     "wait_key",
     {"--keys=0.2+a 0.3-a 0.5+3", "--screen", "--state"},
     0,
     "vantrel-run: ended by 00FD after 405 steps, 0.505 s emulated\n"},
    {"wait_key_waiting",
     "wait_key",
     {"--until-idle", "--state"},
     0,
     "vantrel-run: ended idle after 0 steps, 0.000 s emulated\n"},
    {"wait_key_idle_after_the_script",
     "wait_key",
     {"--keys=0.2+a 0.3-a", "--until-idle", "--screen", "--state"},
     0,
     "vantrel-run: ended idle after 241 steps, 0.300 s emulated\n"},
    {"undefined",
     "undefined",
     {"--state"},
     1,
     "vantrel-run: undefined instruction 5121 at 0x0204, in step 3, 0.000 s emulated\n"},
    {"menu_poked",
     "menu",
     {"--poke=0x1FF=2", "--until-idle", "--screen"},
     0,
     "vantrel-run: ended idle after 5 steps, 0.005 s emulated\n"},
    {"counter_at_1s",
     "counter",
     {"--seconds=1", "--screen", "--state"},
     0,
     "vantrel-run: ended by the time limit after 800 steps, 1.000 s emulated\n"},
    {"counter_steps",
     "counter",
     {"--steps=25", "--freq=1000", "--state"},
     0,
     "vantrel-run: ended by the step limit after 25 steps, 0.025 s emulated\n"},
};

// A file that cannot be opened reads as an empty string, so a missing golden shows up as a
// mismatch with whatever the run printed. Binary mode keeps the comparison byte for byte.
std::string read_file(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

class RunnerGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(RunnerGolden, PrintsTheGoldenOutputAndTheClosingLine)
{
    const GoldenCase& c = GetParam();
    std::vector<std::string> args = c.args;
    args.push_back(runner_program(c.program));
    const ChildResult r = run_runner(args);
    const std::string golden = std::string(RUNNER_GOLDEN_DIR) + "/" + c.name + ".out";
    const char* update = std::getenv("VANTREL_UPDATE_GOLDENS");
    // Only the first character is looked at: unset, empty or 0 leaves the goldens alone. The
    // temporary stream is closed at the end of its statement, so the comparison below already
    // reads the new file. Standard error and status are still held against the table, which has to
    // be edited by hand.
    if (update && *update == '1')
        std::ofstream(golden, std::ios::binary) << r.out;
    EXPECT_EQ(r.out, read_file(golden));
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Programs, RunnerGolden, ::testing::ValuesIn(golden_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunnerDeterminism, TheSameCommandGivesTheSameBytes)
{
    const std::vector<std::string> args = {"--seconds=3", "--trace=-", "--screen", "--state",
                                           runner_program("counter")};
    const ChildResult first = run_runner(args);
    const ChildResult second = run_runner(args);
    ASSERT_EQ(first.status, 0);
    // Three seconds at 800 steps a second give 2400 trace lines, the screen 64 and the state one.
    // The count keeps two equally short outputs from passing as determinism.
    EXPECT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 2400 + 64 + 1)
        << "2400 steps, the screen, the state";
    // A plain comparison, so that a failure does not print thousands of trace lines.
    EXPECT_TRUE(first.out == second.out);
    EXPECT_EQ(first.err, second.err);
}

TEST(RunnerDeterminism, TheSeedChoosesTheRandomBytes)
{
    // Gives the text of the V array from its key up to, but without, the closing bracket. If the
    // state has no such array the result is empty, and the check that two seeds differ then fails.
    auto registers = [](const std::vector<std::string>& seed) {
        std::vector<std::string> args = seed;
        args.push_back("--state");
        args.push_back(runner_program("random"));
        const ChildResult r = run_runner(args);
        EXPECT_EQ(r.status, 0) << r.err;
        const size_t at = r.out.find("\"v\":[");
        return at == std::string::npos ? std::string() : r.out.substr(at, r.out.find(']', at) - at);
    };
    const std::string by_default = registers({});
    // Leaving the seed out is the same as asking for seed 1, so default runs can be repeated.
    EXPECT_EQ(by_default, registers({"--seed=1"}));
    EXPECT_EQ(by_default, registers({}));
    const std::string two = registers({"--seed=2"});
    EXPECT_NE(by_default, two);
    EXPECT_EQ(two, registers({"--seed=2"}));
    // Sixteen bytes of a working generator are not all alike.
    EXPECT_NE(by_default, "\"v\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
}

TEST(RunnerFiles, TheTraceFileHoldsWhatTraceToStandardOutputShows)
{
    ScratchDir dir;
    const std::string path = dir.path() + "/trace.txt";
    const ChildResult to_file = run_runner({"--trace=" + path, runner_program("sprites")});
    const ChildResult to_out = run_runner({"--trace=-", runner_program("sprites")});
    EXPECT_EQ(to_file.status, 0);
    EXPECT_EQ(to_file.out, "");
    EXPECT_EQ(read_file(path), to_out.out);
    // One line for each of the 15 steps; without this, two empty traces would count as equal.
    EXPECT_EQ(std::count(to_out.out.begin(), to_out.out.end(), '\n'), 15);
}

TEST(RunnerFiles, ExpectIsSilentOnTheSamePictureAndCountsTheCellsOfAnother)
{
    ScratchDir dir;
    const std::string two = dir.path() + "/two.png";
    const std::string menu = runner_program("menu");
    ChildResult r = run_runner({"--poke=0x1FF=2", "--until-idle", "--scale=2", "--screenshot=" + two, menu});
    // The runs below read this picture, so nothing after a failure here would mean anything.
    ASSERT_EQ(r.status, 0) << r.err;

    r = run_runner({"--poke=0x1FF=2", "--until-idle", "--scale=2", "--expect=" + two, menu});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "vantrel-run: ended idle after 5 steps, 0.005 s emulated\n");

    // The glyphs of 2 and 3 differ in one row only: 2 has its left pixel lit
    // there, 3 its right one. Two 64x32 pixels are eight cells.
    r = run_runner({"--poke=0x1FF=3", "--until-idle", "--scale=2", "--expect=" + two, menu});
    // Status 3 is kept for a picture that was compared and differs; one that cannot be read or has
    // another size gives 1.
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "vantrel-run: ended idle after 5 steps, 0.005 s emulated\n"
                     "vantrel-run: the screen differs from '" +
                         two + "' in 8 cells\n");

    // Another scale is another size: a mistake on the command line, not a difference.
    r = run_runner({"--poke=0x1FF=2", "--until-idle", "--expect=" + two, menu});
    EXPECT_EQ(r.status, 1);
    // The screen is 128x64 cells: 256x128 at scale 2, 512x256 at the default scale of 4.
    EXPECT_EQ(r.err, "vantrel-run: ended idle after 5 steps, 0.005 s emulated\n"
                     "vantrel-run: expected screen '" +
                         two + "' is 256x128, the screen is 512x256 (--scale=4)\n");

    r = run_runner({"--until-idle", "--expect=" + dir.path() + "/none.png", menu});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("vantrel-run: cannot read expected screen '" + dir.path() + "/none.png': "), std::string::npos)
        << r.err;
}

TEST(RunnerFiles, AScreenshotThatCannotBeWrittenFailsTheRun)
{
    const ChildResult r =
        run_runner({"--until-idle", "--screenshot=/nonexistent-vantrel-dir/s.png", runner_program("menu")});
    EXPECT_EQ(r.status, 1);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The system's reason after the colon is left open.
    EXPECT_EQ(r.err.rfind("vantrel-run: ended idle after 5 steps, 0.005 s emulated\n"
                          "vantrel-run: cannot write screenshot '/nonexistent-vantrel-dir/s.png': ",
                          0),
              0u)
        << r.err;
}

TEST(RunnerFiles, ATraceThatCannotBeWrittenWholeFailsTheRun)
{
    // On Linux this device opens normally and refuses every write for lack of space, so the error
    // comes from writing, not from opening.
    const ChildResult r = run_runner({"--trace=/dev/full", runner_program("sprites")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vantrel-run: ended by 00FD after 15 steps, 0.015 s emulated\n"
                     "vantrel-run: cannot write trace '/dev/full': No space left on device\n");
}

TEST(RunnerFiles, AnUndefinedInstructionWinsOverADifferingScreen)
{
    ScratchDir dir;
    const std::string drawn = dir.path() + "/sprites.png";
    ASSERT_EQ(run_runner({"--screenshot=" + drawn, runner_program("sprites")}).status, 0);
    // The undefined program draws nothing: the digit 7 (8 pixels) and the
    // pattern (12) are missing, 20 pixels of 64x32 or 80 cells. But the run
    // failed, and that decides the status.
    const ChildResult r = run_runner({"--expect=" + drawn, runner_program("undefined")});
    EXPECT_EQ(r.status, 1);
    // The screen is still compared after the failed run, and both messages appear, the run's own
    // first.
    EXPECT_EQ(r.err, "vantrel-run: undefined instruction 5121 at 0x0204, in step 3, 0.000 s emulated\n"
                     "vantrel-run: the screen differs from '" +
                         drawn + "' in 80 cells\n");
}

}  // namespace
