// The scheduler's hooks for the window.
#include "window/window_run.h"

#include "machine/machine_schedule.h"
#include "sound/sound_machine.h"
#include "window/window_audio.h"
#include "window/window_input.h"
#include "window/window_present.h"
#include "window/window_sleep.h"

#include <SDL.h>

namespace {

// Adapts the window to schedule_run_with, which gets its clock, sleep, input, stepping and sound
// from these methods. A step runs the machine once and presents any screen change before
// returning, and window_run passes the scheduler's result back unchanged.
struct WindowHooks {
    WindowPresenter* picture;
    WindowInput input;
    WindowSleep sleeper;
    WindowAudio* audio;
    uint8_t volume;

    uint32_t ticks() const { return SDL_GetTicks(); }
    void delay(uint32_t ms) { window_sleep(&sleeper, ms); }
    bool poll(Machine* m) { return window_poll_input(&input, m); }
    int step(Machine* m)
    {
        const int result = machine_step(m);
        // Presented before the result is returned, so a change made by the step that ends the run
        // is drawn too.
        window_present_change(picture, &m->display);
        return result;
    }
    int pass(Machine*) const { return machine_step_done; }
    void sound(Machine* m)
    {
        if (!audio)
            return;
        const SoundState s = sound_state_of(m, volume);
        window_audio_publish(audio, &s);
    }
};

}  // namespace

int window_run(Machine* m, WindowPresenter* picture, WindowAudio* audio, uint8_t volume)
{
    WindowHooks hooks = {picture, {}, {SDL_GetTicks, window_sleep_system, [] { SDL_Delay(0); }}, audio, volume};
    return schedule_run_with(m, hooks);
}
