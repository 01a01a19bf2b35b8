// The machine: the whole CHIP-8 / SUPER-CHIP state in one flat record, its
// start-up image (fonts and program file) and the instruction interpreter.
// The record holds no pointer, its screen included: a copy of it is a
// complete snapshot of the machine.
//
// Memory map: small font at 0x000 (5 bytes a digit), large font at 0x100
// (10 bytes a digit), the program file from 0x200 to at most 0xFFF (0xFFFF
// under XO-CHIP).
#pragma once

#include "display/display.h"
#include "machine/machine_keys.h"
#include "machine/machine_memory.h"
#include "machine/machine_profile.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct Machine {
    std::array<uint8_t, 16> V;  // V0..VF; VF is also the flag register
    uint16_t I;
    uint16_t PC;
    uint8_t SP;  // index of the newest stack entry, 0 = empty
    uint8_t DT;
    uint8_t ST;
    std::array<uint16_t, 17> stack;  // entry 0 is never written: 15 nested calls, 16 under XO-CHIP
    std::array<uint8_t, machine_memory_size> memory;
    Display display;                     // the screen grid and its mode
    std::array<uint8_t, 16> keys;        // 1 while CHIP-8 key 0x0..0xF is held
    std::array<uint8_t, 16> user_flags;  // Fx75 / Fx85: the first 8, all 16 under XO-CHIP
    int32_t instructions_per_second;
    uint64_t random_state;   // Cxkk's generator; see machine_seed_random
    MachineProfile profile;  // the platform's behaviours; vantrel's after machine_reset
    uint8_t key_wait;        // Fx0A waiting for a release: the pressed key + 1, 0 = none yet
    // The buzzer's voice. XO-CHIP programs load a 128-bit pattern (F002) and
    // set its pitch (Fx3A); until a pattern is loaded every platform's buzzer
    // plays the same plain tone.
    std::array<uint8_t, 16> pattern;  // played from bit 7 of byte 0 to bit 0 of byte 15
    bool pattern_loaded;
    uint8_t pitch;         // 64 after reset
    uint32_t sound_stops;  // how often ST has come down to 0, so a short gap restarts the pattern
};

// What one machine_step did. The front end decides what each means for the
// process: vantrel ends with status 0 after machine_step_ended and with
// status 1 after machine_step_undefined.
enum MachineStep {
    machine_step_done = 0,        // carried out (an Fx0A still waiting for a key included)
    machine_step_undefined = 1,   // an undefined word: only PC was advanced
    machine_step_ended = 2,       // 00FD, the program's own exit: PC is past it
    machine_step_frame_wait = 3,  // a sprite was drawn and the profile's display wait holds
                                  // the next instruction until the next frame
};

// Puts the machine in its start-up state: registers, stack, key flags and user
// flags zero, PC at 0x200, memory zero but for both fonts, the screen dark in
// 64x32 mode, the rate stored, the random generator at seed 0 and vantrel's
// profile (a front end that runs another platform sets m->profile after this),
// no sound pattern and the pitch at 64.
void machine_reset(Machine* m, int32_t instructions_per_second);

// Restarts Cxkk's random bytes: the same seed gives the same bytes.
void machine_seed_random(Machine* m, uint32_t seed);

// Reads the program file to 0x200. Returns 0 when the whole file was loaded,
// 1 when it cannot be opened, is not a regular file, holds more than 3584
// bytes (65024 under the XO-CHIP profile, so set m->profile first) or cannot
// be read; then *reason (when given) says why, and nothing was written to
// memory. The bytes read count, not the size the file system reports.
int machine_load_rom(Machine* m, const char* path, const char** reason = nullptr);

// The bytes of memory that the machine's platform reaches, from address 0:
// the 4 KiB of every platform, or all 64 KiB of the record under XO-CHIP.
inline uint32_t machine_reachable_memory(const Machine& m)
{
    return m.profile.xo_chip ? machine_memory_size : machine_classic_memory_size;
}

// The most bytes a program file may hold on the machine of `profile`: 3584,
// or 65024 under XO-CHIP.
inline size_t machine_program_limit(const MachineProfile& profile)
{
    return profile.xo_chip ? machine_max_xo_program_size : machine_max_program_size;
}

// A program file's bytes, read but not yet loaded: a front end that looks at
// the file before it builds the machine (its SHA-1 in the program database)
// loads the very bytes it looked at.
struct MachineProgram {
    std::array<uint8_t, machine_max_xo_program_size> bytes;
    size_t size;
};

// machine_load_rom in two halves. Reading the file takes at most `most`
// bytes, with the same results and reasons (after a failure *program holds
// nothing of use); a front end that does not know the profile yet reads with
// the largest limit. Loading puts the bytes at 0x200, or returns 1 with
// *reason when they are more than the profile of m allows (set it first).
int machine_read_program(const char* path, MachineProgram* program, const char** reason = nullptr,
                         size_t most = machine_max_program_size);
int machine_load_program(Machine* m, const MachineProgram& program, const char** reason = nullptr);

// Executes one instruction and says what it did. Never ends the process.
// The interpreter comes in two builds, one for XO-CHIP and one for every
// other platform; the choice is made here, inlined in the caller, where it
// costs the other platforms' path less than a test inside the interpreter.
MachineStep machine_step_classic(Machine* m);
MachineStep machine_step_xo(Machine* m);
inline MachineStep machine_step(Machine* m)
{
    return m->profile.xo_chip ? machine_step_xo(m) : machine_step_classic(m);
}

// One step of the delay and sound timers: each falls by `decrement`, and stops
// at 0 instead of wrapping. ST reaching 0 counts as a stop of the buzzer
// (sound_stops), as does Fx18 setting a sounding ST to 0.
void machine_step_timers(Machine* m, uint8_t decrement);
