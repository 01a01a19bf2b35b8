// vantrel on files the database knows, headless: the hint for a known
// program run without --profile, its silence otherwise, --profile=auto
// running the database's platform, and the platforms no profile runs
// refused. Every message says "vantrel", whatever the first word was.
#include "child_process.h"
#include "database_programs.h"
#include "scratch_dir.h"

#include "machine/machine_profile.h"

#include <gtest/gtest.h>

namespace {

// The platforms other than vantrel's sound their buzzer; SDL's dummy audio
// device takes it, as the tests have no other.
ChildResult run_known(const std::vector<std::string>& args)
{
    return run_child(VANTREL_KNOWN_BINARY, "renamed-interpreter", args, 30.0, "dummy", {"SDL_AUDIODRIVER=dummy"});
}

struct HintCase {
    const char* name;
    std::vector<std::string> args;  // "@name" is a program of the tests' database
    std::string out;                // the whole of standard output
    int status;
};

void PrintTo(const HintCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::string hint_exit = "vantrel: Known Exit (2020) was written for CHIP-8; --profile=auto plays it as written\n";

// clang-format off
const std::vector<HintCase> hint_cases = {
    // Run on vantrel's machine, as ever (00FD ends it with status 0), after one line.
    {"known", {"@exit_modern"}, hint_exit, 0},
    {"known_with_options", {"--scale=2", "--quirks=+clip", "--freq=1000", "@exit_modern"}, hint_exit, 0},
    {"known_platform_without_a_profile", {"@exit_chip8x"},
     "vantrel: Known X (1979) was written for CHIP-8X; vantrel cannot run CHIP-8X programs as written\n", 0},
    // Any --profile says the user has chosen.
    {"silenced_by_naming_vantrel", {"--profile=vantrel", "@exit_modern"}, "", 0},
    {"silenced_by_another_profile", {"--profile=schip-modern", "@exit_modern"}, "", 0},
    // auto runs it on modern CHIP-8, which has no 00FD.
    {"auto_runs_the_database_platform", {"--profile=auto", "@exit_modern"}, "", 1},
    {"auto_with_a_quirk", {"--profile=auto", "--quirks=-memory", "@exit_modern"}, "", 1},
    {"refused_chip8x", {"--profile=auto", "@exit_chip8x"},
     "vantrel: Known X (1979) was written for CHIP-8X; vantrel cannot run CHIP-8X programs\n", 1},
    {"refused_megachip", {"--profile=auto", "--freq=1000", "@exit_megachip"},
     "vantrel: Known Mega (2007) was written for MEGA-CHIP; vantrel cannot run MEGA-CHIP programs\n", 1},
};
// clang-format on

class VantrelKnown : public ::testing::TestWithParam<HintCase> {};

TEST_P(VantrelKnown, SaysThisAndEndsSo)
{
    std::vector<std::string> args = GetParam().args;
    for (std::string& a : args)
        if (a[0] == '@')
            a = database_program(a.substr(1));
    const ChildResult r = run_known(args);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.out, GetParam().out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Cases, VantrelKnown, ::testing::ValuesIn(hint_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// XO-CHIP: refused until the machine has its profile, run on it after.
TEST(VantrelKnownXoChip, IsRefusedUntilThereIsAProfile)
{
    const ChildResult r = run_known({"--profile=auto", database_program("exit_xochip")});
    if (machine_profile_named("xo-chip")) {
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.status, 0);
    } else {
        EXPECT_EQ(r.out, "vantrel: Known XO (2016) was written for XO-CHIP; vantrel cannot run XO-CHIP programs yet\n");
        EXPECT_EQ(r.status, 1);
    }
    const ChildResult hint = run_known({database_program("exit_xochip")});
    EXPECT_EQ(hint.status, 0);
    EXPECT_EQ(hint.out.rfind("vantrel: Known XO (2016) was written for XO-CHIP; ", 0), 0u) << hint.out;
}

// A file the database does not know: not a word, and vantrel's machine.
TEST(VantrelUnknown, GetsNoHint)
{
    ScratchDir dir;
    const std::string unknown = dir.write("unknown.ch8", {0x00, 0xE0, 0x60, 0x05, 0x00, 0xFD});
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{unknown}, std::vector<std::string>{"--profile=auto", unknown}}) {
        const ChildResult r = run_known(args);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
    // And vantrel itself does not know the tests' programs.
    const ChildResult real = run_child(vantrel_binary(), "vantrel", {database_program("exit_modern")}, 30.0, "dummy",
                                       {"SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(real.out, "");
    EXPECT_EQ(real.status, 0);
}

}  // namespace
