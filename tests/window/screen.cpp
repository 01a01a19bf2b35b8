/*
 * Stands between the presenter and SDL so that tests can see its locks and pushes, and gives them
 * screens to draw on. The linker's symbol wrapping sends SDL calls to the __wrap_ functions, which
 * note them in seam's globals and pass them on through __real_ where there is something real to
 * act on. TestScreen joins a grid, a pixel buffer and a presenter; its constructor and destructor
 * both reset those globals, so two screens must not be in use at once. A test changes the grid,
 * calls present(), then compares the notes and the pixels.
 */
#include "screen.h"

#include <ostream>
#include <stdexcept>

namespace seam {
std::string calls;
std::vector<Update> updates;
SDL_Surface* fake_lock_surface = nullptr;
int lock_result = 0;

void reset()
{
    calls.clear();
    updates.clear();
    fake_lock_surface = nullptr;
    lock_result = 0;
}
}  // namespace seam

extern "C" {
int __real_SDL_LockSurface(SDL_Surface* s);
void __real_SDL_UnlockSurface(SDL_Surface* s);
void __real_SDL_UpdateRect(SDL_Surface* s, Sint32 x, Sint32 y, Uint32 w, Uint32 h);
void __real_SDL_UpdateRects(SDL_Surface* s, int n, SDL_Rect* rects);

int __wrap_SDL_LockSurface(SDL_Surface* s)
{
    // Noted before the answer is chosen, so a refused lock still leaves its 'L'.
    seam::calls += 'L';
    if (s == seam::fake_lock_surface)
        return seam::lock_result;
    return __real_SDL_LockSurface(s);
}

void __wrap_SDL_UnlockSurface(SDL_Surface* s)
{
    seam::calls += 'U';
    // The faked lock never reached SDL, so its unlock must not either, or SDL's own lock count
    // would not match.
    if (s != seam::fake_lock_surface)
        __real_SDL_UnlockSurface(s);
}

void __wrap_SDL_UpdateRect(SDL_Surface* s, Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    seam::calls += 'P';
    seam::updates.push_back({s, x, y, w, h});
    // Only the window's surface has anything to show.
    if (s != nullptr && s == SDL_GetVideoSurface())
        __real_SDL_UpdateRect(s, x, y, w, h);
}

// One push of several rectangles: one 'P', one entry per rectangle.
void __wrap_SDL_UpdateRects(SDL_Surface* s, int n, SDL_Rect* rects)
{
    seam::calls += 'P';
    for (int i = 0; i < n; ++i)
        seam::updates.push_back({s, rects[i].x, rects[i].y, rects[i].w, rects[i].h});
    if (s != nullptr && s == SDL_GetVideoSurface())
        __real_SDL_UpdateRects(s, n, rects);
}
}

// The surface is not printed: two updates that differ only there look alike in a failure message.
std::ostream& seam::operator<<(std::ostream& os, const Update& u)
{
    return os << "(" << u.x << ", " << u.y << ", " << u.w << ", " << u.h << ")";
}

TestScreen::TestScreen(int scale, uint8_t hires, int pad_words)
{
    display_reset(&d);
    d.hires = hires;
    const int w = 128 * scale;
    const int h = 64 * scale;
    // SDL draws straight into this memory without owning it, so the vector must not be resized
    // while the surface lives. At scale 2 with one padding word a row is 257 words, a pitch of
    // 1028 bytes.
    buffer.assign(static_cast<std::size_t>(w + pad_words) * h, kPadding);
    // The layout of the window's 32-bit surface.
    surface =
        SDL_CreateRGBSurfaceFrom(buffer.data(), w, h, 32, 4 * (w + pad_words), 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    if (surface == nullptr)
        throw std::runtime_error(SDL_GetError());
    window_present_attach(&p, surface, scale, palette);
    // Attaching paints whole rows, padding included, so the marker words are put back afterwards;
    // from here on a changed one means a draw ran past the row's end.
    for (int y = 0; y < h; ++y)
        for (std::size_t x = static_cast<std::size_t>(w); x < stride(); ++x)
            row(y)[x] = kPadding;
    saved_flags = surface->flags;
    saved_offset = surface->offset;
    // Drops the push that attaching made; a test's record starts empty.
    seam::reset();
}

TestScreen::~TestScreen()
{
    // Restored before the free, so that SDL does not see an RLE flag on a surface it never
    // encoded.
    surface->flags = saved_flags;
    surface->offset = saved_offset;
    SDL_FreeSurface(surface);
    seam::reset();
}

int TestScreen::present()
{
    const int result = window_present(&p, d, d.change);
    // Cleared even when the present failed: the presenter itself has to remember what it could not
    // draw.
    d.change.count = 0;
    return result;
}

std::vector<uint32_t> TestScreen::snapshot() const
{
    return std::vector<uint32_t>(row(0), row(0) + stride() * h());
}

void TestScreen::require_lock(bool by_offset, int result)
{
    // Either one is enough for SDL_MUSTLOCK, so both ways of asking for a lock can be tested.
    if (by_offset)
        surface->offset = 4;
    else
        surface->flags |= SDL_RLEACCEL;
    seam::fake_lock_surface = surface;
    seam::lock_result = result;
}

::testing::AssertionResult surface_shows_grid(const TestScreen& t)
{
    const int scale = t.p.scale;
    int wrong = 0;
    std::string first;
    for (int y = 0; y < t.h(); ++y) {
        // Walks the padding too. At scale 4, pixel (9, 6) is checked against cell (2, 1).
        for (std::size_t x = 0; x < t.stride(); ++x) {
            const int xi = static_cast<int>(x);
            uint32_t want = kPadding;
            if (xi < t.w()) {
                const uint8_t value = display_cell(t.d, xi / scale, y / scale);
                // A value beyond the palette gets a stand-alone colour here instead of an
                // out-of-range read.
                const int32_t rgb = value < t.palette.size() ? t.palette[value] : 0x000001;
                want = SDL_MapRGB(t.surface->format, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
            }
            // The count goes up only on a mismatch, and only the first one is described.
            if (t.at(xi, y) != want && wrong++ == 0)
                first = "surface pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                        std::to_string(t.at(xi, y)) + ", expected " + std::to_string(want);
        }
    }
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " wrong words; first: " << first;
}
