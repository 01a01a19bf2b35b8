// The debugger's reading of text under the fuzzer: one input is read both as a
// symbol file and as the lines of a session. Any fault aborts with a line on
// stderr, which libFuzzer reports as a finding; the replay test runs the same
// check on the saved inputs.
//
// The lines are also carried out by a session on a program of the fuzzer's
// own, whose runs the limits end: its errors are one line each and it stays
// within its step limit and its history's bytes.
//
// A symbol file that is read must write out and read back as the same table;
// one that is refused must say why in one line that starts "line N: ". A
// command that is read must read back the same from its canonical text, and
// its outputs must work on a machine; a refused one says why in one line.
#pragma once

#include <cstddef>
#include <cstdint>

void debug_fuzz_check(const uint8_t* data, size_t size);
