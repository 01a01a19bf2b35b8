// vantrel-run under --profile=xo-chip from outside: programs of our own read
// back through the screen's text (with its four characters), the state, the
// closing line and the trace; program files of up to 65024 bytes.
#include "runner_process.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

namespace {

// The 64 screen lines and what follows them.
struct ScreenRun {
    std::vector<std::string> lines;
    std::string rest;
};

ScreenRun split_screen(const std::string& out)
{
    ScreenRun r;
    size_t at = 0;
    for (int i = 0; i < 64 && at < out.size(); ++i) {
        const size_t end = out.find('\n', at);
        r.lines.push_back(out.substr(at, end - at));
        at = end + 1;
    }
    r.rest = at < out.size() ? out.substr(at) : "";
    return r;
}

// A screen line: `cells` from column 0, the rest unlit.
std::string line_of(const std::string& cells)
{
    return cells + std::string(128 - cells.size(), '.');
}

struct XoRun {
    const char* name;
    const char* program;
    std::vector<std::pair<int, std::string>> rows;  // screen rows, from column 0; every other row unlit
    std::vector<std::string> state;                 // pieces of the state line
};

void PrintTo(const XoRun& c, std::ostream* os)
{
    *os << c.name;
}

const std::string blank(128, '.');

// clang-format off
const std::vector<XoRun> xo_runs = {
    {"planes_show_as_hash_plus_and_at", "xo_planes",
     {{0, "########++++++++@@@@@@@@"}, {1, "########++++++++@@@@@@@@....####++++"}},
     {"\"mode\":\"128x64\",\"planes\":[1,2],", "\"v\":[0,0,28,0,1,0,0,0,0,0,0,"}},
    {"scrolls_move_the_selected_plane_by_whole_pixels", "xo_scroll",
     {{2, "............##"}, {3, "............##"}, {4, "....++"}, {5, "....++"}},
     {"\"mode\":\"64x32\",\"planes\":[1],", "\"ended\":\"idle\""}},
    {"a_change_of_mode_clears_both_planes", "xo_mode_clears", {{0, "+"}},
     {"\"mode\":\"128x64\",\"planes\":[2],"}},
};
// clang-format on

class XoRuns : public testing::TestWithParam<XoRun> {};

TEST_P(XoRuns, ShowTheirScreenAndState)
{
    const XoRun& c = GetParam();
    ChildResult r = run_runner({"--profile=xo-chip", "--until-idle", "--screen", "--state", runner_program(c.program)});
    EXPECT_EQ(r.status, 0) << r.err;
    const ScreenRun screen = split_screen(r.out);
    ASSERT_EQ(screen.lines.size(), 64u) << r.out;
    for (int row = 0; row < 64; ++row) {
        std::string want = blank;
        for (const auto& [at, cells] : c.rows)
            if (at == row)
                want = line_of(cells);
        EXPECT_EQ(screen.lines[static_cast<size_t>(row)], want) << "row " << row;
    }
    for (const std::string& piece : c.state)
        EXPECT_NE(screen.rest.find(piece), std::string::npos) << piece << "\n" << screen.rest;
    EXPECT_NE(screen.rest.find("\"profile\":\"xo-chip\""), std::string::npos) << screen.rest;
}

INSTANTIATE_TEST_SUITE_P(Programs, XoRuns, testing::ValuesIn(xo_runs),
                         [](const testing::TestParamInfo<XoRun>& info) { return info.param.name; });

// The closing line says what the stack could not take; elsewhere the same
// program ends on an undefined instruction, as before.
TEST(XoRunner, SaysWhenTheStackCannotTakeACallOrAReturn)
{
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"--profile=xo-chip", runner_program("xo_calls")},
         "vantrel-run: call 2202 at 0x0202 with the stack full (16 return addresses), in step 17, 0.016 s emulated\n"},
        {{"--profile=schip-modern", runner_program("xo_calls")},
         "vantrel-run: undefined instruction 2202 at 0x0202, in step 16, 0.016 s emulated\n"},
        {{"--profile=xo-chip", runner_program("xo_return")},
         "vantrel-run: return 00EE at 0x0200 with an empty stack, in step 1, 0.000 s emulated\n"},
        {{runner_program("xo_return")},
         "vantrel-run: undefined instruction 00EE at 0x0200, in step 1, 0.000 s emulated\n"},
    };
    for (const Case& c : cases) {
        ChildResult r = run_runner(c.args);
        EXPECT_EQ(r.status, 1) << c.args[0];
        EXPECT_EQ(r.err, c.err) << c.args[0];
    }
}

// F000 nnnn is one instruction and one line of the trace.
TEST(XoRunner, TracesTheFourByteLoadAsOneLine)
{
    ChildResult r = run_runner({"--profile=xo-chip", "--steps=2", "--trace=-", runner_program("xo_long")});
    EXPECT_EQ(r.status, 0) << r.err;
    const size_t first_end = r.out.find('\n');
    ASSERT_NE(first_end, std::string::npos);
    EXPECT_EQ(r.out.substr(0, 56), "         1          0 0200 F000 LD I, LONG 0xBEEF       ");
    EXPECT_EQ(r.out.substr(first_end + 1, 50), "         2          0 0204 1204 JP 0x204          ");
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2);
}

// Timers count frames of 1/60 s: half a second takes 30 from DT.
TEST(XoRunner, CountsTheTimersInFrames)
{
    ChildResult r = run_runner({"--profile=xo-chip", "--seconds=0.5", "--state", runner_program("frame_timer")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"dt\":30,"), std::string::npos) << r.out;
}

// A program file of 65024 bytes runs, code past 0xFFF included; one byte
// more is refused, and so is a file of 3585 bytes under any other profile.
TEST(XoRunner, RunsFilesOfUpTo65024Bytes)
{
    ScratchDir dir;
    std::vector<uint8_t> bytes(65024);
    const auto put = [&](uint32_t address, std::initializer_list<uint8_t> word) {
        std::copy(word.begin(), word.end(), bytes.begin() + (address - 0x200));
    };
    put(0x200, {0x60, 0x01});               // LD V0, 1
    put(0x202, {0xBF, 0xFF});               // JP V0, 0xFFF: to 0x1000
    put(0x204, {0x12, 0x04});               // rest
    put(0x1000, {0x6A, 0x42});              // LD VA, 0x42
    put(0x1002, {0xF0, 0x00, 0xFF, 0xFE});  // LD I, LONG 0xFFFE
    put(0x1006, {0xF1, 0x65});              // LD V1, [I]: from 0xFFFE and 0xFFFF
    put(0x1008, {0x12, 0x04});              // back to the rest
    put(0xFFFE, {0x11, 0x22});
    const std::string largest = dir.write("largest.ch8", bytes);
    ChildResult r = run_runner({"--profile=xo-chip", "--until-idle", "--state", "--poke=0xFFFF=0x33", largest});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"ended\":\"idle\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"pc\":516,\"i\":0,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"v\":[17,51,0,0,0,0,0,0,0,0,66,"), std::string::npos) << r.out;

    bytes.push_back(0);
    const std::string too_long = dir.write("too_long.ch8", bytes);
    r = run_runner({"--profile=xo-chip", too_long});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vantrel-run: cannot load program file '" + too_long +
                         "': is longer than 65024 bytes, the most that fits in memory\n");

    const std::string classic = dir.write("classic.ch8", std::vector<uint8_t>(3585));
    // auto too: a file the database does not know runs on vantrel's machine.
    for (const char* profile : {"vantrel", "chip8", "schip-legacy", "schip-modern", "auto"}) {
        r = run_runner({std::string("--profile=") + profile, classic});
        EXPECT_EQ(r.status, 1) << profile;
        EXPECT_EQ(r.err, "vantrel-run: cannot load program file '" + classic +
                             "': is longer than 3584 bytes, the most that fits in memory\n")
            << profile;
    }
}

// Pokes reach to 0xFFFF where the machine may be XO-CHIP's; one past the
// memory of the machine that auto settles on is refused before the run.
TEST(XoRunner, PokesReachTheMemoryOfTheMachineInForce)
{
    ScratchDir dir;
    const std::string rest = dir.write("rest.ch8", std::vector<uint8_t>{0x12, 0x00});
    ChildResult r = run_runner({"--profile=xo-chip", "--poke=0xFFFF=7", "--steps=1", "--state", rest});
    EXPECT_EQ(r.status, 0) << r.err;
    r = run_runner({"--profile=auto", "--poke=0x1000=7", "--steps=1", rest});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vantrel-run: --poke: address 0x1000 is past the memory of profile vantrel (0x000 to 0xFFF)\n");
    r = run_runner({"--profile=schip-modern", "--poke=0x1000=7", "--steps=1", rest});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vantrel-run: --poke=0x1000=7: address 0x1000 is out of range (0x000 to 0xFFF)\n");
}

}  // namespace
