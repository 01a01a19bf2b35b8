// The platforms' profiles and the quirks' names.
#include "machine/machine_profile.h"

#include <array>

namespace {

// What the platforms other than vantrel share: they write VF after the
// result, count their timers in frames and take a key once it is let go.
constexpr MachineProfile frame_platform = [] {
    MachineProfile p = machine_profile_vantrel;
    p.flag_after_result = true;
    p.frame_timers = true;
    p.key_on_release = true;
    return p;
}();

// The interpreter of 1977 on its 64x32 screen: no SUPER-CHIP words, the
// logic operations clear VF, shifts take Vy, the memory copies walk I on, a
// sprite waits for the next frame and is cut at the edges.
constexpr MachineProfile chip8_profile = [] {
    MachineProfile p = frame_platform;
    p.chip8_only = true;
    p.vf_reset = true;
    p.shift_from_vy = true;
    p.memory_moves_i = true;
    p.clip = true;
    p.display_wait = DisplayWait::always;
    p.lores_big_sprite = LoresBigSprite::none;
    return p;
}();

// SUPER-CHIP 1.1 on the HP 48: shifts in place, Bxnn adds Vx, clipped
// sprites, a frame wait only in 64x32 mode, half-pixel scrolls there, and in
// 128x64 mode a collision count by rows.
constexpr MachineProfile schip_legacy_profile = [] {
    MachineProfile p = frame_platform;
    p.jump_by_vx = true;
    p.clip = true;
    p.display_wait = DisplayWait::lores_only;
    p.hires_row_collisions = true;
    return p;
}();

// SUPER-CHIP as today's interpreters read it: the legacy machine with no frame
// wait, whole-pixel scrolls and 16x16 sprites in 64x32 mode too, and a plain
// collision flag.
constexpr MachineProfile schip_modern_profile = [] {
    MachineProfile p = schip_legacy_profile;
    p.display_wait = DisplayWait::never;
    p.lores_whole_scroll = true;
    p.lores_big_sprite = LoresBigSprite::sixteen_by_sixteen;
    p.hires_row_collisions = false;
    return p;
}();

// CHIP-8 as the interpreters of today read it, for programs written since:
// the original machine without VF's reset and without the display wait.
constexpr MachineProfile chip8_modern_profile = [] {
    MachineProfile p = chip8_profile;
    p.vf_reset = false;
    p.display_wait = DisplayWait::never;
    return p;
}();

// CHIP-48 on the HP 48, 1990: still CHIP-8 only, but shifts in place, Bxnn
// adding Vx, and the memory copies leaving I on the last byte they copied.
constexpr MachineProfile chip48_profile = [] {
    MachineProfile p = chip8_modern_profile;
    p.shift_from_vy = false;
    p.jump_by_vx = true;
    p.memory_by_x = true;
    return p;
}();

// SUPER-CHIP 1.0, 1991: 1.1's machine, but with CHIP-48's memory copies.
constexpr MachineProfile schip_1_0_profile = [] {
    MachineProfile p = schip_legacy_profile;
    p.memory_moves_i = true;
    p.memory_by_x = true;
    return p;
}();

// XO-CHIP, the extension of today's interpreters: today's SUPER-CHIP with
// 64 KiB, two planes and its new words, and the original CHIP-8's shifts of
// Vy, memory copies that walk I on and Bnnn plus V0; sprites wrap.
constexpr MachineProfile xo_chip_profile = [] {
    MachineProfile p = schip_modern_profile;
    p.xo_chip = true;
    p.shift_from_vy = true;
    p.memory_moves_i = true;
    p.jump_by_vx = false;
    p.clip = false;
    return p;
}();

constexpr std::array profiles = {
    MachineProfileName{"vantrel", machine_profile_vantrel},   MachineProfileName{"chip8", chip8_profile},
    MachineProfileName{"schip-legacy", schip_legacy_profile}, MachineProfileName{"schip-modern", schip_modern_profile},
    MachineProfileName{"chip8-modern", chip8_modern_profile}, MachineProfileName{"chip48", chip48_profile},
    MachineProfileName{"schip-1.0", schip_1_0_profile},       MachineProfileName{"xo-chip", xo_chip_profile},
};

// Each quirk with the field it stands for: how it is switched and read.
// "shift" on means Vx is shifted in place; "display-wait" on means every
// Dxyn waits, and it counts as on when it applies in at least one mode. The
// two memory quirks are one three-way choice (I stays, moves by x + 1, moves
// by x), so each setter keeps memory_by_x within memory_moves_i.
struct QuirkField {
    MachineQuirkName name;
    void (*set)(MachineProfile* p, bool on);
    bool (*has)(const MachineProfile& p);
};

constexpr std::array quirks = {
    QuirkField{{"vf-reset", MachineQuirk::vf_reset},
               [](MachineProfile* p, bool on) { p->vf_reset = on; },
               [](const MachineProfile& p) { return p.vf_reset; }},
    QuirkField{{"memory", MachineQuirk::memory},
               [](MachineProfile* p, bool on) {
                   p->memory_moves_i = on;
                   p->memory_by_x = on && p->memory_by_x;
               },
               [](const MachineProfile& p) { return p.memory_moves_i; }},
    QuirkField{{"memory-by-x", MachineQuirk::memory_by_x},
               [](MachineProfile* p, bool on) {
                   p->memory_moves_i = on || p->memory_moves_i;
                   p->memory_by_x = on;
               },
               [](const MachineProfile& p) { return p.memory_moves_i && p.memory_by_x; }},
    QuirkField{{"display-wait", MachineQuirk::display_wait},
               [](MachineProfile* p, bool on) { p->display_wait = on ? DisplayWait::always : DisplayWait::never; },
               [](const MachineProfile& p) { return p.display_wait != DisplayWait::never; }},
    QuirkField{{"clip", MachineQuirk::clip},
               [](MachineProfile* p, bool on) { p->clip = on; },
               [](const MachineProfile& p) { return p.clip; }},
    QuirkField{{"shift", MachineQuirk::shift},
               [](MachineProfile* p, bool on) { p->shift_from_vy = !on; },
               [](const MachineProfile& p) { return !p.shift_from_vy; }},
    QuirkField{{"jump", MachineQuirk::jump},
               [](MachineProfile* p, bool on) { p->jump_by_vx = on; },
               [](const MachineProfile& p) { return p.jump_by_vx; }},
};

// The names alone, in the same order, for machine_quirks().
constexpr std::array quirk_names = [] {
    std::array<MachineQuirkName, quirks.size()> names{};
    for (size_t i = 0; i < quirks.size(); ++i)
        names[i] = quirks[i].name;
    return names;
}();

const QuirkField* field_of(MachineQuirk quirk)
{
    for (const QuirkField& q : quirks)
        if (q.name.quirk == quirk)
            return &q;
    return nullptr;
}

}  // namespace

std::span<const MachineProfileName> machine_profiles()
{
    return profiles;
}

const MachineProfile* machine_profile_named(std::string_view name)
{
    for (const MachineProfileName& p : profiles)
        if (p.name == name)
            return &p.profile;
    return nullptr;
}

std::span<const MachineQuirkName> machine_quirks()
{
    return quirk_names;
}

void machine_profile_set_quirk(MachineProfile* profile, MachineQuirk quirk, bool on)
{
    if (const QuirkField* q = field_of(quirk))
        q->set(profile, on);
}

bool machine_profile_has_quirk(const MachineProfile& profile, MachineQuirk quirk)
{
    const QuirkField* q = field_of(quirk);
    return q && q->has(profile);
}
