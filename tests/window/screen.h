// Test screens for the presenter: a grid, a 32-bit surface in the window's
// layout (optionally with padding words after each row) with the presenter on
// it, and the SDL seams that watch locks and pushes and can refuse a lock.
#pragma once

#include "display/display.h"
#include "window/window_present.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace seam {

struct Update {
    SDL_Surface* surface;
    Sint32 x, y;
    Uint32 w, h;
    bool operator==(const Update&) const = default;
};

// One entry per SDL call that the presenter made: 'L' lock, 'U' unlock, 'P'
// push (SDL_UpdateRect, or SDL_UpdateRects with any number of rectangles).
// updates holds every rectangle pushed, in order.
extern std::string calls;
extern std::vector<Update> updates;
// Lock calls on this surface are answered with lock_result instead of reaching SDL.
extern SDL_Surface* fake_lock_surface;
extern int lock_result;

void reset();

std::ostream& operator<<(std::ostream& os, const Update& u);

}  // namespace seam

constexpr uint32_t kPadding = 0xDEADBEEF;

struct TestScreen {
    // pad_words > 0 gives the surface a pitch of 4 * (w + pad_words) bytes.
    TestScreen(int scale, uint8_t hires, int pad_words = 0);
    ~TestScreen();
    TestScreen(const TestScreen&) = delete;
    TestScreen& operator=(const TestScreen&) = delete;

    int w() const { return surface->w; }
    int h() const { return surface->h; }
    std::size_t stride() const { return surface->pitch / 4u; }
    uint32_t* row(int y) const { return static_cast<uint32_t*>(surface->pixels) + y * stride(); }
    uint32_t& at(int x, int y) const { return row(y)[x]; }
    uint32_t bg() const { return p.colours[0]; }
    uint32_t fg() const { return p.colours[1]; }

    // Presents the grid's latest change and marks it taken; the presenter's result.
    int present();
    // All words of all rows, padding included.
    std::vector<uint32_t> snapshot() const;
    // Makes SDL_MUSTLOCK true (by flag or by offset) and routes the lock through the seam.
    void require_lock(bool by_offset, int result);

    Display d{};
    WindowPresenter p{};
    SDL_Surface* surface = nullptr;
    std::vector<uint32_t> buffer;
    Uint32 saved_flags = 0;
    int saved_offset = 0;
};

// Every visible pixel has the colour of its grid cell, scaled, and every
// padding word still holds kPadding.
::testing::AssertionResult surface_shows_grid(const TestScreen& t);
