// The two built-in hexadecimal digit fonts, one byte per row, bit 7 leftmost.
#pragma once

#include <array>
#include <cstdint>

inline constexpr uint16_t small_font_address = 0x000;  // digit d at 5*d
inline constexpr uint16_t large_font_address = 0x100;  // digit d at 0x100 + 10*d

// 4x5 digits 0..F.
extern const std::array<uint8_t, 80> small_font;
// 8x10 digits 0..F (at most seven pixels wide), padded with zeros to the
// 256-byte block that fills 0x100..0x1FF.
extern const std::array<uint8_t, 256> large_font;
