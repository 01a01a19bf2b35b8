// Test screens for the display operations: the display's own offscreen
// surface (or one of its layout with padding words after each row), and the
// SDL seams that watch locks and updates.
#pragma once

#include "display/display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace seam {

struct Update {
    SDL_Surface* surface;
    Sint32 x, y;
    Uint32 w, h;
    bool operator==(const Update&) const = default;
};

// One entry per SDL call that the display made: 'L' lock, 'U' unlock, 'P' push
// (SDL_UpdateRect, or SDL_UpdateRects with any number of rectangles). updates
// holds every rectangle pushed, in order.
extern std::string calls;
extern std::vector<Update> updates;
// Lock calls on this surface are answered with lock_result instead of reaching SDL.
extern SDL_Surface* fake_lock_surface;
extern int lock_result;

void reset();

std::ostream& operator<<(std::ostream& os, const Update& u);

}  // namespace seam

// A cell of the logical screen, (column, row).
using Cell = std::pair<int, int>;

constexpr uint32_t kPadding = 0xDEADBEEF;

struct TestScreen {
    // The display's own offscreen surface; pad_words > 0 puts the display on a
    // surface of the same layout over our own buffer, with a pitch of
    // 4 * (w + pad_words) bytes.
    TestScreen(int scale, uint32_t hires, int pad_words = 0);
    ~TestScreen();
    TestScreen(const TestScreen&) = delete;
    TestScreen& operator=(const TestScreen&) = delete;

    int w() const { return surface->w; }
    int h() const { return surface->h; }
    std::size_t stride() const { return surface->pitch / 4u; }
    uint32_t* row(int y) const { return static_cast<uint32_t*>(surface->pixels) + y * stride(); }
    uint32_t& at(int x, int y) const { return row(y)[x]; }
    int cell() const { return d.hires ? d.scale : 2 * d.scale; }

    // Every visible word to v, every padding word to kPadding.
    void fill(uint32_t v) const;
    // Paints a whole cell of the current mode.
    void paint(Cell c, uint32_t v) const;
    // All words of all rows, padding included.
    std::vector<uint32_t> snapshot() const;
    // Makes SDL_MUSTLOCK true (by flag or by offset) and routes the lock through the seam.
    void require_lock(bool by_offset, int result);

    SDL_Surface* surface = nullptr;
    Display d{};
    std::vector<uint32_t> buffer;         // only with padding
    SDL_Surface* offscreen = nullptr;     // only with padding: the display's own surface
    int pad = 0;
    Uint32 saved_flags = 0;
    int saved_offset = 0;
};

// Every visible pixel is fg inside the listed cells of the current mode and bg
// elsewhere; every padding word still holds kPadding.
::testing::AssertionResult picture_is(const TestScreen& t, const std::set<Cell>& lit);
