// parse_command_line called directly, with SDL_Init and SDL_SetVideoMode watched
// through link-time wrapping: which command lines open a window, and what the
// machine is built with when one does.
#include "command_line_cases.h"

#include "machine/machine.h"
#include "window/window_command_line.h"
#include "window/window_present.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {
// Raised by the wrappers below and set back to zero by the fixture's SetUp, so each test counts
// its own calls.
int sdl_init_calls = 0;
int set_video_mode_calls = 0;
}  // namespace

extern "C" {
// The linker's --wrap option fixes these names: a call to SDL_Init lands in __wrap_SDL_Init, and
// __real_SDL_Init reaches SDL itself. They need C linkage, because a mangled name would not match.
int __real_SDL_Init(Uint32 flags);
SDL_Surface* __real_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags);

// Counts, then passes the call on, so SDL really starts and the tests can look at a real surface.
int __wrap_SDL_Init(Uint32 flags)
{
    ++sdl_init_calls;
    return __real_SDL_Init(flags);
}

SDL_Surface* __wrap_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags)
{
    ++set_video_mode_calls;
    return __real_SDL_SetVideoMode(width, height, bpp, flags);
}
}

namespace {

struct Rgb {
    unsigned r, g, b;
    bool operator==(const Rgb&) const = default;
};

// A pixel value means nothing without its surface's format, so colours are compared as red, green
// and blue, whatever order the surface packs them in.
Rgb rgb_of(const SDL_Surface* s, uint32_t pixel)
{
    Uint8 r, g, b;
    SDL_GetRGB(pixel, s->format, &r, &g, &b);
    return {r, g, b};
}

std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    // "0x", six digits and the closing zero take 9 of the 16 bytes.
    char text[16];
    snprintf(text, sizeof text, "0x%02X%02X%02X", c.r, c.g, c.b);
    return os << text;
}

// Gives each test a new machine and presenter, runs parse_command_line on them with standard
// output captured, and closes SDL if a window was asked for.
class ParseCommandLine : public testing::Test {
protected:
    void SetUp() override
    {
        sdl_init_calls = 0;
        set_video_mode_calls = 0;
        machine = std::make_unique<Machine>();
        picture = WindowPresenter{};
    }
    void TearDown() override
    {
        // Each run that opened the window starts SDL again; leave it closed between tests.
        if (set_video_mode_calls > 0)
            SDL_Quit();
    }

    // Calls parse_command_line with argv[0] "renamed-interpreter" and the given
    // words; returns its result and puts what it printed into *out.
    int parse(const std::vector<std::string>& args, std::string* out, WindowSoundChoice* sound = nullptr)
    {
        // Owns the characters that argv points into. It must not grow once the pointers are taken,
        // or they would dangle.
        std::vector<std::string> words = {"renamed-interpreter"};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        // As for main, argv ends with a null pointer that argc does not count; argc comes from
        // words, not from argv.
        argv.push_back(nullptr);
        testing::internal::CaptureStdout();
        // A test that does not look at the sound settings leaves sound null.
        int result = parse_command_line(machine.get(), &picture, static_cast<int>(words.size()), argv.data(), sound);
        *out = testing::internal::GetCapturedStdout();
        return result;
    }

    std::unique_ptr<Machine> machine;
    WindowPresenter picture{};
};

class EveryCommandLine : public ParseCommandLine, public testing::WithParamInterface<CommandLineCase> {};

TEST_P(EveryCommandLine, StopsAndOpensAWindowOnlyOnceTheCommandLineIsComplete)
{
    const CommandLineCase& c = GetParam();
    std::string out;
    // 1 means stop, after --help just as after an error; 0 would mean that the machine is ready to
    // run.
    EXPECT_EQ(parse(c.args, &out), 1);
    EXPECT_EQ(out, c.out);
    // With a window expected, the load fails only after the video mode was set, and it must have
    // been set just once. Otherwise SDL must not even have been started.
    if (c.window) {
        EXPECT_EQ(set_video_mode_calls, 1);
    } else {
        EXPECT_EQ(sdl_init_calls, 0) << "SDL was started for a command line that stops";
        EXPECT_EQ(set_video_mode_calls, 0) << "a window was opened for a command line that stops";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EveryCommandLine, testing::ValuesIn(command_line_cases),
                         [](const testing::TestParamInfo<CommandLineCase>& info) { return info.param.name; });

// Complete command lines: the settings the machine is built with.
struct SettingsCase {
    const char* name;
    std::vector<std::string> args;  // "GAME" stands for the program file
    int32_t scale;
    int32_t rate;
    Rgb background;
    Rgb foreground;
    // Cases that leave out the last two colours get these; only the palette cases give their own.
    Rgb colour_2 = {0xE6, 0x9F, 0x00};  // the defaults of cell values 2 and 3
    Rgb colour_3 = {0x00, 0x72, 0xB2};
};

void PrintTo(const SettingsCase& c, std::ostream* os)
{
    *os << "vantrel";
    for (const std::string& a : c.args)
        *os << " " << a;
}

// The decimal cases check that both notations give the same colour: 1193046 is 0x123456, and 1,
// 256 and 65536 are the lowest bit of blue, green and red.
const std::vector<SettingsCase> settings_cases = {
    {"defaults", {"GAME"}, 4, 800, {0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}},
    {"hexadecimal_colours",
     {"--background=0x123456", "--foreground=0xABCDEF", "GAME"},
     4,
     800,
     {0x12, 0x34, 0x56},
     {0xAB, 0xCD, 0xEF}},
    {"decimal_colour", {"--foreground=1193046", "GAME"}, 4, 800, {0x00, 0x00, 0x00}, {0x12, 0x34, 0x56}},
    {"red_and_blue_not_swapped",
     {"--background=0xFF0000", "--foreground=0x0000FF", "GAME"},
     4,
     800,
     {0xFF, 0x00, 0x00},
     {0x00, 0x00, 0xFF}},
    {"green_only", {"--background=0x00FF00", "GAME"}, 4, 800, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0xFF}},
    {"lowest_values",
     {"--scale=1", "--freq=200", "--background=0xFFFFFF", "--foreground=0x000000", "GAME"},
     1,
     200,
     {0xFF, 0xFF, 0xFF},
     {0x00, 0x00, 0x00}},
    {"highest_values",
     {"--scale=32", "--freq=1000000000", "GAME"},
     32,
     1000000000,
     {0x00, 0x00, 0x00},
     {0xFF, 0xFF, 0xFF}},
    {"file_before_options", {"GAME", "--scale=2", "--freq=1000"}, 2, 1000, {0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}},
    {"palette",
     {"--palette=0x102030,0x405060,0x708090,0xA0B0C0", "GAME"},
     4,
     800,
     {0x10, 0x20, 0x30},
     {0x40, 0x50, 0x60},
     {0x70, 0x80, 0x90},
     {0xA0, 0xB0, 0xC0}},
    {"palette_in_decimal",
     {"--palette=1,256,65536,0", "GAME"},
     4,
     800,
     {0x00, 0x00, 0x01},
     {0x00, 0x01, 0x00},
     {0x01, 0x00, 0x00},
     {0x00, 0x00, 0x00}},
};

// Adds a real program file in a directory of its own, so that the load succeeds. SetUp does not
// call GetParam, which lets a plain TEST_F use this fixture too.
class CompleteCommandLine : public ParseCommandLine, public testing::WithParamInterface<SettingsCase> {
protected:
    void SetUp() override
    {
        ParseCommandLine::SetUp();
        // mkdtemp writes the name it chose over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/vantrel-cli-XXXXXX";
        // A failure returns from SetUp with dir still empty, which TearDown checks before it
        // removes anything.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        game = dir + "/game.ch8";
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // parse_command_line opens the file.
        std::ofstream(game, std::ios::binary).write(reinterpret_cast<const char*>(program), sizeof program);
    }
    void TearDown() override
    {
        ParseCommandLine::TearDown();
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }

    // The eight bytes all differ, so a swapped or shifted one shows, and the last is not zero, so
    // the end of the program can be told from the empty memory after it.
    static constexpr uint8_t program[] = {0x60, 0x2A, 0xA2, 0x0A, 0xD0, 0x15, 0x00, 0xFD};
    std::string dir;
    std::string game;
};

TEST_P(CompleteCommandLine, BuildsTheMachineWithTheseSettings)
{
    const SettingsCase& c = GetParam();
    // A copy, because the parameter is const and the path that replaces "GAME" is known only once
    // SetUp has made the directory.
    std::vector<std::string> args = c.args;
    for (std::string& a : args)
        if (a == "GAME")
            a = game;

    std::string out;
    // Asserted, since without a machine and a window the checks below have nothing to read.
    ASSERT_EQ(parse(args, &out), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(set_video_mode_calls, 1);

    const Machine& m = *machine;
    EXPECT_EQ(picture.scale, c.scale);
    EXPECT_EQ(m.instructions_per_second, c.rate);

    SDL_Surface* s = picture.surface;
    ASSERT_NE(s, nullptr);
    // The presenter must hold SDL's current video surface, not another one.
    EXPECT_EQ(s, SDL_GetVideoSurface());
    // The window has room for 128 by 64 cells, each scale pixels wide and high: 512 by 256 at
    // scale 4.
    EXPECT_EQ(s->w, 128 * c.scale);
    EXPECT_EQ(s->h, 64 * c.scale);
    EXPECT_EQ(rgb_of(s, picture.colours[0]), c.background);
    EXPECT_EQ(rgb_of(s, picture.colours[1]), c.foreground);
    EXPECT_EQ(rgb_of(s, picture.colours[2]), c.colour_2);
    EXPECT_EQ(rgb_of(s, picture.colours[3]), c.colour_3);

    // The window shows the background, corner to corner.
    ASSERT_EQ(SDL_LockSurface(s), 0);
    // The pixels may be read only while the surface is locked, and reading them as uint32_t relies
    // on four bytes per pixel.
    const auto* first_row = static_cast<const uint32_t*>(s->pixels);
    // Rows lie pitch bytes apart, which can be more than the width needs, so the step to the last
    // row is made in bytes before the cast.
    const auto* last_row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + (s->h - 1) * s->pitch);
    EXPECT_EQ(first_row[0], picture.colours[0]);
    EXPECT_EQ(last_row[s->w - 1], picture.colours[0]);
    SDL_UnlockSurface(s);

    // The program file sits at 0x200 and is where execution starts.
    EXPECT_EQ(m.PC, 0x200);
    for (size_t i = 0; i < sizeof program; ++i)
        EXPECT_EQ(m.memory[0x200 + i], program[i]) << "at 0x" << std::hex << 0x200 + i;
    // The byte after the program, at 0x208, is still zero: nothing beyond the file's eight bytes
    // was written there.
    EXPECT_EQ(m.memory[0x200 + sizeof program], 0);
}

// The case's name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CompleteCommandLine, testing::ValuesIn(settings_cases),
                         [](const testing::TestParamInfo<SettingsCase>& info) { return info.param.name; });

// vantrel's own machine, the only one the window runs, is silent unless
// --sound=on; the volume comes as given.
TEST_F(CompleteCommandLine, TellsTheBuzzersSettings)
{
    const struct {
        std::vector<std::string> args;
        bool on;
        uint8_t volume;
    } cases[] = {
        {{}, false, 30},
        {{"--sound=on"}, true, 30},
        {{"--sound=off"}, false, 30},
        {{"--sound=on", "--volume=0"}, true, 0},
        {{"--volume=100", "--sound=on"}, true, 100},
        {{"--volume=77"}, false, 77},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back(game);
        WindowSoundChoice sound;
        // Starts as the opposite of what is expected, with a volume that no case uses, so the
        // checks pass only if parse_command_line set both, defaults included.
        sound.on = !c.on;
        sound.volume = 55;
        std::string out;
        ASSERT_EQ(parse(args, &out, &sound), 0);
        EXPECT_EQ(out, "");
        // args is never empty here, as the file was added: args[0] is the first option, or the
        // path when there is none.
        EXPECT_EQ(sound.on, c.on) << args[0];
        EXPECT_EQ(sound.volume, c.volume) << args[0];
        // Each pass opens a window, so SDL is closed before the next one.
        SDL_Quit();
    }
}

}  // namespace

namespace {

// Program files by their length: up to 65024 bytes on the xo-chip machine,
// 3584 on every other, each refused past its limit with its own line, and
// with --palette the colours of the picture, C0 and C1 for the platform.
class ProgramFileSizes : public ParseCommandLine {
protected:
    void SetUp() override
    {
        ParseCommandLine::SetUp();
        char pattern[] = "/tmp/vantrel-cli-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        ParseCommandLine::TearDown();
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }
    // Writes a file of exactly this many bytes and returns its path. The size is in the name, so
    // different sizes do not overwrite each other within a test.
    std::string file_of(size_t size)
    {
        const std::string path = dir + "/p" + std::to_string(size) + ".ch8";
        std::string bytes(size, '\0');
        // Neighbouring bytes differ and the pattern repeats only after 256, so a byte loaded one
        // place off is noticed.
        for (size_t n = 0; n < size; ++n)
            bytes[n] = static_cast<char>(n * 13 + 5);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string dir;
};

TEST_F(ProgramFileSizes, XoChipTakesUpTo65024BytesAndTheOthers3584)
{
    std::string out;
    // 65024 is 0x10000 - 0x200: loaded at 0x200, the file's last byte, number 65023, lands on
    // 0xFFFF. Its value is 0xF8, so memory left at zero would fail the check.
    const std::string largest = file_of(65024);
    ASSERT_EQ(parse({"--profile=xo-chip", largest}, &out), 0) << out;
    EXPECT_TRUE(machine->profile.xo_chip);
    EXPECT_EQ(machine->memory[0xFFFF], static_cast<uint8_t>(65023 * 13 + 5));
    SDL_Quit();

    // Mostly one byte past the limit, 3584 being 0x1000 - 0x200. The 65025 bytes on schip-modern
    // show that the message gives the chosen machine's own limit, not the largest one.
    const struct {
        std::vector<std::string> options;
        size_t size;
        const char* reason;
    } refused[] = {
        {{"--profile=xo-chip"}, 65025, "is longer than 65024 bytes, the most that fits in memory"},
        {{}, 3585, "is longer than 3584 bytes, the most that fits in memory"},
        {{"--profile=schip-modern"}, 3585, "is longer than 3584 bytes, the most that fits in memory"},
        {{"--profile=schip-modern"}, 65025, "is longer than 3584 bytes, the most that fits in memory"},
        // auto reads as much as XO-CHIP takes; a file the database does not know
        // then runs on vantrel's machine, which holds it to 3584 bytes.
        {{"--profile=auto"}, 3585, "is longer than 3584 bytes, the most that fits in memory"},
    };
    for (const auto& c : refused) {
        // A new machine each time, so that no profile or memory is left from the pass before.
        machine = std::make_unique<Machine>();
        std::vector<std::string> args = c.options;
        const std::string path = file_of(c.size);
        args.push_back(path);
        EXPECT_EQ(parse(args, &out), 1) << path;
        // The whole output is this one line; a file that cannot be loaded does not bring the hint
        // about --help.
        EXPECT_EQ(out, "vantrel: cannot load program file '" + path + "': " + c.reason + "\n");
        // Whether a window opened before the refusal is not checked here, only cleaned up. Setting
        // the counter back afterwards keeps the next pass, and TearDown, from closing SDL for a
        // window that is already gone.
        if (set_video_mode_calls > 0)
            SDL_Quit();
        set_video_mode_calls = 0;
    }
}

}  // namespace
