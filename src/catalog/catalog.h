// The program database: which platform a program file was written for, known
// by the file's SHA-1, and what a front end needs to run it as written.
// Core-free: it names profiles and quirks by their command-line names, and
// the front end applies them.
#pragma once

#include "catalog/catalog_platform.h"
#include "catalog/catalog_sha1.h"
#include "catalog/catalog_table.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One quirk as --quirks names it, to be switched on or off.
struct CatalogQuirkSetting {
    std::string_view name;
    bool on;

    bool operator==(const CatalogQuirkSetting&) const = default;
};

struct CatalogMatch {
    std::string title;               // with the year: "Br8kout (2014)"
    CatalogPlatform platform;        // the one the database recommends
    std::string_view platform_id;    // the database's id: "modernChip8"
    std::string_view platform_name;  // for messages: "CHIP-8"
    std::string_view profile;        // the profile to run it on; "" when none can
    // The quirks in which the program departs from its platform, in the order
    // of the quirk table; none for most programs.
    std::vector<CatalogQuirkSetting> quirks;
    uint32_t rate;  // instructions per second: 60 x the tick rate
    bool has_colours;
    uint32_t background;  // 0xRRGGBB
    uint32_t foreground;
};

// The entry of the file with this SHA-1, or null when the database does not know it.
const CatalogEntry* catalog_find(const CatalogSha1& sha1);

// The entry of a program file, by its bytes.
const CatalogEntry* catalog_find_program(std::span<const uint8_t> program);

// The entry names at least one platform, plain or quirky, as every entry of the table does.
CatalogMatch catalog_match(const CatalogEntry& entry);

// The quirk names catalog_match gives, in its order: "vf-reset", "memory",
// "memory-by-x", "display-wait", "clip", "shift", "jump".
std::span<const std::string_view> catalog_quirk_names();
