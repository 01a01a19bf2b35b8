// vantrel's run: the machine under its profile's schedule on SDL's clock,
// with the window's input, its picture presented after every instruction
// that changed the screen, and the window sleep between batches or frames.
#pragma once

struct Machine;
struct WindowPresenter;

// Runs until the program ends it or the user quits. Returns schedule_quit
// after a quit (Escape released, the window closed), else the MachineStep
// that ended the run: machine_step_ended after 00FD, machine_step_undefined
// after an undefined word.
int window_run(Machine* m, WindowPresenter* picture);
