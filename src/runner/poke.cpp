// The --poke reader.
#include "runner/poke.h"

#include "machine/machine.h"


namespace {

// Decimal, or hexadecimal after 0x / 0X. False for anything else, or for a
// value past `limit`.
bool read_number(std::string_view text, uint32_t limit, uint32_t* value)
{
    int base = 10;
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

}  // namespace

bool poke_parse(std::string_view text, Poke* poke, std::string* error)
{
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        *error = "expected <addr>=<byte>, as in 0x1FF=2";
        return false;
    }
    const std::string_view address_text = text.substr(0, equals);
    const std::string_view value_text = text.substr(equals + 1);
    constexpr uint32_t last_address = machine_memory_size - 1;

    uint32_t address = 0;
    if (!read_number(address_text, last_address, &address)) {
        *error = "address '" + std::string(address_text) + "' is not a number";
        return false;
    }
    if (address > last_address) {
        *error = "address " + std::string(address_text) + " is out of range (0x000 to 0xFFF)";
        return false;
    }
    uint32_t value = 0;
    if (!read_number(value_text, 255, &value)) {
        *error = "byte '" + std::string(value_text) + "' is not a number";
        return false;
    }
    if (value > 255) {
        *error = "byte " + std::string(value_text) + " is out of range (0 to 255)";
        return false;
    }
    poke->address = static_cast<uint16_t>(address);
    poke->value = static_cast<uint8_t>(value);
    return true;
}
