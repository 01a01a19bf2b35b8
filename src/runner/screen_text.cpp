// The screen as text.
#include "runner/screen_text.h"

#include <cstdint>

bool screen_cell_lit(const Display* d, int column, int row)
{
    const SDL_Surface* s = d->surface;
    const auto* pixels = static_cast<const uint32_t*>(s->pixels);
    const size_t words_per_row = s->pitch / 4u;
    const size_t x = static_cast<size_t>(column) * static_cast<size_t>(d->scale);
    const size_t y = static_cast<size_t>(row) * static_cast<size_t>(d->scale);
    return pixels[y * words_per_row + x] == d->fg_pixel;
}

std::string screen_text(const Display* d)
{
    std::string text;
    text.reserve(static_cast<size_t>(screen_rows) * (screen_columns + 1));
    for (int row = 0; row < screen_rows; ++row) {
        for (int column = 0; column < screen_columns; ++column)
            text += screen_cell_lit(d, column, row) ? '#' : '.';
        text += '\n';
    }
    return text;
}
