// vantrel: a CHIP-8 / SUPER-CHIP interpreter.
#include "machine/machine.h"
#include "machine/machine_schedule.h"
#include "window/window_command_line.h"
#include "window/window_debug.h"
#include "window/window_display_lost.h"
#include "window/window_present.h"
#include "window/window_run.h"

#include <SDL.h>

int main(int argc, char** argv)
{
    exit_on_lost_display();
    static Machine machine;
    static WindowPresenter picture;
    static WindowDebugOptions debug;
    if (parse_command_line(&machine, &picture, argc, argv, &debug) > 0)
        return 1;
    SDL_WM_SetCaption("Vantrel", nullptr);
    if (debug.debug)
        return window_debug_run(&machine, &picture, debug);
    // Quitting and the program's own exit (00FD) end vantrel with status 0;
    // an undefined instruction with status 1.
    return window_run(&machine, &picture) == machine_step_undefined ? 1 : 0;
}
