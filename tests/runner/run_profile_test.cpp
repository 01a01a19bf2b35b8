// vantrel-run's profiles from outside: our programs under each platform's
// machine and timing, read back from --state.
#include "runner_process.h"

#include <gtest/gtest.h>

namespace {

// The value of a top-level field of the state line: a number, a string with
// its quotes, or an array with its brackets.
std::string field(const std::string& json, const std::string& name)
{
    const std::string key = "\"" + name + "\":";
    const size_t at = json.find(key);
    if (at == std::string::npos)
        return "(no " + name + ")";
    const size_t start = at + key.size();
    const size_t end = json[start] == '[' ? json.find(']', start) + 1 : json.find_first_of(",}", start);
    return json.substr(start, end - start);
}

// The V array's entry r.
std::string v(const std::string& json, int r)
{
    std::string list = field(json, "v");
    list = list.substr(1, list.size() - 2) + ",";
    size_t at = 0;
    for (int i = 0; i < r; ++i)
        at = list.find(',', at) + 1;
    return list.substr(at, list.find(',', at) - at);
}

struct ProfileRun {
    const char* name;
    const char* program;
    std::vector<std::string> args;                            // --state is added
    std::vector<std::pair<std::string, std::string>> fields;  // top-level fields
    std::vector<std::pair<int, std::string>> registers;
};

void PrintTo(const ProfileRun& c, std::ostream* os)
{
    *os << c.name;
}

// clang-format off
const std::vector<ProfileRun> profile_runs = {
    // DT from 60 to 0: vantrel's 20th step of 3 falls after an instruction of
    // the batch at 1005 ms, and the loop sees 0 in the next; the frame
    // profiles take exactly 60 frames.
    {"timer_vantrel", "frame_timer", {"--until-idle"}, {{"ms", "1010"}, {"dt", "0"}}, {}},
    {"timer_chip8", "frame_timer", {"--until-idle", "--profile=chip8"}, {{"ms", "1000"}, {"dt", "0"}}, {}},
    {"timer_legacy", "frame_timer", {"--until-idle", "--profile=schip-legacy"}, {{"ms", "1000"}}, {}},
    {"timer_modern_fast", "frame_timer", {"--until-idle", "--profile=schip-modern", "--freq=100000"},
     {{"ms", "1000"}}, {}},
    {"timer_chip8_half_second", "frame_timer", {"--seconds=0.5", "--profile=chip8"}, {{"dt", "30"}}, {}},

    // A sprite every third instruction at 200 a second: 67 in a second, or
    // one a frame under display wait.
    {"draws_vantrel", "draw_loop", {"--seconds=1", "--freq=200"}, {{"steps", "200"}}, {{2, "67"}}},
    {"draws_chip8", "draw_loop", {"--seconds=1", "--freq=200", "--profile=chip8"}, {}, {{2, "60"}}},
    {"draws_legacy", "draw_loop", {"--seconds=1", "--freq=200", "--profile=schip-legacy"}, {}, {{2, "60"}}},
    {"draws_modern", "draw_loop", {"--seconds=1", "--freq=200", "--profile=schip-modern"},
     {{"steps", "200"}}, {{2, "67"}}},
    {"draws_modern_waiting", "draw_loop",
     {"--seconds=1", "--freq=200", "--profile=schip-modern", "--quirks=+display-wait"}, {}, {{2, "60"}}},
    {"draws_vantrel_waiting", "draw_loop", {"--seconds=1", "--freq=200", "--quirks=+display-wait"}, {},
     {{2, "60"}}},
    {"draws_chip8_not_waiting", "draw_loop", {"--seconds=1", "--freq=200", "--profile=chip8", "--quirks=-display-wait"},
     {}, {{2, "67"}}},

    // I after Fx55, the shift's source and VF after OR, and quirks that undo a profile's.
    {"store_vantrel", "store_i", {"--until-idle"}, {{"i", "1024"}}, {{5, "4"}, {15, "7"}, {0, "3"}}},
    {"store_chip8", "store_i", {"--until-idle", "--profile=chip8"}, {{"i", "1027"}}, {{5, "32"}, {15, "0"}, {0, "3"}}},
    {"store_legacy", "store_i", {"--until-idle", "--profile=schip-legacy"}, {{"i", "1024"}}, {{5, "4"}, {15, "7"}}},
    {"store_modern", "store_i", {"--until-idle", "--profile=schip-modern"}, {{"i", "1024"}}, {{5, "4"}, {15, "7"}}},
    {"store_chip8_as_vantrel", "store_i", {"--until-idle", "--profile=chip8", "--quirks=-memory,+shift,-vf-reset"},
     {{"i", "1024"}, {"quirks", "[\"display-wait\",\"clip\",\"shift\"]"}}, {{5, "4"}, {15, "7"}}},
    {"store_vantrel_with_memory", "store_i", {"--until-idle", "--quirks=+memory,-shift"},
     {{"i", "1027"}, {"profile", "\"vantrel\""}, {"quirks", "[\"memory\"]"}}, {{5, "32"}, {15, "7"}}},
    {"last_quirk_wins", "store_i", {"--until-idle", "--quirks=+memory,-memory"}, {{"i", "1024"}}, {}},

    // Fx0A: a held key at once, or its release.
    {"key_vantrel", "key_release", {"--keys=0.5+5 0.7-5", "--until-idle"}, {{"ms", "500"}}, {{3, "5"}}},
    {"key_chip8", "key_release", {"--keys=0.5+5 0.7-5", "--until-idle", "--profile=chip8"},
     {{"ms", "700"}, {"pc", "514"}}, {{3, "5"}}},
    {"key_modern_never_released", "key_release", {"--keys=0.5+5", "--until-idle", "--profile=schip-modern"},
     {{"ms", "500"}, {"pc", "512"}, {"keys", "[5]"}}, {{3, "0"}}},
    {"key_vantrel_held", "key_release", {"--keys=0.5+5", "--until-idle"}, {{"pc", "514"}}, {{3, "5"}}},

    // --state names the profile in force.
    {"names_legacy", "store_i", {"--until-idle", "--profile=schip-legacy"},
     {{"profile", "\"schip-legacy\""}, {"quirks", "[\"display-wait\",\"clip\",\"shift\",\"jump\"]"}}, {}},
    // The later platforms: frame timers all; a display wait only on SUPER-CHIP
    // 1.0 (in 64x32 mode); I left on the last byte stored by CHIP-48 and
    // SUPER-CHIP 1.0, past it by modern CHIP-8, whose shifts still take Vy.
    {"timer_chip8_modern", "frame_timer", {"--until-idle", "--profile=chip8-modern"}, {{"ms", "1000"}, {"dt", "0"}}, {}},
    {"timer_chip48", "frame_timer", {"--until-idle", "--profile=chip48"}, {{"ms", "1000"}}, {}},
    {"timer_schip_1_0_half_second", "frame_timer", {"--seconds=0.5", "--profile=schip-1.0"}, {{"dt", "30"}}, {}},
    {"draws_chip8_modern", "draw_loop", {"--seconds=1", "--freq=200", "--profile=chip8-modern"},
     {{"steps", "200"}}, {{2, "67"}}},
    {"draws_chip48", "draw_loop", {"--seconds=1", "--freq=200", "--profile=chip48"}, {{"steps", "200"}}, {{2, "67"}}},
    {"draws_schip_1_0", "draw_loop", {"--seconds=1", "--freq=200", "--profile=schip-1.0"}, {}, {{2, "60"}}},
    {"store_chip8_modern", "store_i", {"--until-idle", "--profile=chip8-modern"}, {{"i", "1027"}},
     {{5, "32"}, {15, "7"}}},
    {"store_chip48", "store_i", {"--until-idle", "--profile=chip48"},
     {{"i", "1026"}, {"quirks", "[\"memory\",\"memory-by-x\",\"clip\",\"shift\",\"jump\"]"}}, {{5, "4"}, {15, "7"}}},
    {"store_schip_1_0", "store_i", {"--until-idle", "--profile=schip-1.0"}, {{"i", "1026"}}, {{5, "4"}}},
    {"store_vantrel_by_x", "store_i", {"--until-idle", "--quirks=+memory-by-x"},
     {{"i", "1026"}, {"quirks", "[\"memory\",\"memory-by-x\",\"shift\"]"}}, {}},
    {"store_chip48_by_x_plus_1", "store_i", {"--until-idle", "--profile=chip48", "--quirks=-memory-by-x"},
     {{"i", "1027"}}, {}},
    {"store_chip48_still", "store_i", {"--until-idle", "--profile=chip48", "--quirks=-memory"},
     {{"i", "1024"}, {"quirks", "[\"clip\",\"shift\",\"jump\"]"}}, {}},
    {"key_chip48", "key_release", {"--keys=0.5+5 0.7-5", "--until-idle", "--profile=chip48"},
     {{"ms", "700"}, {"pc", "514"}}, {{3, "5"}}},
};
// clang-format on

class RunnerProfile : public ::testing::TestWithParam<ProfileRun> {};

TEST_P(RunnerProfile, LeavesTheStateOfItsPlatform)
{
    const ProfileRun& c = GetParam();
    std::vector<std::string> args = c.args;
    args.push_back("--state");
    args.push_back(runner_program(c.program));
    const ChildResult r = run_runner(args);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto& [name, value] : c.fields)
        EXPECT_EQ(field(r.out, name), value) << name << " in " << r.out;
    for (const auto& [reg, value] : c.registers)
        EXPECT_EQ(v(r.out, reg), value) << "V" << reg << " in " << r.out;
}

INSTANTIATE_TEST_SUITE_P(Cases, RunnerProfile, ::testing::ValuesIn(profile_runs),
                         [](const auto& info) { return std::string(info.param.name); });

// vantrel's profile is vantrel's behaviour: naming it changes no byte but
// the state's word on where the profile came from.
TEST(RunnerProfileDefault, IsVantrelsOwnMachine)
{
    for (const char* program : {"sprites", "wrap", "scroll", "hires", "timers", "draw_loop"}) {
        const std::vector<std::string> common = {"--seconds=0.5", "--screen", "--state", "--trace=-"};
        std::vector<std::string> plain = common;
        plain.push_back(runner_program(program));
        std::vector<std::string> named = common;
        named.push_back("--profile=vantrel");
        named.push_back("--quirks=+shift,-clip");
        named.push_back(runner_program(program));
        const ChildResult a = run_runner(plain);
        ChildResult b = run_runner(named);
        EXPECT_EQ(a.status, b.status) << program;
        // The state says where the profile came from, and only that differs.
        const std::string named_source = "\"source\":\"command line\"}";
        const size_t at = b.out.rfind(named_source);
        ASSERT_NE(at, std::string::npos) << b.out;
        b.out.replace(at, named_source.size(), "\"source\":\"default\"}");
        EXPECT_EQ(a.out, b.out) << program;
        EXPECT_EQ(a.err, b.err) << program;
        EXPECT_GT(a.out.size(), 8000u) << program;
    }
}

// The original CHIP-8 has no SUPER-CHIP words: 00FF is undefined there.
TEST(RunnerProfileDefault, SuperChipWordsAreUndefinedOnTheOriginal)
{
    const ChildResult r = run_runner({"--profile=chip8", runner_program("hires")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("undefined instruction 00FF"), std::string::npos) << r.err;
}

}  // namespace
