// Runs untrusted bytes as a program file on a machine without a window, under
// the core's scheduler on an emulated clock: input comes from fixed key flags
// instead of the event queue, and the program's exit instruction (00FD) ends
// the run. Used by the libFuzzer target and by the
// test that replays its inputs.
//
// Input layout: the whole input is the program file, loaded at 0x200 as a real
// one would be (more than 3584 bytes is refused). Its last three bytes also
// pick the run's settings, so that the same file is a valid program and
// reaches both start modes and every key state:
//
//   byte size-3   bit 0  start in 128x64 mode
//                 bit 1  scale 2 instead of 1
//                 bit 2  keys go down only after key_delay_steps steps, so a
//                        key wait first waits and then ends
//                 bits 3-5  the profile: bits 4-5 one of vantrel, chip8,
//                        schip-legacy, schip-modern, and bit 3 set one of the
//                        next four in the order of machine_profiles()
//                        (chip8-modern, chip48, schip-1.0, and the first
//                        again while there is no eighth)
//                 bit 6  turns the profile's clip, shift and memory-by-x quirks over
//                 bit 7  turns its memory, jump, vf-reset and display-wait over
//   bytes size-2, size-1   held keys, a big-endian mask: bit k = key k
//
// Shorter inputs run with all settings 0: vantrel's machine.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr uint32_t fuzz_step_budget = 4000;
inline constexpr uint32_t fuzz_key_delay_steps = 256;
// The rate of the emulated run: vantrel's default.
inline constexpr int32_t fuzz_instructions_per_second = 800;

enum class FuzzStop {
    refused,           // longer than 3584 bytes: not loaded, nothing run
    exit_instruction,  // the program executed 00FD (any x), its exit
    undefined,         // machine_step reported an undefined word
    budget,            // still running after fuzz_step_budget instructions
};

struct FuzzRun {
    FuzzStop stop;
    uint32_t steps;  // instructions executed, the last one (00FD, undefined) included
};

// Runs one input from a fresh machine. Aborts, with a line on stderr, when an
// instruction has written a part of the machine that no instruction may write
// (the screen's mode and planes, the key flags, the rate, the profile): the sign of an access past
// the end of memory or of a register array.
FuzzRun fuzz_run_program(const uint8_t* data, size_t size);

const char* fuzz_stop_name(FuzzStop stop);
