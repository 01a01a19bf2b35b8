// Numbers and names in the debugger's text.
#include "debug/debug_text.h"

#include <cstdio>

bool debug_read_number(std::string_view text, uint32_t limit, uint32_t* value)
{
    uint64_t base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return false;
    uint64_t v = 0;
    for (char c : text) {
        uint64_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint64_t>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<uint64_t>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<uint64_t>(c - 'A' + 10);
        else
            return false;
        v = v * base + digit;
        if (v > limit)
            v = static_cast<uint64_t>(limit) + 1;
    }
    *value = static_cast<uint32_t>(v);
    return true;
}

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
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
    return text;
}
