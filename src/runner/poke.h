// Pokes: bytes written to memory after the program is loaded (--poke=ADDR=BYTE),
// so that one program file can be started in several ways.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct Poke {
    uint16_t address;  // 0x000..0xFFF, or 0xFFFF under XO-CHIP
    uint8_t value;
    bool operator==(const Poke&) const = default;
};

// Parses "ADDR=BYTE"; each number is decimal, or hexadecimal after 0x. Returns
// false with *error set ("address 0x1000 is out of range (0x000 to 0xFFF)")
// when the text is malformed or a number is out of range. With `wide` the
// addresses reach to 0xFFFF, as XO-CHIP's memory does.
bool poke_parse(std::string_view text, Poke* poke, std::string* error, bool wide = false);
