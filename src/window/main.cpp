// vantrel: a CHIP-8 / SUPER-CHIP interpreter.
#include "window/window_command_line.h"
#include "window/window_display_lost.h"
#include "machine/machine_schedule.h"
#include "window/window_sleep.h"
#include "window/window_input.h"
#include "machine/machine.h"

#include <SDL.h>

int main(int argc, char** argv)
{
    exit_on_lost_display();
    Machine machine;
    if (parse_command_line(&machine, argc, argv) > 0)
        return 1;
    SDL_WM_SetCaption("Vantrel", nullptr);
    static WindowSleep sleeper = {SDL_GetTicks, window_sleep_system, [] { SDL_Delay(0); }};
    const RunLoopHooks hooks = {SDL_GetTicks, [](uint32_t ms) { window_sleep(&sleeper, ms); }, input_poll,
                                [](Machine* m) -> int { return machine_step(m); }};
    // The program's own exit (00FD) ends vantrel as quitting does, with status
    // 0; an undefined instruction with status 1.
    return run_loop(&machine, hooks) == machine_step_ended ? 0 : 1;
}
