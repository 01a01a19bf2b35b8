// The integer options that vantrel and its companions share: each one's name,
// default, accepted values and the start of its help line, and the refusal of
// a value outside them ("--scale=0 is out of range (1 to 32)").
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The largest scale of a picture: 4096 x 2048 pixels.
inline constexpr int32_t int_option_max_scale = 32;

struct IntOption {
    const char* name;
    int32_t fallback;
    int32_t low;
    int32_t high;
    bool hex;  // colours are shown as 0xRRGGBB
    const char* help;
};

inline constexpr IntOption scale_option = {
    "scale", 4, 1, int_option_max_scale, false, "set how much to scale the video"};
inline constexpr IntOption freq_option = {"freq", 800, 200, 1000000000, false, "set how many instructions per second"};
inline constexpr IntOption background_option = {"background", 0x000000, 0x000000,
                                                0xFFFFFF,     true,     "set background color in format 0xRRGGBB"};
inline constexpr IntOption foreground_option = {"foreground", 0xFFFFFF, 0x000000,
                                                0xFFFFFF,     true,     "set foreground color in format 0xRRGGBB"};

inline bool int_option_accepts(const IntOption& o, int32_t value)
{
    return value >= o.low && value <= o.high;
}

// The refusal of `value`, without the program's name; `written`, when given,
// is the value as the user wrote it, and the refusal echoes that instead.
inline std::string int_option_refusal(const IntOption& o, int32_t value, const char* written = nullptr)
{
    char text[128];
    if (written) {
        if (o.hex)
            snprintf(text, sizeof text, " is out of range (0x%06X to 0x%06X)", static_cast<unsigned>(o.low),
                     static_cast<unsigned>(o.high));
        else
            snprintf(text, sizeof text, " is out of range (%d to %d)", o.low, o.high);
        return std::string("--") + o.name + "=" + written + text;
    }
    if (o.hex && value >= 0)
        snprintf(text, sizeof text, "--%s=0x%X is out of range (0x%06X to 0x%06X)", o.name,
                 static_cast<unsigned>(value), static_cast<unsigned>(o.low), static_cast<unsigned>(o.high));
    else if (o.hex)
        snprintf(text, sizeof text, "--%s=%d is out of range (0x%06X to 0x%06X)", o.name, value,
                 static_cast<unsigned>(o.low), static_cast<unsigned>(o.high));
    else
        snprintf(text, sizeof text, "--%s=%d is out of range (%d to %d)", o.name, value, o.low, o.high);
    return text;
}

// The help line of `o`, which ends with its default.
inline std::string int_option_help(const IntOption& o)
{
    char text[128];
    if (o.hex)
        snprintf(text, sizeof text, "%s (default 0x%06X)", o.help, static_cast<unsigned>(o.fallback));
    else
        snprintf(text, sizeof text, "%s (default %d)", o.help, o.fallback);
    return text;
}
