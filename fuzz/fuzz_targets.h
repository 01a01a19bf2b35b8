// The parsers of outside input, each as a check over one input of arbitrary
// bytes: a libFuzzer target runs one of them (fuzz_entry.cpp), the replay
// test runs the kept findings and seeds through all of them. Each aborts,
// with a line on stderr, when the parser breaks a rule of its own (a round
// trip that comes back different, a value out of its range); crashes, leaks
// and undefined behaviour are the sanitizers' to find.
#pragma once

#include <cstddef>
#include <cstdint>

// --keys scripts: parsed, and parsed again from the events written back out.
int fuzz_key_script(const uint8_t* data, size_t size);
// --poke and --profile/--quirks: each parsed, written back out and parsed again.
int fuzz_options(const uint8_t* data, size_t size);
// Assembler source to a program, and the program's listing back to the same bytes.
int fuzz_assembler(const uint8_t* data, size_t size);
// --expect pictures, compared with a 128x64 screen.
int fuzz_expect_png(const uint8_t* data, size_t size);
// The command lines of vantrel, vantrel-run, and vantrel-asm and vantrel-dis
// (which share theirs): the words of argv are the input split at NUL bytes.
int fuzz_vantrel_args(const uint8_t* data, size_t size);
int fuzz_run_args(const uint8_t* data, size_t size);
int fuzz_tool_args(const uint8_t* data, size_t size);

// Standard input from /dev/null: nothing a fuzzed command line names may
// wait on the terminal.
void fuzz_targets_start();

// Stops with `what` and `detail` on stderr.
[[noreturn]] void fuzz_fault(const char* target, const char* what, const char* detail);
