/*
 * Turns the raw bytes of an xwd dump into a picture of 0xRRGGBB values, reduces that picture to a
 * grid of characters, and compares the grid with expected patches. The header is checked before a
 * pixel is touched, since the offsets and the row length come from it. The grid is then read with
 * plain colour comparisons, so the foreground and background passed in must be exact values in the
 * same 0xRRGGBB form. Failures come back as text for a test to print, and nothing is kept between
 * calls.
 */
#include "xwd_image.h"

#include <bit>
#include <cstdio>

namespace e2e {

namespace {

// Header fields by index: each a big-endian 32-bit word.
enum Field {
    // Each value is a word index, so the byte offset is four times it: pixmap_width at 4 starts at
    // byte 16. The gaps are header words that the parser does not read.
    header_size = 0,
    file_version = 1,
    pixmap_format = 2,
    pixmap_width = 4,
    pixmap_height = 5,
    byte_order = 7,
    bits_per_pixel = 11,
    bytes_per_line = 12,
    visual_class = 13,
    red_mask = 14,
    green_mask = 15,
    blue_mask = 16,
    ncolors = 19,
    // Not a field but the count of words, which makes the shortest acceptable header 25 * 4 = 100
    // bytes.
    field_count = 25,
};

constexpr uint32_t xwd_version = 7;
constexpr uint32_t z_pixmap = 2;
constexpr uint32_t true_color = 4;
constexpr uint32_t direct_color = 5;
constexpr size_t colour_entry_size = 12;

uint32_t big_endian(std::string_view data, size_t at)
{
    // The step through uint8_t stops sign extension: where char is signed, a byte 0x80 would
    // otherwise widen to 0xFFFFFF80 and overwrite the higher bytes. The caller must ensure that at
    // + 3 is inside the data.
    auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(data[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// The 8-bit value of one colour channel under its mask.
uint32_t channel(uint32_t pixel, uint32_t mask)
{
    // An empty mask has no lowest bit: countr_zero would give 32, a shift too wide for the type,
    // and the scaling below would divide by zero.
    if (mask == 0)
        return 0;
    uint32_t value = (pixel & mask) >> std::countr_zero(mask);
    int width = std::popcount(mask);
    // Wide channels lose their low bits, narrow ones are stretched so that full stays full. With
    // mask 0x07E0 and pixel 0x0400 the value is 32 of 63, giving 32 * 255 / 63 = 129; a 10-bit
    // 1023 gives 1023 >> 2 = 255.
    return width >= 8 ? value >> (width - 8) : value * 255 / ((1u << width) - 1);
}

bool fail(std::string* error, const std::string& why)
{
    *error = why;
    return false;
}

}  // namespace

std::optional<Picture> xwd_parse(std::string_view data, std::string* error)
{
    // Comes before the first field() call, which reads the data without a bounds check of its own.
    if (data.size() < field_count * 4) {
        fail(error, "xwd output of " + std::to_string(data.size()) + " bytes is shorter than its header");
        return std::nullopt;
    }
    auto field = [&](Field f) { return big_endian(data, static_cast<size_t>(f) * 4); };
    if (field(file_version) != xwd_version || field(pixmap_format) != z_pixmap) {
        fail(error, "not an XWD version 7 ZPixmap");
        return std::nullopt;
    }
    uint32_t bpp = field(bits_per_pixel);
    uint32_t visual = field(visual_class);
    if ((bpp != 24 && bpp != 32) || (visual != true_color && visual != direct_color)) {
        fail(error, "unsupported XWD pixels: " + std::to_string(bpp) + " bits, visual class " + std::to_string(visual));
        return std::nullopt;
    }
    Picture picture;
    picture.width = static_cast<int>(field(pixmap_width));
    picture.height = static_cast<int>(field(pixmap_height));
    size_t line = field(bytes_per_line);
    // An XWD header size includes the window name, so only the colour map remains to be skipped. A
    // header of 107 bytes with 256 colours puts the first pixel at 107 + 3072 = 3179.
    size_t start = field(header_size) + static_cast<size_t>(field(ncolors)) * colour_entry_size;
    size_t bytes = bpp / 8;
    // Rows may be padded, so a longer line is accepted: 3 pixels of 24 bits need 9 bytes but may
    // take 12.
    if (line < picture.width * bytes || data.size() < start + line * picture.height) {
        fail(error, "XWD pixel data is cut short");
        return std::nullopt;
    }
    bool lsb_first = field(byte_order) == 0;
    uint32_t masks[3] = {field(red_mask), field(green_mask), field(blue_mask)};

    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            size_t at = start + y * line + x * bytes;
            uint32_t pixel = 0;
            for (size_t i = 0; i < bytes; ++i) {
                uint32_t b = static_cast<uint8_t>(data[at + i]);
                // The bytes 30 20 10 00 give 0x00102030 when the lowest comes first. In the other
                // order the first byte is shifted highest, by 24 for four bytes or 16 for three.
                pixel |= lsb_first ? b << (8 * i) : b << (8 * (bytes - 1 - i));
            }
            picture.rgb[static_cast<size_t>(y) * picture.width + x] =
                channel(pixel, masks[0]) << 16 | channel(pixel, masks[1]) << 8 | channel(pixel, masks[2]);
        }
    }
    return picture;
}

Screen screen_from(const Picture& picture, int scale, bool hires, uint32_t foreground, uint32_t background)
{
    Screen screen;
    // Both grids cover the same area: at scale 3 a cell is 3 or 6 pixels wide, and 128 * 3 = 64 *
    // 6 = 384.
    int cell = hires ? scale : 2 * scale;
    screen.cols = hires ? 128 : 64;
    screen.rows = hires ? 64 : 32;
    for (int r = 0; r < screen.rows; ++r) {
        std::string line;
        for (int c = 0; c < screen.cols; ++c) {
            int fg = 0;
            int bg = 0;
            for (int y = r * cell; y < (r + 1) * cell; ++y) {
                for (int x = c * cell; x < (c + 1) * cell; ++x) {
                    // Pixels beyond the picture count for neither colour, so a picture that is too
                    // small shows '?' in the cells it cuts.
                    if (x >= picture.width || y >= picture.height)
                        continue;
                    uint32_t p = picture.at(x, y);
                    fg += p == foreground;
                    bg += p == background;
                }
            }
            // One stray pixel is enough for '?': a 6 by 6 cell needs all 36. If both colours are
            // equal, '#' wins.
            line += fg == cell * cell ? '#' : bg == cell * cell ? '.' : '?';
        }
        screen.lines.push_back(line);
    }
    return screen;
}

std::string screen_mismatch(const Screen& screen, const std::vector<Patch>& patches)
{
    // Patches are laid on in order, so a later one replaces an earlier one where they overlap,
    // with its '.' cells too. Positions wrap: on 32 rows, row 31 + 1 lands in row 0.
    std::vector<std::string> expected(screen.rows, std::string(screen.cols, '.'));
    for (const Patch& p : patches)
        for (size_t r = 0; r < p.cells.size(); ++r)
            for (size_t c = 0; c < p.cells[r].size(); ++c)
                expected[(p.row + r) % screen.rows][(p.col + c) % screen.cols] = p.cells[r][c];

    for (int r = 0; r < screen.rows; ++r) {
        for (int c = 0; c < screen.cols; ++c) {
            if (screen.at(c, r) == expected[r][c])
                continue;
            char where[96];
            snprintf(where, sizeof where, "cell (%d, %d) is '%c', expected '%c'; the screen:\n", c, r, screen.at(c, r),
                     expected[r][c]);
            std::string text = where;
            for (const std::string& l : screen.lines)
                text += l + "\n";
            return text;
        }
    }
    return "";
}

}  // namespace e2e
