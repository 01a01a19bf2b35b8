// The platform a program was written for: the behaviours in which the
// machines that ran CHIP-8 programs differ from each other. A zeroed record is
// vantrel's own machine, so every field names a departure from it, and a
// front end that never sets a profile (vantrel) gets vantrel's behaviour.
//
// The profiles a front end can choose and the single behaviours ("quirks")
// that can be switched on top of one are named here, with their command-line
// names, so that every front end spells them alike.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// How wide and tall Dxy0 draws in 64x32 mode.
enum class LoresBigSprite : uint8_t {
    eight_by_sixteen,    // 8 wide, 16 rows of one byte
    none,                // draws nothing and reports no collision
    sixteen_by_sixteen,  // 16 wide, 16 rows of two bytes, as in 128x64 mode
};

// When Dxyn waits for the next frame.
enum class DisplayWait : uint8_t {
    never,
    always,
    lores_only,  // only in 64x32 mode
};

struct MachineProfile {
    bool chip8_only;         // 00Cn, 00FB..00FF, Fx30, Fx75, Fx85 are undefined
    bool vf_reset;           // 8xy1, 8xy2, 8xy3 set VF to 0
    bool flag_after_result;  // 8xy5, 8xy6, 8xy7, 8xyE write VF last, as 8xy4 does
    bool shift_from_vy;      // 8xy6, 8xyE: Vx := Vy shifted (else Vx shifted in place)
    bool memory_moves_i;     // Fx55, Fx65 leave I at I + x + 1
    bool memory_by_x;        // ... or at I + x (only with memory_moves_i)
    bool jump_by_vx;         // Bxnn jumps to xnn + Vx (else nnn + V0)
    bool clip;               // sprites are cut at the screen's edges instead of wrapping
    DisplayWait display_wait;
    bool frame_timers;        // timers fall by 1 every 1/60 s (else vantrel's 3 every 50 ms)
    bool lores_whole_scroll;  // in 64x32 mode scrolls move whole pixels (else half a pixel a unit)
    LoresBigSprite lores_big_sprite;
    bool hires_row_collisions;  // in 128x64 mode VF counts colliding and cut-off rows
    bool key_on_release;        // Fx0A waits for a press and its release
    // XO-CHIP: 64 KiB reached through I and PC (both wrap there), the words
    // F000 nnnn, 5xy2, 5xy3, Fn01, F002, Fx3A and 00Dn, skips that pass over
    // all four bytes of F000 nnnn, sprites, clears and scrolls on the selected
    // planes, 16 flag bytes, 16 return addresses, and 00FE / 00FF clear the
    // screen when they change the mode.
    bool xo_chip;

    bool operator==(const MachineProfile&) const = default;
};

inline constexpr MachineProfile machine_profile_vantrel{};

struct MachineProfileName {
    std::string_view name;
    MachineProfile profile;
};

// The profiles, vantrel's first.
std::span<const MachineProfileName> machine_profiles();

// The profile called `name`, or null when there is none of that name.
const MachineProfile* machine_profile_named(std::string_view name);

// The quirks that can be switched one by one, by name.
enum class MachineQuirk : uint8_t { vf_reset, memory, display_wait, clip, shift, jump, memory_by_x };

struct MachineQuirkName {
    std::string_view name;
    MachineQuirk quirk;
};

std::span<const MachineQuirkName> machine_quirks();

// Switches one quirk on or off in `profile`. "shift" on means Vx is shifted in
// place; "display-wait" on means every Dxyn waits, in either mode.
// "memory-by-x" on means I moves by x, so it turns "memory" on as well;
// "memory" off means I stays, so it turns "memory-by-x" off as well; and
// "-memory-by-x" keeps I moving, by x + 1.
void machine_profile_set_quirk(MachineProfile* profile, MachineQuirk quirk, bool on);

// Whether a quirk is in force. "display-wait" counts as in force when it
// applies in at least one mode.
bool machine_profile_has_quirk(const MachineProfile& profile, MachineQuirk quirk);
