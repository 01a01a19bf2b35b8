// The platforms and quirks of the CHIP-8 program database, by the ids its
// files use, and what each platform is called here. The table generator and
// the lookup both read these tables, so an id the database adds and we do not
// know stops the build instead of being dropped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

enum class CatalogPlatform : uint8_t {
    original_chip8,
    hybrid_vip,
    modern_chip8,
    chip8x,
    chip48,
    superchip1,
    superchip,
    megachip8,
    xochip,
};

inline constexpr size_t catalog_platform_count = 9;

struct CatalogPlatformName {
    CatalogPlatform platform;
    std::string_view id;       // the database's id
    std::string_view name;     // for messages: "CHIP-8", "SUPER-CHIP 1.1"
    std::string_view profile;  // the machine profile that runs its programs; "" for none
};

// In the order of CatalogPlatform, so that a platform indexes its own row.
inline constexpr std::array<CatalogPlatformName, catalog_platform_count> catalog_platform_names = {{
    {CatalogPlatform::original_chip8, "originalChip8", "CHIP-8", "chip8"},
    // The VIP's machine-code calls (0nnn) a hybrid program makes stay undefined.
    {CatalogPlatform::hybrid_vip, "hybridVIP", "CHIP-8", "chip8"},
    {CatalogPlatform::modern_chip8, "modernChip8", "CHIP-8", "chip8-modern"},
    {CatalogPlatform::chip8x, "chip8x", "CHIP-8X", ""},
    {CatalogPlatform::chip48, "chip48", "CHIP-48", "chip48"},
    {CatalogPlatform::superchip1, "superchip1", "SUPER-CHIP 1.0", "schip-1.0"},
    {CatalogPlatform::superchip, "superchip", "SUPER-CHIP 1.1", "schip-legacy"},
    {CatalogPlatform::megachip8, "megachip8", "MEGA-CHIP", ""},
    {CatalogPlatform::xochip, "xochip", "XO-CHIP", "xo-chip"},
}};

constexpr const CatalogPlatformName& catalog_platform_name(CatalogPlatform platform)
{
    return catalog_platform_names[static_cast<size_t>(platform)];
}

constexpr std::optional<CatalogPlatform> catalog_platform_from_id(std::string_view id)
{
    for (const CatalogPlatformName& p : catalog_platform_names)
        if (p.id == id)
            return p.platform;
    return std::nullopt;
}

// The database's quirks, each a behaviour that some platforms have.
enum class CatalogQuirk : uint8_t {
    shift,                     // 8xy6/8xyE shift Vx in place
    memory_increment_by_x,     // Fx55/Fx65 add x to I, not x + 1
    memory_leave_i_unchanged,  // Fx55/Fx65 leave I unchanged
    wrap,                      // sprites wrap around the edges instead of being cut
    jump,                      // Bxnn jumps to xnn + Vx
    vblank,                    // Dxyn waits for the next frame
    logic,                     // 8xy1/8xy2/8xy3 set VF to 0
};

inline constexpr size_t catalog_quirk_count = 7;

// In the order of CatalogQuirk.
inline constexpr std::array<std::string_view, catalog_quirk_count> catalog_quirk_ids = {
    "shift", "memoryIncrementByX", "memoryLeaveIUnchanged", "wrap", "jump", "vblank", "logic",
};

constexpr std::optional<CatalogQuirk> catalog_quirk_from_id(std::string_view id)
{
    for (size_t i = 0; i < catalog_quirk_ids.size(); ++i)
        if (catalog_quirk_ids[i] == id)
            return static_cast<CatalogQuirk>(i);
    return std::nullopt;
}

constexpr uint8_t catalog_quirk_bit(CatalogQuirk quirk)
{
    return static_cast<uint8_t>(1u << static_cast<unsigned>(quirk));
}

// Some of the database's quirks: `given` says which are named, `on` which of
// those are true.
struct CatalogQuirkSet {
    uint8_t given;
    uint8_t on;

    bool operator==(const CatalogQuirkSet&) const = default;
};

// Where a platform's quirk set leaves a quirk unnamed, the database's default
// holds; the generator fills those in, so a platform's set names them all.
inline constexpr uint8_t catalog_quirks_all = (1u << catalog_quirk_count) - 1;
