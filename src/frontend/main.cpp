// vantrel: a CHIP-8 / SUPER-CHIP interpreter.
#include "frontend/command_line.h"
#include "frontend/display_lost.h"
#include "frontend/run_loop.h"
#include "input/input.h"
#include "machine/machine.h"

#include <SDL.h>

// Sets up one Machine from the command line, then runs it with SDL's clock and delay as hooks; its
// exit status is 1 when start-up stops early, otherwise run_loop's result.
int main(int argc, char** argv)
{
    exit_on_lost_display();
    Machine machine;
    if (parse_command_line(&machine, argc, argv) > 0)
        return 1;
    SDL_WM_SetCaption("Vantrel", nullptr);
    const RunLoopHooks hooks = {SDL_GetTicks, SDL_Delay, input_poll, machine_step};
    return run_loop(&machine, hooks);
}
