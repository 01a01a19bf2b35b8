// Key scripts: CHIP-8 key presses and releases at given times of the emulated
// clock, as --keys takes them.
//
//   1.0+1 1.06-1, 1.8+2      events separated by spaces, commas or line ends
//   T+K  presses key K (one hexadecimal digit) at T seconds, T-K releases it
//   # a comment              runs to the end of the line
//
// T is a decimal number of seconds with at most three decimals (the clock
// counts milliseconds). Events need not be written in time order; events of
// the same time keep the order they are written in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct KeyEvent {
    uint32_t ms;  // emulated milliseconds since the run began
    uint8_t key;  // 0x0..0xF
    bool down;    // true = press, false = release
    bool operator==(const KeyEvent&) const = default;
};

// The latest time a script may name: well inside the longest run.
inline constexpr uint32_t key_script_max_ms = 1000000000;
// The longest key file read, as for an assembler source: far more than any
// run can use, and a bound on an endless file such as /dev/zero.
inline constexpr size_t key_script_max_file_size = 16 * 1024 * 1024;

// Parses `text`. On success fills *events in time order and returns true; on a
// fault returns false and sets *error to "column C: <what>" for one-line text,
// "line L, column C: <what>" for text of several lines.
bool key_script_parse(std::string_view text, std::vector<KeyEvent>* events, std::string* error);

// The value of --keys: a script, or "@FILE" for a script read from FILE (a
// FIFO or a device too, read up to key_script_max_file_size and given up on
// when it gives nothing for a while). A fault in a file's script is reported
// as "FILE: line L, column C: <what>", whatever the number of lines.
bool key_script_load(const std::string& argument, std::vector<KeyEvent>* events, std::string* error);
