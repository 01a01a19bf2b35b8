// The database as compiled in: finding a program file's entry, and turning
// the entry into a profile, quirks, a rate and colours. Real entries are named
// by their title and SHA-1; the platforms and quirk mixes that no real entry
// has come as entries made here.
#include "catalog/catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Quirks = std::vector<CatalogQuirkSetting>;

struct Expected {
    std::string title;
    std::string_view platform_id;
    std::string_view platform_name;
    std::string_view profile;
    Quirks quirks;
    uint32_t rate;
    bool has_colours = false;
    uint32_t background = 0;
    uint32_t foreground = 0;
};

void expect_match(const CatalogMatch& got, const Expected& want)
{
    EXPECT_EQ(got.title, want.title);
    EXPECT_EQ(got.platform_id, want.platform_id);
    EXPECT_EQ(got.platform_name, want.platform_name);
    EXPECT_EQ(got.profile, want.profile);
    EXPECT_EQ(got.quirks, want.quirks);
    EXPECT_EQ(got.rate, want.rate);
    EXPECT_EQ(got.has_colours, want.has_colours);
    if (want.has_colours) {
        EXPECT_EQ(got.background, want.background);
        EXPECT_EQ(got.foreground, want.foreground);
    }
}

CatalogSha1 digest(const char* hex)
{
    return catalog_sha1_from_hex(hex).value();
}

TEST(CatalogMatch, RealEntriesGiveTheirPlatformsProfileRateAndColours)
{
    struct Case {
        const char* sha1;
        Expected want;
    };
    const std::vector<Case> cases = {
        // One platform, a tick rate and colours of its own.
        {"31fc1c53cc610a9f4b9c5705c5a0f33fc028d123",
         {"Br8kout (2014)", "modernChip8", "CHIP-8", "chip8-modern", {}, 60 * 7, true, 0xca2553, 0xff84fe}},
        // Several platforms: the first is the one to run it on.
        {"5f518084744bf3cb8733f6e5454dfd1634320563", {"Tetris (1991)", "chip48", "CHIP-48", "chip48", {}, 60 * 30}},
        {"6363d99ed28b958faa1ff03f3e86724fa498ad47",
         {"KEYPAD TEST (2006)", "originalChip8", "CHIP-8", "chip8", {}, 60 * 15}},
        // Four colours (XO-CHIP's planes): the first two are the background and foreground.
        {"11c68038d64a09be549a6c1e50724808914d8991",
         {"Octojam 2 Title (2015)", "modernChip8", "CHIP-8", "chip8-modern", {}, 60 * 7, true, 0xaa4400, 0xffaa00}},
        {"e6af47843f0ecc3302027a3756dd7b389a15e437",
         {"Black Rainbow (2016)",
          "superchip",
          "SUPER-CHIP 1.1",
          "schip-legacy",
          {},
          60 * 20,
          true,
          0x808080,
          0xd3d3d3}},
        {"1bdb4ddaa7049266fa3226851f28855a365cfd12", {"Syzygy (1990)", "chip48", "CHIP-48", "chip48", {}, 60 * 30}},
        // The VIP with machine-code calls runs on the plain CHIP-8 profile; no release date, no year.
        {"016345d75eef34448840845a9590d41e6bfdf46a", {"Clock Program", "hybridVIP", "CHIP-8", "chip8", {}, 60 * 15}},
        // The file's own release (1996) is more exact than its program's (1978).
        {"d6fa9dc9005dc0496f39ba52fef56f9fd0a5a158",
         {"Kaleidoscope (1996)", "originalChip8", "CHIP-8", "chip8", {}, 60 * 15}},
        {"b9272ae1acdaaa79ab649f6b48b72088ca2b1d74", {"Maze (199x)", "originalChip8", "CHIP-8", "chip8", {}, 60 * 15}},
        // quirkyPlatforms on its own platform: sprites cut at the edges, XO-CHIP's
        // being to wrap them.
        {"440c5fbe9f5f840e76c308738fb0d37772d66674",
         {"Super NeatBoy (2020)",
          "xochip",
          "XO-CHIP",
          "xo-chip",
          {{"clip", true}},
          60 * 1000,
          true,
          0x100010,
          0xe6e6fa}},
        // No platform that runs it as it is, one that does with changes:
        // SUPER-CHIP 1.1 with the memory copies moving I and shifts reading Vy.
        {"df5ced9c20d00bf7be7d3361d76f27d0d577abfb",
         {"Horsey Jump (2015)",
          "superchip",
          "SUPER-CHIP 1.1",
          "schip-legacy",
          {{"memory", true}, {"shift", false}},
          60 * 20,
          true,
          0x006c00,
          0xc3c3c3}},
        {"45f7c33b284b0f3e1393f0dd97e4b3b9fd9c63c9",
         {"Horsey Jump (2015)",
          "superchip",
          "SUPER-CHIP 1.1",
          "schip-legacy",
          {{"memory", true}, {"shift", false}},
          60 * 30}},
        // The VIP with the memory copies leaving I alone.
        {"ac621d9fcada302ba6965768229ef130630bc525",
         {"Astro Dodge (2008)", "originalChip8", "CHIP-8", "chip8", {{"memory", false}}, 60 * 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want.title + " " + c.sha1);
        const CatalogEntry* entry = catalog_find(digest(c.sha1));
        ASSERT_NE(entry, nullptr);
        expect_match(catalog_match(*entry), c.want);
    }
}

// An entry of the kind the table holds, for the mixes no real entry has.
struct MadeEntry {
    std::vector<CatalogPlatform> platforms;
    std::vector<std::pair<CatalogPlatform, std::vector<std::pair<CatalogQuirk, bool>>>> quirky;
    uint32_t tickrate = 0;
};

CatalogMatch match_made(const MadeEntry& made)
{
    std::vector<CatalogQuirkyPlatform> quirky;
    for (const auto& [platform, quirks] : made.quirky) {
        CatalogQuirkSet set{0, 0};
        for (const auto& [quirk, on] : quirks) {
            set.given |= catalog_quirk_bit(quirk);
            if (on)
                set.on |= catalog_quirk_bit(quirk);
        }
        quirky.push_back({platform, set});
    }
    const CatalogEntry entry = {{}, "Made", "", made.platforms, quirky, made.tickrate, false, 0, 0};
    return catalog_match(entry);
}

TEST(CatalogMatch, PlatformsAndQuirkMixesGiveTheProfileAndSwitches)
{
    using P = CatalogPlatform;
    using Q = CatalogQuirk;
    struct Case {
        const char* what;
        MadeEntry entry;
        std::string_view profile;
        Quirks quirks;
        uint32_t rate;
    };
    const std::vector<Case> cases = {
        {"SUPER-CHIP 1.0", {{P::superchip1}, {}}, "schip-1.0", {}, 60 * 30},
        {"CHIP-8X runs on none", {{P::chip8x}, {}}, "", {}, 60 * 15},
        {"MEGA-CHIP runs on none", {{P::megachip8}, {}}, "", {}, 60 * 1000},
        {"a tick rate of its own wins", {{P::modern_chip8}, {}, 100}, "chip8-modern", {}, 60 * 100},
        {"the highest tick rate in the database", {{P::superchip}, {}, 200000}, "schip-legacy", {}, 12000000},
        // Leaving I alone wins over moving it by x: SUPER-CHIP 1.1 stays as it is.
        {"by x while I is left alone",
         {{P::superchip}, {{P::superchip, {{Q::memory_increment_by_x, true}}}}},
         "schip-legacy",
         {},
         60 * 30},
        {"I moved by x on SUPER-CHIP 1.1",
         {{P::superchip}, {{P::superchip, {{Q::memory_leave_i_unchanged, false}, {Q::memory_increment_by_x, true}}}}},
         "schip-legacy",
         {{"memory", true}, {"memory-by-x", true}},
         60 * 30},
        {"I moved by x + 1 on CHIP-48",
         {{P::chip48}, {{P::chip48, {{Q::memory_increment_by_x, false}}}}},
         "chip48",
         {{"memory-by-x", false}},
         60 * 30},
        {"I left alone on CHIP-48",
         {{P::chip48}, {{P::chip48, {{Q::memory_leave_i_unchanged, true}}}}},
         "chip48",
         {{"memory", false}, {"memory-by-x", false}},
         60 * 30},
        {"every other quirk turned on modern CHIP-8",
         {{P::modern_chip8},
          {{P::modern_chip8,
            {{Q::logic, true}, {Q::vblank, true}, {Q::wrap, true}, {Q::shift, true}, {Q::jump, true}}}}},
         "chip8-modern",
         {{"vf-reset", true}, {"display-wait", true}, {"clip", false}, {"shift", true}, {"jump", true}},
         60 * 12},
        {"the VIP's own quirks restated change nothing",
         {{P::original_chip8},
          {{P::original_chip8,
            {{Q::logic, true},
             {Q::vblank, true},
             {Q::wrap, false},
             {Q::shift, false},
             {Q::jump, false},
             {Q::memory_leave_i_unchanged, false},
             {Q::memory_increment_by_x, false}}}}},
         "chip8",
         {},
         60 * 15},
        {"quirks for a platform other than the first are not applied",
         {{P::modern_chip8}, {{P::superchip, {{Q::vblank, true}}}}},
         "chip8-modern",
         {},
         60 * 12},
        {"with no plain platform the first quirky one is chosen",
         {{}, {{P::chip48, {{Q::jump, false}}}, {P::superchip, {{Q::shift, false}}}}},
         "chip48",
         {{"jump", false}},
         60 * 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CatalogMatch got = match_made(c.entry);
        EXPECT_EQ(got.profile, c.profile);
        EXPECT_EQ(got.quirks, c.quirks);
        EXPECT_EQ(got.rate, c.rate);
    }
}

TEST(CatalogMatch, AnUnsupportedPlatformIsNamedForTheMessage)
{
    for (const auto& [platform, id, name] : {std::tuple{CatalogPlatform::chip8x, "chip8x", "CHIP-8X"},
                                             std::tuple{CatalogPlatform::megachip8, "megachip8", "MEGA-CHIP"}}) {
        const CatalogMatch got = match_made({{platform}, {}});
        EXPECT_EQ(got.profile, "");
        EXPECT_EQ(got.platform_id, id);
        EXPECT_EQ(got.platform_name, name);
        EXPECT_EQ(got.title, "Made");
    }
}

TEST(CatalogFind, AFileTheDatabaseDoesNotKnowHasNoEntry)
{
    const std::vector<uint8_t> program = {0x00, 0xE0, 0x12, 0x02};  // CLS, then a jump to itself
    EXPECT_EQ(catalog_find_program(program), nullptr);
    EXPECT_EQ(catalog_find_program({}), nullptr);

    // Next to a known digest, and past either end of the table.
    CatalogSha1 near = digest("31fc1c53cc610a9f4b9c5705c5a0f33fc028d123");
    near.back() ^= 1;
    EXPECT_EQ(catalog_find(near), nullptr);
    CatalogSha1 lowest{};
    CatalogSha1 highest;
    highest.fill(0xFF);
    EXPECT_EQ(catalog_find(lowest), nullptr);
    EXPECT_EQ(catalog_find(highest), nullptr);
}

TEST(CatalogFind, EveryFileOfTheDatabaseIsFoundByItsDigest)
{
    // sha1-hashes.json lists 543 files.
    const std::span<const CatalogEntry> entries = catalog_entries();
    ASSERT_EQ(entries.size(), 543u);
    for (const CatalogEntry& entry : entries) {
        SCOPED_TRACE(catalog_sha1_hex(entry.sha1));
        EXPECT_EQ(catalog_find(entry.sha1), &entry);
        EXPECT_FALSE(entry.title.empty());
        EXPECT_FALSE(entry.platforms.empty() && entry.quirky.empty());
    }
}

}  // namespace
