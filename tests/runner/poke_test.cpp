// --poke values: the byte and address each names, and each kind of refusal.
#include "runner/poke.h"

#include <gtest/gtest.h>

namespace {

// Feeds poke_parse one text per row and checks both outcomes with the same test body. An accepted
// text must fill the record with the expected address and byte; a refused one must give the exact
// message and leave the record as it was. Addresses and bytes may be decimal or hexadecimal.
struct PokeCase {
    const char* name;
    std::string text;
    bool ok;
    Poke poke;          // when ok
    std::string error;  // when not
};

// The rows sit on both sides of each limit: 0xfff passes and 4096 is refused, as is byte 256.
// Messages repeat the number as it was written, so 0x1000 and 4096 differ though equal in value.
// The text splits at the first '=', which makes 2=3 the byte of 1=2=3.
const std::vector<PokeCase> poke_cases = {
    {"hex_address", "0x1FF=2", true, {0x1FF, 2}, ""},
    {"decimal_address_hex_byte", "512=0xFF", true, {0x200, 255}, ""},
    {"lower_case_hex_last_address", "0xfff=0", true, {0xFFF, 0}, ""},
    {"upper_case_prefix", "0X10=0x0a", true, {0x10, 10}, ""},
    {"address_zero", "0=255", true, {0, 255}, ""},
    {"no_equals", "0x1FF", false, {}, "expected <addr>=<byte>, as in 0x1FF=2"},
    {"no_address", "=2", false, {}, "address '' is not a number"},
    {"prefix_alone", "0x=1", false, {}, "address '0x' is not a number"},
    {"negative_address", "-1=2", false, {}, "address '-1' is not a number"},
    {"address_past_memory", "0x1000=1", false, {}, "address 0x1000 is out of range (0x000 to 0xFFF)"},
    {"decimal_address_past_memory", "4096=1", false, {}, "address 4096 is out of range (0x000 to 0xFFF)"},
    {"huge_address",
     "99999999999999999999=1",
     false,
     {},
     "address 99999999999999999999 is out of range (0x000 to 0xFFF)"},
    {"no_byte", "0x1FF=", false, {}, "byte '' is not a number"},
    {"byte_too_large", "0x1FF=256", false, {}, "byte 256 is out of range (0 to 255)"},
    {"hex_byte_too_large", "0x1FF=0x100", false, {}, "byte 0x100 is out of range (0 to 255)"},
    {"second_equals", "1=2=3", false, {}, "byte '2=3' is not a number"},
    {"garbage_byte", "0x200=zz", false, {}, "byte 'zz' is not a number"},
};

class PokeParse : public ::testing::TestWithParam<PokeCase> {};

TEST_P(PokeParse, NamesTheByteOrSaysWhatIsWrong)
{
    const PokeCase& c = GetParam();
    // No row expects this address and byte, so a success that stored nothing and a refusal that
    // stored something both show up.
    Poke poke{0xABC, 0xCD};
    std::string error;
    EXPECT_EQ(poke_parse(c.text, &poke, &error), c.ok);
    if (c.ok) {
        EXPECT_EQ(poke, c.poke);
    } else {
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(poke, (Poke{0xABC, 0xCD})) << "a refused poke leaves its record alone";
    }
}

INSTANTIATE_TEST_SUITE_P(Pokes, PokeParse, ::testing::ValuesIn(poke_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
