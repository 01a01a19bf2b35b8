// The screen as text: 64 lines of 128 characters, '#' for a lit and '.' for an
// unlit cell of the 128x64 grid. In 64x32 mode each CHIP-8 pixel is two by two
// of these cells.
#pragma once

#include "display/display.h"

#include <string>

inline constexpr int screen_columns = display_width;
inline constexpr int screen_rows = display_height;

// Whether cell (column, row) of the 128x64 grid is lit.
bool screen_cell_lit(const Display* d, int column, int row);

// The 64 lines, each ended by '\n'.
std::string screen_text(const Display* d);
