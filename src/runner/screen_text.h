// The screen as text: 64 lines of 128 characters, one for each cell of the
// 128x64 grid by its value: '.' unlit, '#' lit on plane 1, and on the planes
// of XO-CHIP '+' lit on plane 2 alone, '@' on both. In 64x32 mode each CHIP-8
// pixel is two by two of these cells.
#pragma once

#include "display/display.h"

#include <string>

inline constexpr int screen_columns = display_width;
inline constexpr int screen_rows = display_height;

// The character of each cell value 0 to 3.
inline constexpr char screen_cell_characters[4] = {'.', '#', '+', '@'};

// The 64 lines, each ended by '\n'.
std::string screen_text(const Display* d);
