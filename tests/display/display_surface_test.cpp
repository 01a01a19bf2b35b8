// Opening the window on SDL's dummy video driver, and clearing.
#include "screen.h"

#include <cstdlib>
#include <tuple>

namespace {
// A test sets this before display_init, because the surface to refuse does not exist until the
// window opens inside that call, too late for the test to arm the seam itself.
bool refuse_window_lock = false;  // makes the window's surface need a lock that is refused
}

extern "C" {
SDL_Surface* __real_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags);

// Linked with the linker's --wrap option, calls to SDL_SetVideoMode arrive here and __real_
// reaches SDL's own function.
SDL_Surface* __wrap_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags)
{
    SDL_Surface* s = __real_SDL_SetVideoMode(width, height, bpp, flags);
    if (s != nullptr && refuse_window_lock) {
        // SDL_MUSTLOCK is true for a surface with this flag, so the display has to ask for a lock,
        // which the seam then answers with -1.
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

// The casts make the channels print as numbers; a Uint8 would go out as a character.
std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    return os << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

Rgb rgb_of(const Display& d, uint32_t pixel)
{
    Rgb c{};
    SDL_GetRGB(pixel, d.surface->format, &c.r, &c.g, &c.b);
    return c;
}

// Counts over the pitch, not the width, so padding words are included. The pitch is in bytes,
// hence the division by 4 for 32-bit pixels.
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
        // SDL reads the variable when video starts, so it has to be set before display_init.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        seam::reset();
        refuse_window_lock = false;
    }
    void TearDown() override
    {
        // The flag was put on by hand, with no RLE data behind it, so it comes off while the
        // surface still exists, before SDL_Quit.
        if (SDL_Surface* s = SDL_GetVideoSurface())
            s->flags &= ~SDL_RLEACCEL;
        seam::reset();
        refuse_window_lock = false;
        SDL_Quit();
    }
};

// Colours go in as 0xRRGGBB and are expected back per channel: 0x123456 gives {0x12, 0x34, 0x56}.
struct InitCase {
    const char* name;
    int scale;
    int32_t background, foreground;
    Rgb bg, fg;
};

const std::vector<InitCase> kInitCases = {
    {"Defaults", 4, 0x000000, 0xFFFFFF, {0, 0, 0}, {0xFF, 0xFF, 0xFF}},
    {"Scale1", 1, 0x123456, 0xABCDEF, {0x12, 0x34, 0x56}, {0xAB, 0xCD, 0xEF}},
    {"Scale2", 2, 0x123456, 0xABCDEF, {0x12, 0x34, 0x56}, {0xAB, 0xCD, 0xEF}},
    {"Scale4", 4, 0x123456, 0xABCDEF, {0x12, 0x34, 0x56}, {0xAB, 0xCD, 0xEF}},
    {"PrimaryColours", 3, 0xFF0000, 0x0000FF, {0xFF, 0, 0}, {0, 0, 0xFF}},
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside DisplayWindow.
class InitTable : public DisplayWindow, public ::testing::WithParamInterface<InitCase> {};

TEST_P(InitTable, OpensTheWindowInTheBackgroundColour)
{
    const InitCase& c = GetParam();
    Display d{};
    // A stale nonzero mode, so that the check for 0 below proves display_init resets it.
    d.hires = 7;
    ASSERT_EQ(display_init(&d, c.scale, c.background, c.foreground), 0) << SDL_GetError();
    ASSERT_NE(d.surface, nullptr);
    EXPECT_EQ(d.surface, SDL_GetVideoSurface());
    EXPECT_EQ(d.surface->w, 128 * c.scale);
    EXPECT_EQ(d.surface->h, 64 * c.scale);
    EXPECT_EQ(d.surface->format->BitsPerPixel, 32);
    EXPECT_EQ(d.scale, c.scale);
    EXPECT_EQ(d.hires, 0u);
    EXPECT_EQ(rgb_of(d, d.bg_pixel), c.bg);
    EXPECT_EQ(rgb_of(d, d.fg_pixel), c.fg);
    EXPECT_EQ(words_equal_to(d.surface, d.bg_pixel), d.surface->h * (d.surface->pitch / 4))
        << "every word of every row is background";
    // Exactly one push of the full window is allowed; at scale 4 it is 512 by 256.
    EXPECT_EQ(seam::updates, (std::vector<seam::Update>{
                                 {d.surface, 0, 0, static_cast<Uint32>(128 * c.scale), static_cast<Uint32>(64 * c.scale)}}));
}

INSTANTIATE_TEST_SUITE_P(Display, InitTable, ::testing::ValuesIn(kInitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayWindow, SameColourTwiceIsAcceptedAndEveryCellReadsLit)
{
    Display d{};
    ASSERT_EQ(display_init(&d, 2, 0x336699, 0x336699), 0);
    EXPECT_EQ(d.fg_pixel, d.bg_pixel);
    EXPECT_EQ(rgb_of(d, d.fg_pixel), (Rgb{0x33, 0x66, 0x99}));
    const uint8_t sprite[] = {0xFF, 0x81};
    // Nothing has been drawn yet, but with equal colours the first draw already reports a
    // collision.
    EXPECT_EQ(display_draw_sprite(&d, 0, 0, sprite, 2), 1);
    EXPECT_EQ(words_equal_to(d.surface, d.bg_pixel), d.surface->h * (d.surface->pitch / 4));
}

TEST_F(DisplayWindow, RefusedLockStillOpensTheWindowButLeavesItUnpainted)
{
    refuse_window_lock = true;
    Display d{};
    ASSERT_EQ(display_init(&d, 2, 0x123456, 0xABCDEF), 0);
    // One lock attempt and nothing after it: a refused lock must be followed by neither an unlock
    // nor a push.
    EXPECT_EQ(seam::calls, "L");
    EXPECT_TRUE(seam::updates.empty());
    // This needs a background other than black, or a zeroed surface would count as painted.
    EXPECT_EQ(words_equal_to(d.surface, d.bg_pixel), 0);

    // The surface keeps its flag and stays routed through the seam, so display_clear asks for the
    // lock again and now gets it.
    seam::lock_result = 0;  // once the lock is granted the clear goes through
    EXPECT_EQ(display_clear(&d), 0);
    EXPECT_EQ(words_equal_to(d.surface, d.bg_pixel), d.surface->h * (d.surface->pitch / 4));
}

class ClearEachScale : public ::testing::TestWithParam<std::tuple<int, uint32_t>> {};

TEST_P(ClearEachScale, FillsPaddingWordsTooAndKeepsTheMode)
{
    const auto& [scale, hires] = GetParam();
    TestScreen t(scale, hires, 5);
    t.fill(t.d.fg_pixel);
    t.at(3, 3) = 0x00ABCDEF;
    EXPECT_EQ(display_clear(&t.d), 0);
    EXPECT_EQ(t.d.hires, hires);
    // The count includes the 5 padding words of each row, which fill() set to kPadding: a row of
    // 256 visible words must yield 261. The pushed rectangle below still has the visible width.
    EXPECT_EQ(words_equal_to(t.surface, t.d.bg_pixel), t.h() * static_cast<int>(t.stride()));
    EXPECT_EQ(seam::updates, (std::vector<seam::Update>{
                                 {t.surface, 0, 0, static_cast<Uint32>(t.w()), static_cast<Uint32>(t.h())}}));
}

TEST_P(ClearEachScale, RefusedLockLeavesThePicture)
{
    const auto& [scale, hires] = GetParam();
    TestScreen t(scale, hires, 5);
    t.fill(t.d.fg_pixel);
    // Taken before the clear and with padding included, so even a partial write would show.
    const auto before = t.snapshot();
    t.require_lock(false, -1);
    EXPECT_EQ(display_clear(&t.d), -1);
    EXPECT_TRUE(t.snapshot() == before);
    EXPECT_TRUE(seam::updates.empty());
}

// Three scales times two modes run each test six times, with names such as Scale2_High.
INSTANTIATE_TEST_SUITE_P(Display, ClearEachScale,
                         ::testing::Combine(::testing::Values(1, 2, 4), ::testing::Values(0u, 1u)),
                         [](const auto& info) {
                             return "Scale" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "_High" : "_Low");
                         });

}  // namespace
