// Window pictures as xwd writes them, and the CHIP-8 screen read back from one.
//
// An XWD file is a header of big-endian 32-bit fields, the window name, a
// colour map of 12-byte entries and then the pixels, row after row, in the
// byte order and bit masks that the header gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// A picture as 0xRRGGBB values, row after row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;

    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

// Parses the output of `xwd -silent`. Returns nothing and says why in *error
// for data it cannot read (a short file, a format other than a 24- or 32-bit
// true-colour ZPixmap).
std::optional<Picture> xwd_parse(std::string_view data, std::string* error);

// The CHIP-8 screen as a user sees it: one character a cell, '#' for a cell
// wholly in the foreground colour, '.' for one wholly in the background colour
// and '?' for anything else (a cell split between colours, or another colour).
struct Screen {
    int cols = 0;
    int rows = 0;
    std::vector<std::string> lines;

    char at(int col, int row) const { return lines[row][col]; }
};

// Reads the cells of the 64x32 grid (cells of 2*scale pixels) or of the
// 128x64 grid (cells of scale pixels) from a picture of 128*scale by 64*scale.
Screen screen_from(const Picture& picture, int scale, bool hires, uint32_t foreground, uint32_t background);

// Part of the expected picture: cells[r][c] is the cell at (col + c, row + r),
// '#' lit and '.' unlit; cells past the right or bottom edge continue on the
// other side, as sprites do.
struct Patch {
    int col;
    int row;
    std::vector<std::string> cells;
};

// Empty when the screen shows exactly the patches on an otherwise unlit
// screen; else the screen drawn as text with the first cell that differs.
std::string screen_mismatch(const Screen& screen, const std::vector<Patch>& patches);

}  // namespace e2e
