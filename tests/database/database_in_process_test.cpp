// parse_command_line on the tests' database, in-process: the machine, the
// rate and the window's colours that --profile=auto builds from an entry,
// with the command line's own settings winning; nothing of it without auto;
// the hint written out before the window opens; and no window for a refusal.
#include "database_programs.h"

#include "machine/machine.h"
#include "window/window_command_line.h"
#include "window/window_present.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>

namespace {
// Written by the wrapper below and read by the tests; SetUp resets both variables, so the values
// cover one parse at a time.
int set_video_mode_calls = 0;
off_t output_before_the_window = -1;  // bytes on standard output when the window opened
}  // namespace

extern "C" {
// With the linker's --wrap option for SDL_SetVideoMode, calls to that function land in the __wrap_
// version, and this __real_ name reaches SDL's own. Both need C linkage for the symbol names to
// match.
SDL_Surface* __real_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags);

SDL_Surface* __wrap_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags)
{
    ++set_video_mode_calls;
    // The offset of descriptor 1 is a byte count only because parse() has gtest capture standard
    // output into a temporary file. Text still held in stdio's buffer is not counted, so a message
    // must be flushed before the window opens to show up here.
    output_before_the_window = lseek(STDOUT_FILENO, 0, SEEK_CUR);
    return __real_SDL_SetVideoMode(width, height, bpp, flags);
}
}

namespace {

// A pixel's bits depend on the surface's format, so SDL takes it apart before it is compared: red
// 0x10, green 0x20 and blue 0x30 give 0x102030.
uint32_t rgb_of(const SDL_Surface* s, uint32_t pixel)
{
    Uint8 r, g, b;
    SDL_GetRGB(pixel, s->format, &r, &g, &b);
    return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

// Works on a copy, so the named profile itself stays unchanged. The name must be a known one,
// because the lookup's result is dereferenced unchecked.
MachineProfile with(const char* name, std::vector<std::pair<MachineQuirk, bool>> quirks = {})
{
    MachineProfile p = *machine_profile_named(name);
    for (auto [q, on] : quirks)
        machine_profile_set_quirk(&p, q, on);
    return p;
}

class AutoCommandLine : public testing::Test {
protected:
    void SetUp() override
    {
        set_video_mode_calls = 0;
        output_before_the_window = -1;
        machine = std::make_unique<Machine>();
    }
    void TearDown() override
    {
        // The count rises before SDL is called, so SDL is also shut down after an attempt to open
        // the window that failed. A second call for the same case does no harm.
        if (set_video_mode_calls > 0)
            SDL_Quit();
    }

    // parse_command_line on these words ("@name": a program of the tests'
    // database); returns its result, what it printed into *out.
    int parse(std::vector<std::string> args, std::string* out, WindowSoundChoice* sound = nullptr)
    {
        std::vector<std::string> words = {"vantrel"};
        for (std::string& a : args)
            words.push_back(a[0] == '@' ? database_program(a.substr(1)) : a);
        // The pointers lead into the strings of words, which must therefore be complete before the
        // first one is taken: a later push_back could move them.
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        // The closing null pointer follows the convention for main's argv and is not part of the
        // count, which comes from words.
        argv.push_back(nullptr);
        testing::internal::CaptureStdout();
        const int result =
            parse_command_line(machine.get(), &picture, static_cast<int>(words.size()), argv.data(), sound);
        *out = testing::internal::GetCapturedStdout();
        return result;
    }

    std::unique_ptr<Machine> machine;
    WindowPresenter picture{};
};

// The colours are 0xRRGGBB, the form rgb_of returns, and profile is the complete expected machine,
// quirks included.
struct BuiltCase {
    const char* name;
    std::vector<std::string> args;
    MachineProfile profile;
    int32_t rate;
    uint32_t background;
    uint32_t foreground;
};

TEST_F(AutoCommandLine, BuildsTheMachineAndTheWindowOfTheEntry)
{
    using Q = MachineQuirk;
    // clang-format off
    const BuiltCase cases[] = {
        {"entry", {"--profile=auto", "@known_modern"}, with("chip8-modern"), 600, 0x102030, 0xC0D0E0},
        {"the command line's rate and colour win",
         {"--profile=auto", "--freq=2000", "--foreground=0xFFFF00", "@known_modern"}, with("chip8-modern"), 2000,
         0x102030, 0xFFFF00},
        {"the entry's quirks, then the command line's",
         {"--profile=auto", "--quirks=+vf-reset,+memory-by-x", "@known_quirky"},
         with("schip-legacy", {{Q::shift, false}, {Q::memory, true}, {Q::vf_reset, true}, {Q::memory_by_x, true}}),
         1200, 0x000000, 0xFFFFFF},
        {"the first of several platforms", {"--profile=auto", "@known_several"}, with("chip48"), 1800, 0x000000,
         0xFFFFFF},
        {"not in the database", {"--profile=auto", "--background=0x333333", "@not_known"}, with("vantrel"), 800,
         0x333333, 0xFFFFFF},
        {"named", {"--profile=schip-1.0", "--quirks=-display-wait", "@known_modern"},
         with("schip-1.0", {{Q::display_wait, false}}), 800, 0x000000, 0xFFFFFF},
    };
    // clang-format on
    for (const BuiltCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new machine and a zero count, so the fixture's steps are run by hand
        // within the loop. If an ASSERT leaves early, gtest's own TearDown still cleans up.
        SetUp();
        std::string out;
        ASSERT_EQ(parse(c.args, &out), 0);
        EXPECT_EQ(out, "");
        EXPECT_EQ(set_video_mode_calls, 1);
        EXPECT_TRUE(machine->profile == c.profile);
        EXPECT_EQ(machine->instructions_per_second, c.rate);
        ASSERT_NE(picture.surface, nullptr);
        EXPECT_EQ(rgb_of(picture.surface, picture.colours[0]), c.background);
        EXPECT_EQ(rgb_of(picture.surface, picture.colours[1]), c.foreground);
        EXPECT_EQ(machine->memory[0x200], 0x60) << "the program is loaded";
        TearDown();
    }
}

TEST_F(AutoCommandLine, WithoutAutoAKnownProgramGetsTheHintBeforeTheWindowAndVantrelsMachine)
{
    std::string out;
    ASSERT_EQ(parse({"@known_vip"}, &out), 0);
    EXPECT_EQ(out, "vantrel: Known VIP (1978) was written for CHIP-8; --profile=auto plays it as written\n");
    // Equality works both ways: a smaller offset would mean that some of the hint came out only
    // after the window opened, and -1 that no window was asked for.
    EXPECT_EQ(output_before_the_window, static_cast<off_t>(out.size()));
    EXPECT_TRUE(machine->profile == machine_profile_vantrel);
    EXPECT_EQ(machine->instructions_per_second, 800);
    EXPECT_EQ(rgb_of(picture.surface, picture.colours[0]), 0x000000u);
    EXPECT_EQ(rgb_of(picture.surface, picture.colours[1]), 0xFFFFFFu);
}

// The buzzer sounds by default on every machine but vantrel's own: the one
// in force, whether named or found in the database.
TEST_F(AutoCommandLine, TheBuzzersDefaultFollowsTheMachineInForce)
{
    struct Case {
        std::vector<std::string> args;
        bool on;
    };
    // A file that auto does not find falls back to vantrel's own machine and so stays silent,
    // while --sound=off beats the default of the profile found.
    const Case cases[] = {
        {{"@known_modern"}, false},
        {{"--profile=chip48", "@not_known"}, true},
        {{"--profile=auto", "@known_modern"}, true},
        {{"--profile=auto", "@not_known"}, false},
        {{"--profile=auto", "--sound=off", "@known_modern"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        SetUp();
        std::string out;
        WindowSoundChoice sound;
        ASSERT_EQ(parse(c.args, &out, &sound), 0);
        EXPECT_EQ(sound.on, c.on);
        TearDown();
    }
}

TEST_F(AutoCommandLine, APlatformNoProfileRunsOpensNoWindow)
{
    std::string out;
    EXPECT_EQ(parse({"--profile=auto", "@exit_chip8x"}, &out), 1);
    EXPECT_EQ(out, "vantrel: Known X (1979) was written for CHIP-8X; vantrel cannot run CHIP-8X programs\n");
    // The wrapper counts attempts, so zero shows that the refusal came before SDL was even asked
    // for a window.
    EXPECT_EQ(set_video_mode_calls, 0);
}

}  // namespace
