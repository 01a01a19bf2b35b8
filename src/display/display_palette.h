// The colours in which the front ends show the screen: one 0xRRGGBB colour
// for each value a cell can have, its plane bits. 0 is the background and 1
// the foreground, the only values outside XO-CHIP; 2 is a cell lit on plane 2
// alone, 3 one lit on both planes.
//
// The two XO-CHIP colours are the orange and the blue of Okabe and Ito's
// palette for colour-blind viewers: the pair keeps apart in each of the
// three kinds of colour blindness (they differ along the blue-yellow axis
// that red-green blindness keeps, and in lightness for the blue-yellow kind
// and for anyone who sees no hue at all), and both stand apart from the
// black background and the white foreground by their middle lightness.
#pragma once

#include <array>
#include <cstdint>

using DisplayPalette = std::array<int32_t, 4>;

inline constexpr int32_t display_default_colour_2 = 0xE69F00;  // orange
inline constexpr int32_t display_default_colour_3 = 0x0072B2;  // blue

// The palette of a background and a foreground, with the default colours of
// the planes.
constexpr DisplayPalette display_palette(int32_t background, int32_t foreground)
{
    return {background, foreground, display_default_colour_2, display_default_colour_3};
}

inline constexpr DisplayPalette display_default_palette = display_palette(0x000000, 0xFFFFFF);
