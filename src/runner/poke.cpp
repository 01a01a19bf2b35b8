// The --poke reader.
#include "runner/poke.h"

#include "cli/cli_number.h"
#include "machine/machine_memory.h"

#include <string>

// Cuts the text at the first '=', reads each side as a number and writes *poke only once both have
// passed, so a failure leaves it as it was.
bool poke_parse(std::string_view text, Poke* poke, std::string* error, bool wide)
{
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        *error = "expected <addr>=<byte>, as in 0x1FF=2";
        return false;
    }
    const std::string_view address_text = text.substr(0, equals);
    const std::string_view value_text = text.substr(equals + 1);
    // `wide` moves only the address limit; the byte's is 255 either way.
    const uint32_t last_address = wide ? machine_xo_address_mask : machine_classic_address_mask;

    uint32_t address = 0;
    if (!cli_read_number(address_text, last_address, &address)) {
        *error = "address '" + std::string(address_text) + "' is not a number";
        return false;
    }
    // Tested apart from the reading, so that a number too large gets its own message with the
    // range in it.
    if (address > last_address) {
        *error = "address " + std::string(address_text) + " is out of range (0x000 to " + (wide ? "0xFFFF)" : "0xFFF)");
        return false;
    }
    uint32_t value = 0;
    if (!cli_read_number(value_text, 255, &value)) {
        *error = "byte '" + std::string(value_text) + "' is not a number";
        return false;
    }
    if (value > 255) {
        *error = "byte " + std::string(value_text) + " is out of range (0 to 255)";
        return false;
    }
    // Both limits have been tested by now, so the casts drop no bits.
    poke->address = static_cast<uint16_t>(address);
    poke->value = static_cast<uint8_t>(value);
    return true;
}
