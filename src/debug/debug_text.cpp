// Numbers and names in the debugger's text.
#include "debug/debug_text.h"

#include <cstdio>

// Checks label names against plain ASCII ranges, so the locale has no say, and builds quoted and
// hexadecimal strings; the functions share no state.
bool debug_is_label_name(std::string_view text)
{
    if (text.empty())
        return false;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.'; };
    if (!letter(text[0]))
        return false;
    for (char c : text) {
        if (!letter(c) && !(c >= '0' && c <= '9'))
            return false;
    }
    return true;
}

std::string debug_quoted(std::string_view text)
{
    std::string quoted = "'";
    quoted.append(text);
    quoted += '\'';
    return quoted;
}

std::string debug_hex4(uint32_t value)
{
    char text[16];
    // Four digits are the minimum, not a limit: 0x2A gives 0x002A, and a full 32-bit value takes
    // ten characters, which still fits.
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
    return text;
}
