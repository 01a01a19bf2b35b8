// The platforms' profiles and the quirks' names.
#include "machine/machine_profile.h"

#include <array>

namespace {

// The interpreter of 1977 on its 64x32 screen: no SUPER-CHIP words, the
// logic operations clear VF, shifts take Vy, the memory copies walk I on, a
// sprite waits for the next frame and is cut at the edges, and a key counts
// once it is let go.
constexpr MachineProfile chip8_profile = {
    .chip8_only = true,
    .vf_reset = true,
    .flag_after_result = true,
    .shift_from_vy = true,
    .memory_moves_i = true,
    .jump_by_vx = false,
    .clip = true,
    .display_wait = DisplayWait::always,
    .frame_timers = true,
    .lores_whole_scroll = false,
    .lores_big_sprite = LoresBigSprite::none,
    .hires_row_collisions = false,
    .key_on_release = true,
};

// SUPER-CHIP 1.1 on the HP 48: shifts in place, Bxnn adds Vx, clipped
// sprites, a frame wait only in 64x32 mode, half-pixel scrolls there, and in
// 128x64 mode a collision count by rows.
constexpr MachineProfile schip_legacy_profile = {
    .chip8_only = false,
    .vf_reset = false,
    .flag_after_result = true,
    .shift_from_vy = false,
    .memory_moves_i = false,
    .jump_by_vx = true,
    .clip = true,
    .display_wait = DisplayWait::lores_only,
    .frame_timers = true,
    .lores_whole_scroll = false,
    .lores_big_sprite = LoresBigSprite::eight_by_sixteen,
    .hires_row_collisions = true,
    .key_on_release = true,
};

// SUPER-CHIP as today's interpreters read it: the legacy machine with no frame
// wait, whole-pixel scrolls and 16x16 sprites in 64x32 mode too, and a plain
// collision flag.
constexpr MachineProfile schip_modern_profile = {
    .chip8_only = false,
    .vf_reset = false,
    .flag_after_result = true,
    .shift_from_vy = false,
    .memory_moves_i = false,
    .jump_by_vx = true,
    .clip = true,
    .display_wait = DisplayWait::never,
    .frame_timers = true,
    .lores_whole_scroll = true,
    .lores_big_sprite = LoresBigSprite::sixteen_by_sixteen,
    .hires_row_collisions = false,
    .key_on_release = true,
};

constexpr std::array profiles = {
    MachineProfileName{"vantrel", machine_profile_vantrel},
    MachineProfileName{"chip8", chip8_profile},
    MachineProfileName{"schip-legacy", schip_legacy_profile},
    MachineProfileName{"schip-modern", schip_modern_profile},
};

constexpr std::array quirks = {
    MachineQuirkName{"vf-reset", MachineQuirk::vf_reset},
    MachineQuirkName{"memory", MachineQuirk::memory},
    MachineQuirkName{"display-wait", MachineQuirk::display_wait},
    MachineQuirkName{"clip", MachineQuirk::clip},
    MachineQuirkName{"shift", MachineQuirk::shift},
    MachineQuirkName{"jump", MachineQuirk::jump},
};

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
    return quirks;
}

void machine_profile_set_quirk(MachineProfile* profile, MachineQuirk quirk, bool on)
{
    switch (quirk) {
    case MachineQuirk::vf_reset: profile->vf_reset = on; break;
    case MachineQuirk::memory: profile->memory_moves_i = on; break;
    case MachineQuirk::display_wait:
        profile->display_wait = on ? DisplayWait::always : DisplayWait::never;
        break;
    case MachineQuirk::clip: profile->clip = on; break;
    case MachineQuirk::shift: profile->shift_from_vy = !on; break;
    case MachineQuirk::jump: profile->jump_by_vx = on; break;
    }
}

bool machine_profile_has_quirk(const MachineProfile& profile, MachineQuirk quirk)
{
    switch (quirk) {
    case MachineQuirk::vf_reset: return profile.vf_reset;
    case MachineQuirk::memory: return profile.memory_moves_i;
    case MachineQuirk::display_wait: return profile.display_wait != DisplayWait::never;
    case MachineQuirk::clip: return profile.clip;
    case MachineQuirk::shift: return !profile.shift_from_vy;
    case MachineQuirk::jump: return profile.jump_by_vx;
    }
    return false;
}
