// The two built-in hexadecimal digit fonts, one byte per row, bit 7 leftmost.
#pragma once

#include <array>
#include <cstdint>

inline constexpr uint16_t small_font_address = 0x000;
inline constexpr uint16_t large_font_address = 0x100;
inline constexpr uint16_t small_font_digit_bytes = 5;
inline constexpr uint16_t large_font_digit_bytes = 10;

// Where the glyph of `digit` starts. Fx29 and Fx30 pass a whole register, so a
// digit past F gives an address past its font, and the glyph is whatever
// memory holds there.
constexpr uint16_t small_font_glyph(uint8_t digit)
{
    return small_font_address + small_font_digit_bytes * digit;
}
constexpr uint16_t large_font_glyph(uint8_t digit)
{
    return large_font_address + large_font_digit_bytes * digit;
}

// 4x5 digits 0..F.
extern const std::array<uint8_t, 80> small_font;
// 8x10 digits 0..F (at most seven pixels wide), padded with zeros to the
// 256-byte block that fills 0x100..0x1FF.
extern const std::array<uint8_t, 256> large_font;
