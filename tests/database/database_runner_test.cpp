// vantrel-run --profile=auto on files the database knows: the platform of
// each entry gives the profile, its quirks switch on top, its tick rate gives
// the rate and its colours the picture's, the command line winning; --state
// and the closing line say where it all came from; a platform that no
// profile runs is refused.
#include "child_process.h"
#include "database_programs.h"
#include "scratch_dir.h"

#include "machine/machine_profile.h"

#include <gtest/gtest.h>

namespace {

ChildResult run_known(const std::vector<std::string>& args)
{
    return run_child(VANTREL_RUN_KNOWN_BINARY, "vantrel-run", args, 60.0, "no-such-driver");
}

// The value of a top-level field of the state line: a number, a string with
// its quotes, or an array with its brackets; "(none)" when it is not there.
std::string field(const std::string& json, const std::string& name)
{
    const std::string key = "\"" + name + "\":";
    const size_t at = json.find(key);
    if (at == std::string::npos)
        return "(none)";
    const size_t start = at + key.size();
    size_t end;
    if (json[start] == '[') {
        end = json.find(']', start) + 1;
    } else if (json[start] == '"') {
        end = start + 1;
        while (json[end] != '"')
            end += json[end] == '\\' ? 2 : 1;
        ++end;
    } else {
        end = json.find_first_of(",}", start);
    }
    return json.substr(start, end - start);
}

// Entry r of the V array.
std::string v(const std::string& json, int r)
{
    std::string list = field(json, "v");
    list = list.substr(1, list.size() - 2) + ",";
    size_t at = 0;
    for (int i = 0; i < r; ++i)
        at = list.find(',', at) + 1;
    return list.substr(at, list.find(',', at) - at);
}

struct AutoCase {
    const char* name;
    const char* program;
    std::vector<std::string> args;                            // --state and the file are added
    std::vector<std::pair<std::string, std::string>> fields;  // of the state line
    std::vector<std::pair<int, std::string>> registers;       // V5: memory, V6: shift, V9: VF after OR
    std::string closing_tail;                                 // how the closing line ends
};

void PrintTo(const AutoCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::string from_database = "\"database\"";

// clang-format off
const std::vector<AutoCase> auto_cases = {
    // One platform, a tick rate and colours of its own.
    {"modern", "known_modern", {"--profile=auto"},
     {{"profile", "\"chip8-modern\""}, {"quirks", "[\"memory\",\"clip\"]"}, {"freq", "600"},
      {"source", from_database}, {"title", "\"Known Modern (2019)\""}, {"platform", "\"modernChip8\""}},
     {{5, "0"}, {6, "64"}, {9, "7"}},
     "; profile chip8-modern from the database: Known Modern (2019), modernChip8\n"},
    // The command line's rate and quirks win; the rest is still the database's.
    {"modern_with_the_command_lines_rate_and_quirk", "known_modern", {"--profile=auto", "--freq=1000", "--quirks=-memory"},
     {{"profile", "\"chip8-modern\""}, {"quirks", "[\"clip\"]"}, {"freq", "1000"}, {"source", from_database}},
     {{5, "17"}}, ", modernChip8\n"},
    // quirkyPlatforms on its own platform: SUPER-CHIP 1.1 with shifts from Vy
    // and I moved by the copies; a title that needs escaping in JSON.
    {"quirky", "known_quirky", {"--profile=auto"},
     {{"profile", "\"schip-legacy\""}, {"quirks", "[\"memory\",\"display-wait\",\"clip\",\"jump\"]"},
      {"freq", "1200"}, {"title", "\"Known \\\"Quirky\\\" (2015)\""}, {"platform", "\"superchip\""}},
     {{5, "0"}, {6, "64"}}, "; profile schip-legacy from the database: Known \"Quirky\" (2015), superchip\n"},
    // Several platforms: the first; no tick rate of its own: the platform's.
    {"several", "known_several", {"--profile=auto"},
     {{"profile", "\"chip48\""}, {"quirks", "[\"memory\",\"memory-by-x\",\"clip\",\"shift\",\"jump\"]"},
      {"freq", "1800"}, {"title", "\"Known Several (1991)\""}, {"platform", "\"chip48\""}},
     {{5, "51"}, {6, "1"}}, "; profile chip48 from the database: Known Several (1991), chip48\n"},
    {"superchip_1_0", "known_schip10", {"--profile=auto"},
     {{"profile", "\"schip-1.0\""}, {"quirks", "[\"memory\",\"memory-by-x\",\"display-wait\",\"clip\",\"shift\",\"jump\"]"},
      {"freq", "1500"}, {"platform", "\"superchip1\""}},
     {{5, "51"}, {6, "1"}}, ", superchip1\n"},
    {"vip", "known_vip", {"--profile=auto"},
     {{"profile", "\"chip8\""}, {"quirks", "[\"vf-reset\",\"memory\",\"display-wait\",\"clip\"]"}, {"freq", "900"},
      {"title", "\"Known VIP (1978)\""}, {"platform", "\"originalChip8\""}},
     {{5, "0"}, {6, "64"}, {9, "0"}}, ", originalChip8\n"},
    // No platform that runs it as it is: the first that does with changes; no year.
    {"only_quirky", "known_only_quirky", {"--profile=auto"},
     {{"profile", "\"chip48\""}, {"quirks", "[\"memory\",\"memory-by-x\",\"clip\",\"shift\"]"}, {"freq", "1800"},
      {"title", "\"Known Only Quirky\""}, {"platform", "\"chip48\""}},
     {}, "; profile chip48 from the database: Known Only Quirky, chip48\n"},
    // A file the database does not know: vantrel's machine, and the command line's quirks.
    {"unknown", "not_known", {"--profile=auto", "--quirks=+memory-by-x"},
     {{"profile", "\"vantrel\""}, {"quirks", "[\"memory\",\"memory-by-x\",\"shift\"]"}, {"freq", "800"},
      {"source", "\"not in the database\""}, {"title", "(none)"}, {"platform", "(none)"}},
     {{5, "51"}}, "; profile vantrel: the file is not in the database\n"},
    // Without auto the database is not asked, known file or not.
    {"known_without_a_profile", "known_modern", {},
     {{"profile", "\"vantrel\""}, {"freq", "800"}, {"source", "\"default\""}, {"title", "(none)"}},
     {{5, "17"}}, " s emulated\n"},
    {"known_on_a_named_profile", "known_modern", {"--profile=schip-modern"},
     {{"profile", "\"schip-modern\""}, {"freq", "800"}, {"source", "\"command line\""}, {"title", "(none)"}},
     {}, " s emulated\n"},
};
// clang-format on

class RunnerAuto : public ::testing::TestWithParam<AutoCase> {};

TEST_P(RunnerAuto, TakesWhatTheDatabaseSaysUnlessTheCommandLineSaysOtherwise)
{
    const AutoCase& c = GetParam();
    std::vector<std::string> args = c.args;
    args.push_back("--until-idle");
    args.push_back("--state");
    args.push_back(database_program(c.program));
    const ChildResult r = run_known(args);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto& [name, value] : c.fields)
        EXPECT_EQ(field(r.out, name), value) << name << " in " << r.out;
    for (const auto& [reg, value] : c.registers)
        EXPECT_EQ(v(r.out, reg), value) << "V" << reg << " in " << r.out;
    EXPECT_EQ(r.err.rfind("vantrel-run: ended idle after ", 0), 0u) << r.err;
    ASSERT_GE(r.err.size(), c.closing_tail.size());
    EXPECT_EQ(r.err.substr(r.err.size() - c.closing_tail.size()), c.closing_tail) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, RunnerAuto, ::testing::ValuesIn(auto_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Platforms that no profile runs: one line naming the platform, status 1,
// nothing run. XO-CHIP has a profile of its own once the machine has one.
TEST(RunnerAutoRefuses, APlatformNoProfileRuns)
{
    struct Case {
        const char* program;
        std::string err;
    };
    const bool xo_chip = machine_profile_named("xo-chip") != nullptr;
    std::vector<Case> cases = {
        {"exit_chip8x",
         "vantrel-run: Known X (1979) was written for CHIP-8X; vantrel-run cannot run CHIP-8X programs\n"},
        {"exit_megachip",
         "vantrel-run: Known Mega (2007) was written for MEGA-CHIP; vantrel-run cannot run MEGA-CHIP programs\n"},
    };
    if (!xo_chip)
        cases.push_back({"exit_xochip", "vantrel-run: Known XO (2016) was written for XO-CHIP; vantrel-run cannot run "
                                        "XO-CHIP programs yet\n"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const ChildResult r = run_known({"--profile=auto", "--state", "--screen", database_program(c.program)});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
    // Named, the same files run on the profile named.
    const ChildResult named = run_known({"--profile=chip8-modern", database_program("exit_chip8x")});
    EXPECT_EQ(named.status, 1);
    EXPECT_NE(named.err.find("undefined instruction 00FD"), std::string::npos) << named.err;
    if (xo_chip) {
        const ChildResult r = run_known({"--profile=auto", "--state", database_program("exit_xochip")});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(field(r.out, "profile"), "\"xo-chip\"") << r.out;
        EXPECT_EQ(field(r.out, "freq"), "60000") << r.out;
    }
}

// The database's colours are the picture's: a screenshot taken with auto is
// the one taken on the same profile with those colours given, and not the
// one in vantrel's own colours.
TEST(RunnerAutoColours, AreThePicturesUnlessTheCommandLineGivesThem)
{
    ScratchDir dir;
    const std::string shot = dir.path() + "/auto.png";
    const std::string program = database_program("known_modern");
    ASSERT_EQ(run_known({"--profile=auto", "--until-idle", "--screenshot=" + shot, program}).status, 0);

    const std::vector<std::string> same = {
        "--profile=chip8-modern", "--freq=600", "--background=0x102030", "--foreground=0xC0D0E0", "--until-idle",
        "--expect=" + shot,       program};
    const ChildResult equal = run_known(same);
    EXPECT_EQ(equal.status, 0) << equal.err;
    const ChildResult plain = run_known({"--profile=chip8-modern", "--until-idle", "--expect=" + shot, program});
    EXPECT_EQ(plain.status, 3) << plain.err;
    const ChildResult overridden =
        run_known({"--profile=auto", "--foreground=0xFFFFFF", "--until-idle", "--expect=" + shot, program});
    EXPECT_EQ(overridden.status, 3) << overridden.err;
    const ChildResult half =
        run_known({"--profile=auto", "--foreground=0xC0D0E0", "--until-idle", "--expect=" + shot, program});
    EXPECT_EQ(half.status, 0) << half.err;
}

// The programs proper carry the database and nothing of the tests' own.
TEST(RunnerAutoReal, KnowsNoneOfTheTestsPrograms)
{
    const ChildResult r = run_child(VANTREL_RUN_BINARY, "vantrel-run",
                                    {"--profile=auto", "--until-idle", "--state", database_program("known_modern")},
                                    60.0, "no-such-driver");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(field(r.out, "source"), "\"not in the database\"") << r.out;
}

}  // namespace
