// The screen as text.
#include "runner/screen_text.h"

// Any non-zero cell value counts as lit, so the text shows which cells are on but not their
// colours.
bool screen_cell_lit(const Display* d, int column, int row)
{
    return display_cell(*d, column, row) != 0;
}

std::string screen_text(const Display* d)
{
    std::string text;
    // 64 lines of 129 characters: 8256.
    text.reserve(static_cast<size_t>(screen_rows) * (screen_columns + 1));
    for (int row = 0; row < screen_rows; ++row) {
        for (int column = 0; column < screen_columns; ++column)
            text += screen_cell_lit(d, column, row) ? '#' : '.';
        text += '\n';
    }
    return text;
}
