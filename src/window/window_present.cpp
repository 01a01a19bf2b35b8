// Drawing the grid's changed boxes onto the surface and pushing them.
#include "window/window_present.h"

#include <algorithm>
#include <cstddef>

namespace {

bool lock(SDL_Surface* s)
{
    return !SDL_MUSTLOCK(s) || SDL_LockSurface(s) >= 0;
}

void unlock(SDL_Surface* s)
{
    if (SDL_MUSTLOCK(s))
        SDL_UnlockSurface(s);
}

// Words per surface row: pitch is in bytes and may exceed 4*w.
std::size_t row_words(const SDL_Surface* s)
{
    return s->pitch / 4u;
}

uint32_t* row_of(SDL_Surface* s, int row)
{
    return static_cast<uint32_t*>(s->pixels) + static_cast<std::size_t>(row) * row_words(s);
}

// Colours arrive as 0xRRGGBB.
uint32_t map_colour(SDL_Surface* s, int32_t rgb)
{
    return SDL_MapRGB(s->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The smallest box that holds both.
DisplayBox united(const DisplayBox& a, const DisplayBox& b)
{
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w);
    const int y1 = std::max(a.y + a.h, b.y + b.h);
    return {static_cast<uint8_t>(x0), static_cast<uint8_t>(y0), static_cast<uint8_t>(x1 - x0),
            static_cast<uint8_t>(y1 - y0)};
}

// The box's cells, each as a square of scale x scale pixels: the first
// pixel row of a cell row is drawn, the others copied from it.
void draw_box(const WindowPresenter* p, const Display& d, const DisplayBox& b)
{
    SDL_Surface* s = p->surface;
    const int scale = p->scale;
    const std::size_t width = static_cast<std::size_t>(b.w) * static_cast<std::size_t>(scale);
    for (int r = b.y; r < b.y + b.h; ++r) {
        uint32_t* first = row_of(s, r * scale) + b.x * scale;
        uint32_t* out = first;
        const uint8_t* cell = &d.cells[static_cast<unsigned>(r * display_width + b.x)];
        for (int c = 0; c < b.w; ++c) {
            const uint32_t colour = p->colours[cell[c] & 3];
            for (int k = 0; k < scale; ++k)
                *out++ = colour;
        }
        for (int k = 1; k < scale; ++k)
            std::copy_n(first, width, row_of(s, r * scale + k) + b.x * scale);
    }
}

SDL_Rect rect_of(const WindowPresenter* p, const DisplayBox& b)
{
    const int scale = p->scale;
    return {static_cast<Sint16>(b.x * scale), static_cast<Sint16>(b.y * scale), static_cast<Uint16>(b.w * scale),
            static_cast<Uint16>(b.h * scale)};
}

void remember(WindowPresenter* p, const DisplayBox* boxes, int count)
{
    for (int i = 0; i < count; ++i) {
        p->stale_box = p->stale ? united(p->stale_box, boxes[i]) : boxes[i];
        p->stale = true;
    }
}

}  // namespace

int window_present_attach(WindowPresenter* p, SDL_Surface* surface, int32_t scale, int32_t background,
                          int32_t foreground)
{
    p->surface = surface;
    p->scale = scale;
    const uint32_t bg = map_colour(surface, background);
    const uint32_t fg = map_colour(surface, foreground);
    // Plane 1 lights a cell; the second plane has no colour of its own yet.
    p->colours = {bg, fg, fg, fg};
    p->stale = false;
    p->stale_box = {};
    if (!lock(surface)) {
        remember(p, &display_whole_screen, 1);
        return -1;
    }
    // Padding words beyond w are filled too, so no stale value survives.
    for (int row = 0; row < surface->h; ++row)
        std::fill_n(row_of(surface, row), row_words(surface), bg);
    unlock(surface);
    SDL_UpdateRect(surface, 0, 0, static_cast<Uint32>(surface->w), static_cast<Uint32>(surface->h));
    return 0;
}

int window_present(WindowPresenter* p, const Display& d, const DisplayChange& change)
{
    SDL_Surface* s = p->surface;
    if (!lock(s)) {
        remember(p, change.boxes.data(), change.count);
        return -1;
    }
    SDL_Rect rects[5];
    int count = 0;
    if (p->stale) {
        draw_box(p, d, p->stale_box);
        rects[count++] = rect_of(p, p->stale_box);
        p->stale = false;
    }
    for (int i = 0; i < change.count; ++i) {
        draw_box(p, d, change.boxes[static_cast<std::size_t>(i)]);
        rects[count++] = rect_of(p, change.boxes[static_cast<std::size_t>(i)]);
    }
    unlock(s);
    if (count == 1)
        SDL_UpdateRect(s, rects[0].x, rects[0].y, rects[0].w, rects[0].h);
    else if (count > 1)
        SDL_UpdateRects(s, count, rects);
    return 0;
}
