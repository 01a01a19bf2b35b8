// Opening the window on SDL's dummy video driver.
#include "screen.h"

#include "window/window_surface.h"

#include <cstdlib>
#include <tuple>

namespace {
bool refuse_window_lock = false;  // makes the window's surface need a lock that is refused
}

extern "C" {
SDL_Surface* __real_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags);

// The window's surface does not exist until this call returns, so a test cannot prepare it
// beforehand. Changing it here lets even the first lock inside window_open be refused.
SDL_Surface* __wrap_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags)
{
    SDL_Surface* s = __real_SDL_SetVideoMode(width, height, bpp, flags);
    if (s != nullptr && refuse_window_lock) {
        s->flags |= SDL_RLEACCEL;
        seam::fake_lock_surface = s;
        seam::lock_result = -1;
    }
    return s;
}
}

namespace {

struct Rgb {
    Uint8 r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    // Without the casts the Uint8 values would be printed as characters.
    return os << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

// Goes back through the surface's own format, so the expected colours do not depend on how the
// video mode orders its channels.
Rgb rgb_of(const WindowPresenter& p, uint32_t pixel)
{
    Rgb c{};
    SDL_GetRGB(pixel, p.surface->format, &c.r, &c.g, &c.b);
    return c;
}

// Counts over the full pitch, so padding words are included and the result can exceed w * h. The
// surface must have 32-bit pixels.
int words_equal_to(SDL_Surface* s, uint32_t v)
{
    int count = 0;
    for (int y = 0; y < s->h; ++y) {
        const uint32_t* row = static_cast<const uint32_t*>(s->pixels) + y * (s->pitch / 4);
        for (int x = 0; x < s->pitch / 4; ++x)
            count += row[x] == v;
    }
    return count;
}

class DisplayWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Replaces a driver already set in the environment; it has to be in place before SDL's
        // video starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        seam::reset();
        refuse_window_lock = false;
    }
    void TearDown() override
    {
        // The flag was only set by the wrapper, so it is taken off before SDL_Quit frees the
        // surface. There is no surface if the test never got a window open.
        if (SDL_Surface* s = SDL_GetVideoSurface())
            s->flags &= ~SDL_RLEACCEL;
        seam::reset();
        refuse_window_lock = false;
        SDL_Quit();
    }
};

// Each colour is given twice: as the 0xRRGGBB number passed in and as the channels expected back,
// so 0x123456 pairs with {0x12, 0x34, 0x56}.
struct InitCase {
    const char* name;
    int scale;
    int32_t background, foreground;
    Rgb bg, fg;
};

// Pure red on pure blue would show swapped channels at once.
const std::vector<InitCase> kInitCases = {
    {"Defaults", 4, 0x000000, 0xFFFFFF, {0, 0, 0}, {0xFF, 0xFF, 0xFF}},
    {"Scale1", 1, 0x123456, 0xABCDEF, {0x12, 0x34, 0x56}, {0xAB, 0xCD, 0xEF}},
    {"Scale2", 2, 0x123456, 0xABCDEF, {0x12, 0x34, 0x56}, {0xAB, 0xCD, 0xEF}},
    {"Scale4", 4, 0x123456, 0xABCDEF, {0x12, 0x34, 0x56}, {0xAB, 0xCD, 0xEF}},
    {"PrimaryColours", 3, 0xFF0000, 0x0000FF, {0xFF, 0, 0}, {0, 0, 0xFF}},
};

class InitTable : public DisplayWindow, public ::testing::WithParamInterface<InitCase> {};

TEST_P(InitTable, OpensTheWindowInTheBackgroundColour)
{
    const InitCase& c = GetParam();
    WindowPresenter p{};
    ASSERT_EQ(window_open(&p, c.scale, display_palette(c.background, c.foreground)), 0) << SDL_GetError();
    ASSERT_NE(p.surface, nullptr);
    EXPECT_EQ(p.surface, SDL_GetVideoSurface());
    EXPECT_EQ(p.surface->w, 128 * c.scale);
    EXPECT_EQ(p.surface->h, 64 * c.scale);
    EXPECT_EQ(p.surface->format->BitsPerPixel, 32);
    EXPECT_EQ(p.scale, c.scale);
    EXPECT_EQ(rgb_of(p, p.colours[0]), c.bg);
    EXPECT_EQ(rgb_of(p, p.colours[1]), c.fg);
    EXPECT_EQ(words_equal_to(p.surface, p.colours[0]), p.surface->h * (p.surface->pitch / 4))
        << "every word of every row is background";
    // Comparing the whole list also proves that opening pushes just once; at scale 4 the rectangle
    // is 512 by 256.
    EXPECT_EQ(seam::updates, (std::vector<seam::Update>{{p.surface, 0, 0, static_cast<Uint32>(128 * c.scale),
                                                         static_cast<Uint32>(64 * c.scale)}}));
}

INSTANTIATE_TEST_SUITE_P(Window, InitTable, ::testing::ValuesIn(kInitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayWindow, SameColourTwiceIsAccepted)
{
    WindowPresenter p{};
    ASSERT_EQ(window_open(&p, 2, display_palette(0x336699, 0x336699)), 0);
    EXPECT_EQ(p.colours[1], p.colours[0]);
    EXPECT_EQ(rgb_of(p, p.colours[1]), (Rgb{0x33, 0x66, 0x99}));
}

// The window opens all the same; its first picture waits for a lock that SDL
// grants, and then shows the machine's screen whole.
TEST_F(DisplayWindow, RefusedLockStillOpensTheWindowAndPaintsItAtTheNextPresent)
{
    // Must be set before window_open, because the wrapper looks at it only while the video mode is
    // being set.
    refuse_window_lock = true;
    WindowPresenter p{};
    ASSERT_EQ(window_open(&p, 2, display_palette(0x123456, 0xABCDEF)), 0);
    EXPECT_EQ(seam::calls, "L");
    EXPECT_TRUE(seam::updates.empty());
    // The background is not black, so a surface merely cleared to zero would not pass for a
    // painted one.
    EXPECT_EQ(words_equal_to(p.surface, p.colours[0]), 0);

    seam::lock_result = 0;  // once the lock is granted the whole picture goes out
    Display d{};
    display_reset(&d);
    const uint8_t dot = 0x80;
    display_draw_sprite(&d, 0, 0, &dot, 1);
    EXPECT_EQ(window_present(&p, d, d.change), 0);
    // The byte 0x80 lights a single pixel. In the low mode that is 2x2 grid cells, and scale 2
    // makes it 4x4 surface pixels, 16 words.
    EXPECT_EQ(words_equal_to(p.surface, p.colours[1]), 4 * 4);
    const int visible = p.surface->h * p.surface->w;
    // A lower bound, since padding words may hold the background too: 256 * 128 - 16 = 32752
    // visible pixels at least.
    EXPECT_GE(words_equal_to(p.surface, p.colours[0]), visible - 4 * 4);
    // Only the dot was drawn, yet the push covers the whole window, because the first picture was
    // still owed.
    EXPECT_EQ(seam::updates.front(), (seam::Update{p.surface, 0, 0, 256, 128}));
}

// The first picture leaves no stale word behind, padding words included.
TEST(WindowAttach, FillsEveryWordPaddingIncluded)
{
    for (int scale : {1, 2, 4}) {
        // Five extra words a row: at scale 1 that is 133 * 64 = 8512 words. They start with a
        // value that is neither colour, so any word left unpainted lowers the count.
        std::vector<uint32_t> words(static_cast<std::size_t>(128 * scale + 5) * 64 * scale, 0xDEADBEEF);
        SDL_Surface* s = SDL_CreateRGBSurfaceFrom(words.data(), 128 * scale, 64 * scale, 32, 4 * (128 * scale + 5),
                                                  0x00FF0000, 0x0000FF00, 0x000000FF, 0);
        ASSERT_NE(s, nullptr);
        // This test has no fixture, so it clears the record itself before attaching.
        seam::reset();
        WindowPresenter p{};
        EXPECT_EQ(window_present_attach(&p, s, scale, display_palette(0x123456, 0xABCDEF)), 0);
        EXPECT_EQ(words_equal_to(s, p.colours[0]), static_cast<int>(words.size()));
        // The padding is painted but not pushed: the rectangle is only as wide as the visible row.
        EXPECT_EQ(seam::updates, (std::vector<seam::Update>{
                                     {s, 0, 0, static_cast<Uint32>(128 * scale), static_cast<Uint32>(64 * scale)}}));
        // Frees SDL's surface only; the pixels belong to the vector, which outlives it.
        SDL_FreeSurface(s);
    }
}

}  // namespace
