// Numbers in command-line text.
#include "cli/cli_number.h"

// Gathers the digits in 64 bits. Past the limit the value is pinned but the loop goes on, so a bad
// character further along still gives false. *value is written only on success.
bool cli_read_number(std::string_view text, uint32_t limit, uint32_t* value)
{
    int base = 10;
    // A bare "0x" stays decimal and fails at its x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return false;
    uint64_t v = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        if (v > limit)
            v = static_cast<uint64_t>(limit) + 1;  // keeps "too large" without overflowing
    }
    *value = static_cast<uint32_t>(v);
    return true;
}
