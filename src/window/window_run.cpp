// The scheduler's hooks for the window.
#include "window/window_run.h"

#include "machine/machine_schedule.h"
#include "window/window_input.h"
#include "window/window_present.h"
#include "window/window_sleep.h"

#include <SDL.h>

namespace {

struct WindowHooks {
    WindowPresenter* picture;
    WindowInput input;
    WindowSleep sleeper;

    uint32_t ticks() const { return SDL_GetTicks(); }
    void delay(uint32_t ms) { window_sleep(&sleeper, ms); }
    bool poll(Machine* m) { return window_poll_input(&input, m); }
    int step(Machine* m)
    {
        const int result = machine_step(m);
        window_present_change(picture, &m->display);
        return result;
    }
    int pass(Machine*) const { return machine_step_done; }
};

}  // namespace

int window_run(Machine* m, WindowPresenter* picture)
{
    WindowHooks hooks = {picture, {}, {SDL_GetTicks, window_sleep_system, [] { SDL_Delay(0); }}};
    return schedule_run_with(m, hooks);
}
