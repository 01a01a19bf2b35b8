// vantrel --debug: the run as a session of the debugger. Its commands come
// from the terminal that started vantrel while the window shows the game and
// takes its keys; stopped, the window still answers its events and draws its
// picture again when asked to. Ctrl-C in the terminal stops the program, not
// vantrel. The emulated clock of the session runs at the window's pace while
// the program runs, and stands still while it is stopped.
#pragma once

#include <cstdint>

struct Machine;
struct WindowAudio;
struct WindowPresenter;
struct WindowDebugOptions;

// Runs the session until quit, the end of the commands, Escape or the
// window's close button. Returns the exit status: 1 when the program stood
// at an undefined instruction then, else 0. With `audio` (an open device) the
// buzzer sounds at `volume` while the program runs, and is silent while it is
// stopped.
int window_debug_run(Machine* m, WindowPresenter* picture, const WindowDebugOptions& options,
                     WindowAudio* audio = nullptr, uint8_t volume = 30);
