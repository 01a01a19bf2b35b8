// The screen as a PNG picture: exactly what vantrel's window shows, 128*scale
// by 64*scale pixels in the palette's colours, and the comparison of the
// screen with such a picture.
#pragma once

#include "display/display.h"
#include "display/display_palette.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// How the picture is drawn: each 128x64 cell a square of scale x scale
// pixels in the colour of its value (0xRRGGBB).
struct ScreenLook {
    int32_t scale;
    DisplayPalette palette;
};

// The longest --expect file read: a picture of the largest screen, 4096x2048,
// stored without compression takes about 25 MB.
inline constexpr size_t screen_png_max_file_size = 64 * 1024 * 1024;

// The screen as an 8-bit RGB PNG, in *png.
bool screen_png_encode(const Display* d, const ScreenLook& look, std::string* png, std::string* error);

// Writes the screen to `path` as an 8-bit RGB PNG, so that a failure leaves
// the path as it was ("-" is standard output). Returns false with *error set
// when the file cannot be written.
bool screen_png_write(const Display* d, const ScreenLook& look, const std::string& path, std::string* error);

// Compares the screen with the PNG at `path`, cell by cell of the 128x64 grid:
// a cell differs when any of its pixels has another colour. Returns false with
// *error set when the file cannot be read as a PNG or has another size than the
// screen; otherwise true, with the number of differing cells in *differing.
bool screen_png_compare(const Display* d, const ScreenLook& look, const std::string& path, int* differing,
                        std::string* error);

// The same with the file's bytes in memory, named `path` in the messages.
bool screen_png_compare_bytes(const Display* d, const ScreenLook& look, std::string_view png, const std::string& path,
                              int* differing, std::string* error);
