// SHA-1 against the FIPS 180 examples and the lengths at which the padding
// changes shape (digests of the longer runs of 'a' from coreutils' sha1sum).
#include "catalog/catalog_sha1.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Takes text, so the tables below can give their inputs as string literals, and returns hex, so a
// mismatch prints as readable digests.
std::string sha1_of(const std::string& text)
{
    // Only a view of the text's own bytes; text.size() sets the length, so a zero byte inside
    // would be hashed too.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    return catalog_sha1_hex(catalog_sha1({bytes, text.size()}));
}

TEST(CatalogSha1, MatchesTheStandardExamples)
{
    struct Case {
        std::string input;
        const char* digest;
    };
    const std::vector<Case> cases = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        // 56 bytes: the length no longer fits in the first block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmno"
         "pqrstnopqrstu",
         "a49b2446a02c645bf419f995b67091253a04a259"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    // A failure is labelled with the length, since the last input is a million characters long.
    for (const Case& c : cases)
        EXPECT_EQ(sha1_of(c.input), c.digest) << c.input.size() << " bytes";
}

TEST(CatalogSha1, PadsEveryLengthAroundABlockEdge)
{
    struct Case {
        size_t length;
        const char* digest;
    };
    // Padding needs a marker byte and an eight-byte length: 55 + 1 + 8 = 64 fills one block
    // exactly, and 119 + 1 + 8 = 128 fills two. At 63 only the marker still fits, and at 120 the
    // length spills into a third block.
    const std::vector<Case> cases = {
        {55, "c1c8bbdc22796e28c0e15163d20899b65621d65a"},  // marker and length just fit
        {63, "03f09f5b158a7a8cdad920bddc29b81c18a551f5"},
        {64, "0098ba824b5c16427bd7a1122a5a442a25ec644d"},  // one whole block, padding alone
        {65, "11655326c708d70319be2610e8a57d9a5b959d3b"},
        {119, "ee971065aaa017e0632a8ca6c77bb3bf8b1dfc56"},
        {120, "f34c1488385346a55709ba056ddd08280dd4c6d6"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sha1_of(std::string(c.length, 'a')), c.digest) << c.length << " bytes";
}

TEST(CatalogSha1, ReadsEveryByteValueAsUnsigned)
{
    // Bytes from 0x80 up would turn negative if read as signed and spoil the words they are packed
    // into.
    std::vector<uint8_t> bytes(256);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(catalog_sha1_hex(catalog_sha1(bytes)), "4916d6bdb7f78e6803698cab32d1586ea457dfc8");
}

TEST(CatalogSha1, HexReadsBackEitherCaseAndRefusesAnythingElse)
{
    const CatalogSha1 digest = catalog_sha1({});
    EXPECT_EQ(catalog_sha1_from_hex("da39a3ee5e6b4b0d3255bfef95601890afd80709"), digest);
    EXPECT_EQ(catalog_sha1_from_hex("DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"), digest);
    // In order: nothing, 39 digits, 41 digits, then two of the right length, 40, that only a check
    // of each character can refuse: a final 'g' and a leading space.
    for (const char* bad : {"", "da39a3ee5e6b4b0d3255bfef95601890afd8070", "da39a3ee5e6b4b0d3255bfef95601890afd807090",
                            "da39a3ee5e6b4b0d3255bfef95601890afd8070g", " a39a3ee5e6b4b0d3255bfef95601890afd80709"})
        EXPECT_EQ(catalog_sha1_from_hex(bad), std::nullopt) << '"' << bad << '"';
}

}  // namespace
