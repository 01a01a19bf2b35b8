// The database and the machine agree: every profile and quirk it names is
// the machine's, and each profile has the quirks the database gives its
// platform, since an entry's overrides are measured against those.
#include "catalog/catalog.h"
#include "machine/machine_profile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CatalogProfiles, EveryQuirkNameIsAMachineQuirk)
{
    for (const std::string_view name : catalog_quirk_names()) {
        bool found = false;
        for (const MachineQuirkName& q : machine_quirks())
            found = found || q.name == name;
        EXPECT_TRUE(found) << name;
    }
}

// The database's quirks of a platform, as the machine's switches are named.
struct Switches {
    bool vf_reset, memory, memory_by_x, display_wait, clip, shift, jump;
    bool operator==(const Switches&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Switches& s)
{
    return os << "vf-reset " << s.vf_reset << ", memory " << s.memory << ", memory-by-x " << s.memory_by_x
              << ", display-wait " << s.display_wait << ", clip " << s.clip << ", shift " << s.shift << ", jump "
              << s.jump;
}

Switches of_database(CatalogPlatform platform)
{
    const uint8_t quirks = catalog_platform_defaults(platform).quirks;
    const auto has = [quirks](CatalogQuirk q) { return (quirks & catalog_quirk_bit(q)) != 0; };
    const bool moves_i = !has(CatalogQuirk::memory_leave_i_unchanged);
    return {has(CatalogQuirk::logic),
            moves_i,
            moves_i && has(CatalogQuirk::memory_increment_by_x),
            has(CatalogQuirk::vblank),
            !has(CatalogQuirk::wrap),
            has(CatalogQuirk::shift),
            has(CatalogQuirk::jump)};
}

Switches of_machine(const MachineProfile& p)
{
    using Q = MachineQuirk;
    const auto has = [&p](Q q) { return machine_profile_has_quirk(p, q); };
    return {has(Q::vf_reset), has(Q::memory), has(Q::memory_by_x), has(Q::display_wait),
            has(Q::clip),     has(Q::shift),  has(Q::jump)};
}

TEST(CatalogProfiles, EachPlatformsProfileHasThePlatformsQuirks)
{
    for (const CatalogPlatformName& name : catalog_platform_names) {
        if (name.profile.empty())
            continue;
        SCOPED_TRACE(std::string(name.id) + " -> " + std::string(name.profile));
        const MachineProfile* profile = machine_profile_named(name.profile);
        if (!profile) {
            // XO-CHIP's machine is still to come; auto refuses its programs meanwhile.
            EXPECT_EQ(name.profile, "xo-chip");
            continue;
        }
        Switches want = of_database(name.platform);
        // SUPER-CHIP 1.0 and 1.1 waited for the display in 64x32 mode, which
        // the database does not record.
        if (name.platform == CatalogPlatform::superchip || name.platform == CatalogPlatform::superchip1)
            want.display_wait = true;
        EXPECT_EQ(of_machine(*profile), want);
    }
}

}  // namespace
