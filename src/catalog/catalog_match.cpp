// From a database entry to the profile, quirks, rate and colours that run the
// program as written.
#include "catalog/catalog.h"

#include <algorithm>
#include <array>

namespace {

// The machine's quirk switches, as --quirks names them.
enum class Switch : uint8_t { vf_reset, memory, memory_by_x, display_wait, clip, shift, jump };

constexpr std::array<std::string_view, 7> switch_names = {
    "vf-reset", "memory", "memory-by-x", "display-wait", "clip", "shift", "jump",
};

constexpr uint8_t switch_bit(Switch s)
{
    return static_cast<uint8_t>(1u << static_cast<unsigned>(s));
}

// The switches, as a bit set, for a complete set of the database's quirks.
// The two memory quirks fold into one three-way choice: I left alone
// (memory off, whatever memoryIncrementByX says), moved by x (memory and
// memory-by-x on), or moved by x + 1 (memory on, memory-by-x off).
constexpr uint8_t switches_of(uint8_t quirks)
{
    const auto has = [quirks](CatalogQuirk q) { return (quirks & catalog_quirk_bit(q)) != 0; };
    const bool moves_i = !has(CatalogQuirk::memory_leave_i_unchanged);
    uint8_t switches = 0;
    const auto set = [&switches](Switch s, bool on) {
        if (on)
            switches |= switch_bit(s);
    };
    set(Switch::vf_reset, has(CatalogQuirk::logic));
    set(Switch::memory, moves_i);
    set(Switch::memory_by_x, moves_i && has(CatalogQuirk::memory_increment_by_x));
    set(Switch::display_wait, has(CatalogQuirk::vblank));
    set(Switch::clip, !has(CatalogQuirk::wrap));
    set(Switch::shift, has(CatalogQuirk::shift));
    set(Switch::jump, has(CatalogQuirk::jump));
    return switches;
}

// The platform the database recommends: the first that runs the program as it
// is, else the first that runs it with quirks changed.
CatalogPlatform platform_of(const CatalogEntry& entry)
{
    return entry.platforms.empty() ? entry.quirky.front().platform : entry.platforms.front();
}

}  // namespace

std::span<const std::string_view> catalog_quirk_names()
{
    return switch_names;
}

CatalogMatch catalog_match(const CatalogEntry& entry)
{
    const CatalogPlatform platform = platform_of(entry);
    const CatalogPlatformName& name = catalog_platform_name(platform);
    const CatalogPlatformDefaults& defaults = catalog_platform_defaults(platform);

    CatalogMatch match;
    match.title = std::string(entry.title);
    if (!entry.year.empty())
        match.title += " (" + std::string(entry.year) + ")";
    match.platform = platform;
    match.platform_id = name.id;
    match.platform_name = name.name;
    match.profile = name.profile;

    // The profile already has the platform's quirks; only where the program
    // needs them otherwise is a switch set.
    uint8_t needed = defaults.quirks;
    const auto quirky = std::ranges::find(entry.quirky, platform, &CatalogQuirkyPlatform::platform);
    if (quirky != entry.quirky.end())
        needed = static_cast<uint8_t>((needed & ~quirky->quirks.given) | (quirky->quirks.on & quirky->quirks.given));
    const uint8_t have = switches_of(defaults.quirks);
    const uint8_t want = switches_of(needed);
    for (size_t i = 0; i < switch_names.size(); ++i) {
        const uint8_t bit = switch_bit(static_cast<Switch>(i));
        if ((have ^ want) & bit)
            match.quirks.push_back({switch_names[i], (want & bit) != 0});
    }

    match.rate = 60 * (entry.tickrate ? entry.tickrate : defaults.tickrate);
    match.has_colours = entry.has_colours;
    match.background = entry.background;
    match.foreground = entry.foreground;
    return match;
}
