// vantrel: a CHIP-8 / SUPER-CHIP interpreter.
#include "machine/machine.h"
#include "machine/machine_schedule.h"
#include "sound/sound_machine.h"
#include "window/window_audio.h"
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
    WindowSoundChoice sound;
    static WindowDebugOptions debug;
    if (parse_command_line(&machine, &picture, argc, argv, &sound, &debug) > 0)
        return 1;
    SDL_WM_SetCaption("Vantrel", nullptr);
    // A sound device that SDL refuses is said in one line; the run goes on
    // silent.
    static WindowAudio audio;
    const SoundState start = sound_state_of(&machine, sound.volume);
    const bool sounding = sound.on && window_audio_open(&audio, &start) == 0;
    if (debug.debug) {
        const int status = window_debug_run(&machine, &picture, debug, sounding ? &audio : nullptr, sound.volume);
        window_audio_close(&audio);
        return status;
    }
    // Quitting and the program's own exit (00FD) end vantrel with status 0;
    // an undefined instruction with status 1.
    const int end = window_run(&machine, &picture, sounding ? &audio : nullptr, sound.volume);
    window_audio_close(&audio);
    return end == machine_step_undefined ? 1 : 0;
}
