// vantrel's own start-up and run for a machine of the xo-chip profile: the
// command line, the window and its presenter exactly as vantrel has them, so
// that the end-to-end tests see XO-CHIP's planes in vantrel's window under
// the user's palette.
#include "machine/machine.h"
#include "window/window_command_line.h"
#include "window/window_display_lost.h"
#include "window/window_present.h"
#include "window/window_run.h"

#include <SDL.h>

int main(int argc, char** argv)
{
    exit_on_lost_display();
    static Machine machine;
    static WindowPresenter picture;
    if (parse_command_line(&machine, &picture, argc, argv) > 0)
        return 1;
    machine.profile = *machine_profile_named("xo-chip");
    SDL_WM_SetCaption("Vantrel", nullptr);
    return window_run(&machine, &picture) == machine_step_undefined ? 1 : 0;
}
