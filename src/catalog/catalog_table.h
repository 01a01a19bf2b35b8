// The program database as compiled into the programs: one entry per known
// program file, generated at build time from third_party/chip-8-database by
// tools/catalog. Only what a front end needs to choose a platform is kept.
#pragma once

#include "catalog/catalog_platform.h"
#include "catalog/catalog_sha1.h"

#include <cstdint>
#include <span>
#include <string_view>

// A platform on which the program runs only with some quirks changed.
struct CatalogQuirkyPlatform {
    CatalogPlatform platform;
    CatalogQuirkSet quirks;
};

struct CatalogEntry {
    CatalogSha1 sha1;
    std::string_view title;
    std::string_view year;                          // "2014", or as vague as the database ("199x"); "" when unknown
    std::span<const CatalogPlatform> platforms;     // best first; may be empty when quirky is not
    std::span<const CatalogQuirkyPlatform> quirky;  // in the database's order
    uint32_t tickrate;                              // instructions per 1/60 s frame; 0: the platform's
    bool has_colours;
    uint32_t background;  // 0xRRGGBB
    uint32_t foreground;
};

struct CatalogPlatformDefaults {
    uint32_t tickrate;  // instructions per 1/60 s frame
    uint8_t quirks;     // bit per CatalogQuirk: those that are on; every one is named
};

// Every entry, sorted by SHA-1, no two alike.
std::span<const CatalogEntry> catalog_entries();

const CatalogPlatformDefaults& catalog_platform_defaults(CatalogPlatform platform);
