// Calls per second of the display's hot paths at the default scale of 4.
// Each operation runs on the grid alone (window:0, the machine's own work) and
// on the grid presented in the window of SDL's dummy video driver (window:1,
// plus drawing the changed boxes and SDL's push).
#include "display/display.h"
#include "window/window_present.h"
#include "window/window_surface.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>

namespace {

// Times sprite draws, scrolls and clears by repeating one display operation per iteration. The
// benchmark argument picks the Target, and a Screen is built from it before the timed loop, so
// resetting the grid and opening the window are not measured. Inside the loop, show() adds the
// presenting to the operation's time for window and does nothing for software. The draws share
// draw(), which sets the resolution once the Screen exists; the scrolls and the clear work on the
// grid as the Screen set it up.
constexpr int kScale = 4;

// The values are the benchmark arguments themselves: state.range(0) is cast straight to Target, so
// 0 and 1 must keep these meanings for window:0 and window:1 to be true.
enum Target { software = 0, window = 1 };

struct Screen {
    Display d{};
    WindowPresenter p{};
    Target target;

    explicit Screen(Target t) : target(t)
    {
        display_reset(&d);
        if (target == window) {
            // The final 0 keeps a driver already set in the environment. This has to come before
            // window_open, since SDL reads the variable when its video starts.
            setenv("SDL_VIDEODRIVER", "dummy", 0);
            if (window_open(&p, kScale, display_palette(0x000000, 0xFFFFFF)) != 0)
                std::abort();
        }
    }
    ~Screen()
    {
        if (target == window)
            SDL_Quit();
    }
    // Shows what the operation changed, in the window only.
    void show()
    {
        if (target == window)
            window_present_change(&p, &d);
    }
};

// About half the bits set, like a typical game sprite.
constexpr std::array<uint8_t, 32> kSprite = {0x3C, 0x7E, 0xDB, 0xFF, 0xBD, 0xC3, 0x7E, 0x3C, 0x18, 0x3C, 0x66,
                                             0xC3, 0x81, 0xA5, 0x5A, 0x24, 0x0F, 0xF0, 0x33, 0xCC, 0x55, 0xAA,
                                             0x99, 0x66, 0x3C, 0xC3, 0x18, 0x81, 0xE7, 0x7E, 0x42, 0x24};

// n is the number of 8-pixel rows, except that 0 with hires set means 16x16, which takes all 32
// bytes of kSprite at two a row.
void draw(benchmark::State& state, uint32_t hires, uint8_t x, uint8_t y, uint8_t n)
{
    Screen s(static_cast<Target>(state.range(0)));
    s.d.hires = hires;
    for (auto _ : state) {
        benchmark::DoNotOptimize(display_draw_sprite(&s.d, x, y, kSprite.data(), n));
        s.show();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DrawLow8x15(benchmark::State& state)
{
    draw(state, 0, 20, 10, 15);
}
void BM_DrawHigh16x16(benchmark::State& state)
{
    draw(state, 1, 50, 20, 0);
}
// Crosses both edges of the 64x32 picture: 60 + 8 = 68 and 25 + 15 = 40.
void BM_DrawLow8x15Wrapping(benchmark::State& state)
{
    draw(state, 0, 60, 25, 15);
}
// Crosses both edges at 128x64: 120 + 16 = 136 and 56 + 16 = 72.
void BM_DrawHigh16x16Wrapping(benchmark::State& state)
{
    draw(state, 1, 120, 56, 0);
}

void BM_ScrollDown4(benchmark::State& state)
{
    Screen s(static_cast<Target>(state.range(0)));
    for (auto _ : state) {
        display_scroll_down(&s.d, 4);
        s.show();
        benchmark::DoNotOptimize(s.d.cells.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ScrollLeft(benchmark::State& state)
{
    Screen s(static_cast<Target>(state.range(0)));
    for (auto _ : state) {
        display_scroll_left(&s.d);
        s.show();
        benchmark::DoNotOptimize(s.d.cells.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ScrollRight(benchmark::State& state)
{
    Screen s(static_cast<Target>(state.range(0)));
    for (auto _ : state) {
        display_scroll_right(&s.d);
        s.show();
        benchmark::DoNotOptimize(s.d.cells.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Clear(benchmark::State& state)
{
    Screen s(static_cast<Target>(state.range(0)));
    for (auto _ : state) {
        display_clear(&s.d);
        s.show();
        benchmark::DoNotOptimize(s.d.cells.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void targets(benchmark::internal::Benchmark* b)
{
    b->ArgName("window")->Arg(software)->Arg(window);
}

BENCHMARK(BM_DrawLow8x15)->Apply(targets);
BENCHMARK(BM_DrawHigh16x16)->Apply(targets);
BENCHMARK(BM_DrawLow8x15Wrapping)->Apply(targets);
BENCHMARK(BM_DrawHigh16x16Wrapping)->Apply(targets);
BENCHMARK(BM_ScrollDown4)->Apply(targets);
BENCHMARK(BM_ScrollLeft)->Apply(targets);
BENCHMARK(BM_ScrollRight)->Apply(targets);
BENCHMARK(BM_Clear)->Apply(targets);

}  // namespace
