// vantrel: a CHIP-8 / SUPER-CHIP interpreter.
#include "frontend/command_line.h"
#include "frontend/run_loop.h"
#include "machine/machine.h"

#include <SDL.h>

int main(int argc, char** argv)
{
    Machine machine;
    if (parse_command_line(&machine, argc, argv) > 0)
        return 1;
    SDL_WM_SetCaption("Vantrel", nullptr);
    return run_loop(&machine);
}
