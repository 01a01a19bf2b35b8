// The end-of-run state as JSON, and the trace's lines.
#include "runner/state_json.h"
#include "runner/trace.h"

#include "machine/machine.h"

#include <gtest/gtest.h>

namespace {

// Compares the JSON state line and the trace line with literal text, so that a changed field
// order, number format or column width fails a test. Most tests start from this machine, whose
// registers hold values that are easy to tell apart, and then change the fields they are about.
// The state is built from three inputs: the machine, the result of the run, and the platform,
// which supplies the profile's name and source. The quirks listed are those of the machine's own
// profile, so a test that needs another set has to change the machine and not just the platform.
Machine sample_machine()
{
    Machine m{};
    for (uint8_t i = 0; i < 16; ++i)
        m.V[i] = static_cast<uint8_t>(i * 17);
    m.I = 0x0ABC;
    m.PC = 0x0246;
    // Return addresses start at entry 1, so with SP at 2 entries 1 and 2 are live.
    m.SP = 2;
    m.DT = 60;
    m.ST = 5;
    m.stack = {0xDEAD, 0x0202, 0x0310, 0x0999};  // entry 0 and entry 3 are not live
    m.keys[4] = 1;
    m.keys[0xF] = 1;
    m.user_flags = {1, 2, 3, 4, 5, 6, 7, 8};
    m.display.hires = 1;
    m.instructions_per_second = 1800;
    m.pitch = 64;
    return m;
}

// A platform as the command line names it, with the default for a source.
CliPlatform platform_named(const char* profile, CliPlatformSource source = CliPlatformSource::standard)
{
    CliPlatform p{};
    p.profile_name = profile;
    // The lookup is dereferenced unchecked, so the name must be one that machine_profile_named
    // knows.
    p.profile = *machine_profile_named(profile);
    p.source = source;
    return p;
}

TEST(StateJson, HoldsTheRunAndTheMachineOnOneLine)
{
    const Machine m = sample_machine();
    const RunResult r = {RunEnd::exit_word, 1234, 1540, 0, 0};
    // Numbers are written in decimal: PC 0x0246 is 582, I 0x0ABC is 2748, and the live entries
    // 0x0202 and 0x0310 are 514 and 784. Held keys are listed by number, and just the first 8 flag
    // bytes appear.
    EXPECT_EQ(state_json(&m, r, platform_named("vantrel")),
              "{\"ended\":\"00FD\",\"steps\":1234,\"ms\":1540,\"pc\":582,\"i\":2748,\"sp\":2,\"dt\":60,\"st\":5,"
              "\"pitch\":64,\"pattern\":null,"
              "\"v\":[0,17,34,51,68,85,102,119,136,153,170,187,204,221,238,255],\"stack\":[514,784],"
              "\"mode\":\"128x64\",\"keys\":[4,15],\"user_flags\":[1,2,3,4,5,6,7,8],"
              "\"profile\":\"vantrel\",\"quirks\":[\"shift\"],\"freq\":1800,\"source\":\"default\"}\n");
}

TEST(StateJson, NamesEachEndAndTheLowResolutionMode)
{
    Machine m{};
    m.PC = 0x200;
    // The end by the exit instruction is named by its word, 00FD; the others have plain names.
    const std::pair<RunEnd, std::string> ends[] = {{RunEnd::time, "time"},
                                                   {RunEnd::steps, "steps"},
                                                   {RunEnd::idle, "idle"},
                                                   {RunEnd::exit_word, "00FD"},
                                                   {RunEnd::undefined, "undefined"}};
    for (const auto& [end, name] : ends)
        EXPECT_EQ(state_json(&m, {end, 0, 0, 0, 0}, platform_named("vantrel")),
                  "{\"ended\":\"" + name +
                      "\",\"steps\":0,\"ms\":0,\"pc\":512,\"i\":0,\"sp\":0,\"dt\":0,\"st\":0,"
                      "\"pitch\":0,\"pattern\":null,"
                      "\"v\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],\"stack\":[],\"mode\":\"64x32\",\"keys\":[],"
                      "\"user_flags\":[0,0,0,0,0,0,0,0],\"profile\":\"vantrel\",\"quirks\":[\"shift\"],\"freq\":0,"
                      "\"source\":\"default\"}\n");
}

TEST(StateJson, ShowsNoMoreThanTheFifteenLiveEntriesOfAnOverfullStack)
{
    Machine m{};
    // Far beyond the array, so the writer has to cap the count itself instead of reading past the
    // end.
    m.SP = 200;
    for (uint16_t i = 0; i < 16; ++i)
        m.stack[i] = i;
    const std::string json = state_json(&m, {RunEnd::time, 0, 0, 0, 0}, platform_named("vantrel"));
    EXPECT_NE(json.find("\"stack\":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15],"), std::string::npos) << json;
}

// The buzzer's voice: the pattern once a program has loaded one, as its 16
// bytes in the order they play, and the pitch.
TEST(StateJson, ShowsTheBuzzersPitchAndALoadedPattern)
{
    Machine m = sample_machine();
    // This flag decides between the bytes and null; the sample machine leaves it unset and its
    // state shows null.
    m.pattern_loaded = true;
    m.pattern = {255, 0, 1, 2, 4, 8, 16, 32, 64, 128, 170, 85, 15, 240, 0, 7};
    m.pitch = 112;
    const std::string json = state_json(&m, {RunEnd::time, 0, 0, 0, 0}, platform_named("vantrel"));
    EXPECT_NE(json.find(",\"st\":5,\"pitch\":112,\"pattern\":[255,0,1,2,4,8,16,32,64,128,170,85,15,240,0,7],\"v\":"),
              std::string::npos)
        << json;
}

// The quirks in force, in the order of their table, whatever the profile.
TEST(StateJson, NamesTheProfileAndTheQuirksInForce)
{
    // The switches are applied on top of the named profile; tail stops before the frequency and
    // source, which are the same for all cases.
    struct Case {
        const char* profile;
        std::vector<std::pair<MachineQuirk, bool>> switched;
        const char* tail;
    };
    // In the schip-modern case memory is switched on last yet listed first, since the order is the
    // table's and not that of switching. Turning off vantrel's one quirk leaves an empty list, not
    // a missing field.
    const Case cases[] = {
        {"chip8", {}, "\"profile\":\"chip8\",\"quirks\":[\"vf-reset\",\"memory\",\"display-wait\",\"clip\"]"},
        {"schip-legacy", {}, "\"profile\":\"schip-legacy\",\"quirks\":[\"display-wait\",\"clip\",\"shift\",\"jump\"]"},
        {"schip-modern",
         {{MachineQuirk::clip, false}, {MachineQuirk::memory, true}},
         "\"profile\":\"schip-modern\",\"quirks\":[\"memory\",\"shift\",\"jump\"]"},
        {"vantrel", {{MachineQuirk::shift, false}}, "\"profile\":\"vantrel\",\"quirks\":[]"},
        {"chip48", {}, "\"profile\":\"chip48\",\"quirks\":[\"memory\",\"memory-by-x\",\"clip\",\"shift\",\"jump\"]"},
        {"schip-1.0",
         {{MachineQuirk::memory_by_x, false}},
         "\"profile\":\"schip-1.0\",\"quirks\":[\"memory\",\"display-wait\",\"clip\",\"shift\",\"jump\"]"},
    };
    for (const Case& c : cases) {
        Machine m{};
        m.profile = *machine_profile_named(c.profile);
        // Changes the machine's profile alone. The platform passed below still holds the
        // unswitched one, so a list taken from there would fail.
        for (auto [quirk, on] : c.switched)
            machine_profile_set_quirk(&m.profile, quirk, on);
        const std::string json =
            state_json(&m, {RunEnd::time, 0, 0, 0, 0}, platform_named(c.profile, CliPlatformSource::command_line));
        const std::string tail = std::string(c.tail) + ",\"freq\":0,\"source\":\"command line\"}\n";
        // Without this a shorter line would make the unsigned subtraction below wrap round, and
        // substr would throw instead of failing with a message.
        ASSERT_GE(json.size(), tail.size());
        EXPECT_EQ(json.substr(json.size() - tail.size()), tail) << c.profile;
        EXPECT_NE(json.find("\"user_flags\":[0,0,0,0,0,0,0,0],\"profile\""), std::string::npos) << json;
    }
}

// Under xo-chip the state also names the selected planes, and holds all 16
// flag bytes and up to 16 return addresses.
TEST(StateJson, UnderXoChipNamesThePlanesAndHoldsSixteenFlagsAndReturns)
{
    Machine m = sample_machine();
    m.profile = *machine_profile_named("xo-chip");
    m.SP = 200;
    // Seventeen entries: the unused entry 0 and the 16 return addresses that this profile can
    // hold, one more than the 15 shown elsewhere.
    for (uint16_t i = 0; i < 17; ++i)
        m.stack[i] = i;
    m.user_flags = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // The selection is a bit mask, bit 0 for plane 1 and bit 1 for plane 2, so 3 selects both.
    const struct {
        uint8_t planes;
        const char* text;
    } cases[] = {{0, "[]"}, {1, "[1]"}, {2, "[2]"}, {3, "[1,2]"}};
    for (const auto& c : cases) {
        m.display.planes = c.planes;
        const std::string json =
            state_json(&m, {RunEnd::time, 0, 0, 0, 0}, platform_named("xo-chip", CliPlatformSource::command_line));
        EXPECT_NE(json.find("\"stack\":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16],\"mode\":\"128x64\",\"planes\":" +
                            std::string(c.text) +
                            ",\"keys\":[4,15],"
                            "\"user_flags\":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16],\"profile\":\"xo-chip\","),
                  std::string::npos)
            << json;
    }
    // The other profiles keep their state as it was: no planes, 8 flags.
    m.profile = *machine_profile_named("schip-modern");
    // The machine still has both planes selected and 16 flag bytes set from above; changing the
    // profile is enough to hide them.
    const std::string json =
        state_json(&m, {RunEnd::time, 0, 0, 0, 0}, platform_named("schip-modern", CliPlatformSource::command_line));
    EXPECT_EQ(json.find("planes"), std::string::npos) << json;
    EXPECT_NE(json.find("\"mode\":\"128x64\",\"keys\":[4,15],\"user_flags\":[1,2,3,4,5,6,7,8],"), std::string::npos)
        << json;
}

// A profile from the program database names its entry: the title as a JSON
// string, whatever characters the database gave it, and the platform's id.
TEST(StateJson, NamesTheDatabaseEntryThatChoseTheProfile)
{
    Machine m{};
    m.instructions_per_second = 420;
    CliPlatform p = platform_named("chip8-modern", CliPlatformSource::database);
    // A quote, a backslash, a control byte and a two-byte UTF-8 letter. The spaces after \x01 and
    // \xA9 also end those escapes, which would otherwise take in any hex digit that followed.
    p.title = "Say \"Hi\" \\ \x01 caf\xC3\xA9 (2014)";
    p.platform_id = "modernChip8";
    m.profile = p.profile;
    const std::string json = state_json(&m, {RunEnd::time, 0, 0, 0, 0}, p);
    const std::string tail = "\"profile\":\"chip8-modern\",\"quirks\":[\"memory\",\"clip\"],\"freq\":420,"
                             "\"source\":\"database\",\"title\":\"Say \\\"Hi\\\" \\\\ \\u0001 caf\xC3\xA9 (2014)\","
                             "\"platform\":\"modernChip8\"}\n";
    ASSERT_GE(json.size(), tail.size());
    EXPECT_EQ(json.substr(json.size() - tail.size()), tail);
}

// Under xo-chip F000 and the word it loads are one line, and XO-CHIP's
// words have their names; elsewhere they stay data.
TEST(TraceLine, ShowsXoChipWordsAndTheFourByteLoadOnOneLine)
{
    Machine m = sample_machine();
    m.profile = *machine_profile_named("xo-chip");
    // The highest even address: 0xFFFE + 2 is 0x10000, which wraps to 0.
    m.PC = 0xFFFE;
    m.memory[0x0000] = 0xBE;  // the word after F000 at 0xFFFE wraps to 0x0000
    m.memory[0x0001] = 0xEF;
    char line[trace_line_size];
    size_t n = trace_line(line, sizeof line, 1, 0, &m, 0xF000);
    // The first 56 characters are the step, time, address and word, 32 with their spaces, and then
    // 24 for the instruction's text.
    EXPECT_EQ(std::string(line, n).substr(0, 56), "         1          0 FFFE F000 LD I, LONG 0xBEEF       ");
    const std::pair<uint16_t, const char*> words[] = {
        {0xF201, "PLANE 2"}, {0x5122, "SAVE V1, V2"}, {0x5213, "LOAD V2, V1"},
        {0xF002, "AUDIO"},   {0xF33A, "PITCH V3"},    {0x00D7, "SCU 7"},
    };
    for (auto [word, text] : words) {
        // Set again on each pass, because the second half of the loop leaves schip-modern in
        // force.
        m.profile = *machine_profile_named("xo-chip");
        n = trace_line(line, sizeof line, 1, 0, &m, word);
        // Padding the name and cutting it at 24 checks the blanks after it as well.
        EXPECT_EQ(std::string(line, n).substr(32, 24), (std::string(text) + std::string(24, ' ')).substr(0, 24));
        m.profile = *machine_profile_named("schip-modern");
        n = trace_line(line, sizeof line, 1, 0, &m, word);
        char data[32];
        snprintf(data, sizeof data, "DW 0x%04X", word);
        EXPECT_EQ(std::string(line, n).substr(32, 9), data);
    }
}

TEST(TraceLine, HasFixedColumnsWithTheRegistersBeforeTheStep)
{
    const Machine m = sample_machine();
    char line[trace_line_size];
    const size_t n = trace_line(line, sizeof line, 7, 35, &m, 0x6005);
    // V0 is still 00 although the instruction loads 5 into it: the registers are those before the
    // step. They are in hexadecimal, so DT 60 reads 3C, while step and time are decimal.
    const std::string expected = "         7         35 0246 6005 LD V0, 0x05              "
                                 "00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF I=0ABC SP=02 DT=3C ST=05\n";
    EXPECT_EQ(std::string(line, n), expected);

    // The same columns for the widest numbers, and a word that is no instruction.
    Machine zero{};
    // Ten digits fill each of the two number columns completely, and the step number is too large
    // for 32 bits.
    const size_t wide = trace_line(line, sizeof line, 9999999999, 4000000000, &zero, 0x5121);
    EXPECT_EQ(std::string(line, 56), "9999999999 4000000000 0000 5121 DW 0x5121               ");
    // Equal lengths show that the wide numbers pushed no later column to the right.
    EXPECT_EQ(wide, n);
}

}  // namespace
