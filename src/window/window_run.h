// vantrel's run: the machine under its profile's schedule on SDL's clock,
// with the window's input, its picture presented after every instruction
// that changed the screen, and the window sleep between batches or frames.
#pragma once

#include <cstdint>

struct Machine;
struct WindowAudio;
struct WindowPresenter;

// Runs until the program ends it or the user quits. Returns schedule_quit
// after a quit (Escape released, the window closed), else the MachineStep
// that ended the run: machine_step_ended after 00FD, machine_step_undefined
// after an undefined word. With `audio` (an open device), the buzzer's state
// at `volume` is handed to it after every timer step and every batch or frame.
int window_run(Machine* m, WindowPresenter* picture, WindowAudio* audio = nullptr, uint8_t volume = 30);
