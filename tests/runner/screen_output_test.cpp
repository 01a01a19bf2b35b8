// The final screen as text and as a PNG, and the --expect comparison.
#include "runner/screen_png.h"
#include "runner/screen_text.h"

#include "offscreen.h"
#include "scratch_dir.h"

#include <png.h>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Draws small sprites on an offscreen display and checks what the runner makes of the result: the
// screen as text, the screen as a PNG, and the count of cells that differ from a PNG on disk.
// Expected text comes from text_with, which works on the 128x64 cell grid whatever the scale. PNG
// files are read back with read_png, straight through libpng, so the writer is checked by other
// code than its own. The comparison tests first write a picture, then change the display or the
// file before comparing.
const uint8_t dot[] = {0x80};
// A sprite row starts at its high bit: 0x80 lights the leftmost of eight pixels, 0xF0 the leftmost
// four.
const uint8_t bar[] = {0xF0};

// The 64 lines of a screen with these cells of the 128x64 grid lit.
std::string text_with(const std::vector<std::pair<int, int>>& lit)
{
    std::string text;
    for (int row = 0; row < 64; ++row) {
        std::string line(128, '.');
        // Pairs are (column, row). A row outside 0 to 63 matches no line and is silently dropped;
        // a column must stay below 128, as the write into the line is unchecked.
        for (auto [c, r] : lit)
            if (r == row)
                line[static_cast<size_t>(c)] = '#';
        text += line + "\n";
    }
    return text;
}

TEST(ScreenText, ShowsALowResolutionPixelAsTwoByTwoCells)
{
    // The same text is expected at both scales, since it shows cells and not window pixels.
    for (int scale : {1, 3}) {
        Offscreen s(scale);
        display_draw_sprite(&s.d, 1, 0, dot, 1);
        // The last low-resolution pixel: 63 * 2 = 126 and 31 * 2 = 62, so it fills the bottom
        // right corner of the grid.
        display_draw_sprite(&s.d, 63, 31, dot, 1);
        EXPECT_EQ(screen_text(&s.d),
                  text_with({{2, 0}, {3, 0}, {2, 1}, {3, 1}, {126, 62}, {127, 62}, {126, 63}, {127, 63}}))
            << "scale " << scale;
    }
}

TEST(ScreenText, ShowsHighResolutionPixelsOneCellEach)
{
    Offscreen s(2);
    // From here sprite coordinates name single cells, not blocks of two by two.
    s.d.hires = 1;
    display_draw_sprite(&s.d, 0, 0, dot, 1);
    display_draw_sprite(&s.d, 126, 63, bar, 1);  // wraps: 126, 127, 0, 1 of the last row
    EXPECT_EQ(screen_text(&s.d), text_with({{0, 0}, {126, 63}, {127, 63}, {0, 63}, {1, 63}}));
}

// A 64x32-mode picture scrolled by half a pixel shows cell by cell, as the
// grid holds it.
TEST(ScreenText, ShowsHalfPixelScrollsCellByCell)
{
    Offscreen s(4);
    display_draw_sprite(&s.d, 2, 1, dot, 1);  // cells (4..5, 2..3)
    // Moves the block from rows 2..3 to rows 3..4. It now starts on an odd row, which no
    // low-resolution pixel does, so text made from 64x32 pixels could not show it.
    display_scroll_down(&s.d, 1);
    EXPECT_EQ(screen_text(&s.d), text_with({{4, 3}, {5, 3}, {4, 4}, {5, 4}}));
}

// Each cell by its value: '#' plane 1, '+' plane 2 alone, '@' both.
TEST(ScreenText, ShowsThePlanesOfACellByItsValue)
{
    Offscreen s(1);
    s.d.hires = 1;
    const uint8_t two_planes[] = {0xC0, 0x60};  // plane 1: ##......, plane 2: .##.....
    // With both planes selected a sprite of height 1 takes two bytes, the first for plane 1 and
    // the second for plane 2.
    s.d.planes = display_all_planes;
    display_draw_sprite(&s.d, 4, 2, two_planes, 1);
    std::string want = text_with({});
    // A line is 128 cells and a newline, 129 characters, so row 2, column 4 is at 2 * 129 + 4 =
    // 262. Cell 5 is lit by both bytes and becomes '@'.
    want[2 * 129 + 4] = '#';
    want[2 * 129 + 5] = '@';
    want[2 * 129 + 6] = '+';
    EXPECT_EQ(screen_text(&s.d), want);
}

// Pixels as three bytes each, row after row from the top without padding. A width of 0 marks a
// picture that could not be read.
struct Png {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int x, int y) const
    {
        // Pixel (12, 4) of a picture 256 wide starts at (4 * 256 + 12) * 3 = 3108. Nothing checks
        // the range, so callers assert the width first.
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2];
    }
};

Png read_png(const std::string& path)
{
    Png p;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return p;
    // Set between the two libpng calls: it asks for conversion to 8-bit RGB, and PNG_IMAGE_SIZE on
    // the next line depends on it.
    image.format = PNG_FORMAT_RGB;
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) {
        // The size is filled in only once the pixels have been decoded, so a file with a good
        // header and broken data still gives width 0.
        p.width = static_cast<int>(image.width);
        p.height = static_cast<int>(image.height);
    }
    return p;
}

bool write_png(const std::string& path, const Png& p)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(p.width);
    image.height = static_cast<png_uint_32>(p.height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, p.rgb.data(), 0, nullptr) != 0;
}

TEST(ScreenPng, IsThePictureOfTheWindowInItsColours)
{
    ScratchDir dir;
    Offscreen s(2, 0x102030, 0xF0E0D0);
    display_draw_sprite(&s.d, 3, 1, dot, 1);  // low resolution: a 4x4 block at (12, 4)
    const std::string path = dir.path() + "/shot.png";
    std::string error;
    ASSERT_TRUE(screen_png_write(&s.d, s.look, path, &error)) << error;

    const Png p = read_png(path);
    ASSERT_EQ(p.width, 256);
    ASSERT_EQ(p.height, 128);
    int lit = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // Low-resolution pixel (3, 1) is cells 6..7 by 2..3, and at scale 2 that is x 12..15
            // and y 4..7.
            const bool inside = x >= 12 && x < 16 && y >= 4 && y < 8;
            EXPECT_EQ(p.at(x, y), inside ? 0xF0E0D0u : 0x102030u) << x << "," << y;
            lit += inside;
        }
    EXPECT_EQ(lit, 16);
}

// The four cell values in the palette's colours, and the default colours of
// the planes when only the background and foreground were given.
TEST(ScreenPng, ShowsEachCellValueInItsPaletteColour)
{
    ScratchDir dir;
    const uint8_t two_planes[] = {0xC0, 0x60};  // values 1, 3, 2 in cells 4, 5, 6
    // A palette is indexed by cell value: 0 unlit, 1 plane 1, 2 plane 2, 3 both.
    const DisplayPalette palettes[] = {{0x010203, 0x405060, 0x708090, 0xA0B0C0}, display_palette(0x000000, 0xFFFFFF)};
    for (const DisplayPalette& palette : palettes) {
        Offscreen s(2);
        s.look.palette = palette;
        s.d.hires = 1;
        s.d.planes = display_all_planes;
        display_draw_sprite(&s.d, 4, 0, two_planes, 1);
        const std::string path = dir.path() + "/planes.png";
        std::string error;
        ASSERT_TRUE(screen_png_write(&s.d, s.look, path, &error)) << error;
        const Png p = read_png(path);
        ASSERT_EQ(p.width, 256);
        // Expected colours of cells 3 to 7, with an unlit neighbour on either side. Value 3 comes
        // before 2 because the planes overlap in the middle cell.
        const uint32_t want[] = {uint32_t(palette[0]), uint32_t(palette[1]), uint32_t(palette[3]), uint32_t(palette[2]),
                                 uint32_t(palette[0])};
        for (int cell = 3; cell <= 7; ++cell)
            for (int y = 0; y < 2; ++y)
                for (int x = 2 * cell; x < 2 * cell + 2; ++x)
                    EXPECT_EQ(p.at(x, y), want[cell - 3]) << "cell " << cell << " pixel " << x << "," << y;
    }
    EXPECT_EQ(display_palette(0, 0xFFFFFF)[2], 0xE69F00);
    EXPECT_EQ(display_palette(0, 0xFFFFFF)[3], 0x0072B2);
}

TEST(ScreenPng, CountsTheCellsThatDiffer)
{
    ScratchDir dir;
    Offscreen s(3);
    display_draw_sprite(&s.d, 10, 10, bar, 1);
    const std::string path = dir.path() + "/expected.png";
    std::string error;
    ASSERT_TRUE(screen_png_write(&s.d, s.look, path, &error)) << error;

    // No count can be -1, so the 0 expected below proves that the comparison stored its result.
    int differing = -1;
    ASSERT_TRUE(screen_png_compare(&s.d, s.look, path, &differing, &error)) << error;
    EXPECT_EQ(differing, 0);

    // One more low-resolution pixel is four cells of the 128x64 grid...
    display_draw_sprite(&s.d, 0, 0, dot, 1);
    ASSERT_TRUE(screen_png_compare(&s.d, s.look, path, &differing, &error)) << error;
    EXPECT_EQ(differing, 4);
    // ...and a high-resolution one a single cell.
    s.d.hires = 1;
    // The bar covers cells 20..27 of rows 20 and 21, so this draw turns cell (20, 20) off. An
    // unlit cell that should be lit counts like the reverse: 4 + 1 = 5.
    display_draw_sprite(&s.d, 20, 20, dot, 1);
    ASSERT_TRUE(screen_png_compare(&s.d, s.look, path, &differing, &error)) << error;
    EXPECT_EQ(differing, 5);
    // Turning one of the four back off makes that cell match again.
    display_draw_sprite(&s.d, 0, 0, dot, 1);
    ASSERT_TRUE(screen_png_compare(&s.d, s.look, path, &differing, &error)) << error;
    // Three cells of the top left block and the one at (20, 20).
    EXPECT_EQ(differing, 4);
}

TEST(ScreenPng, CountsACellThatDiffersInOnePixelOnly)
{
    ScratchDir dir;
    Offscreen s(2);
    const std::string path = dir.path() + "/expected.png";
    std::string error;
    ASSERT_TRUE(screen_png_write(&s.d, s.look, path, &error)) << error;
    Png p = read_png(path);
    ASSERT_EQ(p.width, 256);
    // Byte (256 + 1) * 3 = 771 is the pixel's red. The cell's other three pixels still match, so a
    // comparison that sampled just the top left pixel of each cell would find no difference.
    p.rgb[(static_cast<size_t>(1) * 256 + 1) * 3] = 0xFF;  // pixel (1, 1) of cell (0, 0)
    ASSERT_TRUE(write_png(path, p));
    int differing = -1;
    ASSERT_TRUE(screen_png_compare(&s.d, s.look, path, &differing, &error)) << error;
    EXPECT_EQ(differing, 1);
}

TEST(ScreenPng, RefusesAPictureOfAnotherSizeOrNoPicture)
{
    ScratchDir dir;
    Offscreen small(1);
    const std::string path = dir.path() + "/small.png";
    std::string error;
    ASSERT_TRUE(screen_png_write(&small.d, small.look, path, &error)) << error;

    Offscreen s(4);
    int differing = -1;
    EXPECT_FALSE(screen_png_compare(&s.d, s.look, path, &differing, &error));
    EXPECT_EQ(error, "expected screen '" + path + "' is 128x64, the screen is 512x256 (--scale=4)");

    const std::string text = dir.path() + "/not.png";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the comparison opens it.
    std::ofstream(text) << "not a picture\n";
    EXPECT_FALSE(screen_png_compare(&s.d, s.look, text, &differing, &error));
    // rfind with position 0 tests for a prefix; the reason after the colon is left open.
    EXPECT_EQ(error.rfind("cannot read expected screen '" + text + "': ", 0), 0u) << error;

    EXPECT_FALSE(screen_png_compare(&s.d, s.look, dir.path() + "/none.png", &differing, &error));
    EXPECT_EQ(error.rfind("cannot read expected screen '" + dir.path() + "/none.png': ", 0), 0u) << error;
}

TEST(ScreenPng, SaysWhenThePictureCannotBeWritten)
{
    Offscreen s(1);
    std::string error;
    // The directory is expected not to exist, so the file cannot be created.
    EXPECT_FALSE(screen_png_write(&s.d, s.look, "/nonexistent-vantrel-dir/shot.png", &error));
    EXPECT_EQ(error.rfind("cannot write screenshot '/nonexistent-vantrel-dir/shot.png': ", 0), 0u) << error;
}

}  // namespace
