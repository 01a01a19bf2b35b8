// Reading a number that a command-line value spells out in text of its own
// (--poke=0x1FF=2), as opposed to an option that argtable2 reads whole.
#pragma once

#include <cstdint>
#include <string_view>

// Decimal, or hexadecimal after 0x / 0X, into *value. False for anything
// else; a value past `limit` comes back as limit + 1, so that the caller can
// tell "too large" from "not a number" without overflow.
bool cli_read_number(std::string_view text, uint32_t limit, uint32_t* value);
