// The instruction interpreter: one CHIP-8 / SUPER-CHIP instruction per call.
//
//   word   group (15..12)   x (11..8)   y (7..4)   n (3..0)
//                           nnn = bits 11..0        kk = bits 7..0
//
// PC is advanced past the word before it is decoded, so every instruction
// sees PC at the word that follows it. An undefined word returns
// machine_step_undefined with nothing but that advance done; 00FD returns
// machine_step_ended and leaves ending the process to the front end.
//
// The machine's profile decides the points in which the platforms differ
// (m->profile, zeroed for vantrel's own machine); vantrel's path through each
// instruction stays the short one, the others branch off it.
//
// Every address taken from I is reduced to 12 bits at the moment of access
// (16 under XO-CHIP, whose memory is the record's whole 64 KiB), the fetch,
// the stack and the flag store are bounded here and key numbers by
// machine_key_held, so no word and no register contents can reach outside the
// Machine record.
//
// The interpreter is compiled twice from one text: for XO-CHIP (Xo = true),
// with its 64 KiB, its words and its skips, and for every other platform,
// whose path then holds no test of them at all: machine_step_xo and
// machine_step_classic. machine_step (machine.h) picks one by the profile,
// inlined in its caller.
#include "machine/fonts.h"
#include "machine/machine.h"
#include "machine/machine_decode.h"

#include <algorithm>
#include <array>

namespace {

constexpr MachineStep step_done = machine_step_done;
constexpr MachineStep step_undefined = machine_step_undefined;

constexpr uint8_t deepest_call = 15;     // stack[1..15]
constexpr uint8_t deepest_xo_call = 16;  // stack[1..16]
constexpr uint8_t classic_flags = 8;     // user_flags[0..7]

// Cxkk's generator: a 64-bit linear congruential sequence (Knuth's MMIX
// constants). Its top byte is the draw: the high bits of such a sequence are
// its good ones, and one multiply-add per draw keeps Cxkk cheap.
constexpr uint64_t random_multiplier = 6364136223846793005u;
constexpr uint64_t random_increment = 1442695040888963407u;

uint8_t random_byte(Machine* m)
{
    m->random_state = m->random_state * random_multiplier + random_increment;
    return static_cast<uint8_t>(m->random_state >> 56);
}

template <bool Xo>
constexpr uint16_t address_mask = Xo ? machine_xo_address_mask : machine_classic_address_mask;

// Passes over the next word; PC already points at it. XO-CHIP's skips pass
// over both words of F000 nnnn.
template <bool Xo>
void skip_if(Machine* m, bool condition)
{
    if (!condition)
        return;
    uint16_t word = 0;
    if (Xo && machine_fetch(m->memory, m->PC, &word, true) && word == machine_long_load_word)
        m->PC += 4;
    else
        m->PC += 2;
}

template <bool Xo>
uint8_t& memory_at(Machine* m, uint32_t address)
{
    return m->memory[address & address_mask<Xo>];
}

// The sprite of Dxyn as the display reads it: n bytes, or up to 32 for n = 0
// (16 for an 8x16 sprite, 32 for a 16x16 one), for each selected plane. Near
// the top of the platform's memory the bytes continue at 0x000, gathered into
// `scratch` so the display never reads past it.
template <bool Xo>
const uint8_t* sprite_bytes(Machine* m, uint8_t n, bool wide_rule, std::array<uint8_t, 64>* scratch)
{
    constexpr uint32_t mask = address_mask<Xo>;
    const uint32_t start = m->I & mask;
    const uint32_t count =
        static_cast<uint32_t>(display_sprite_bytes(&m->display, n, wide_rule) * display_selected_planes(m->display));
    if (start + count <= mask + 1u)
        return &m->memory[start];
    for (uint32_t i = 0; i < count; ++i)
        (*scratch)[i] = memory_at<Xo>(m, start + i);
    return scratch->data();
}

// Dxyn: the sprite at I, drawn under the profile's rules. A platform that
// waits for the display ends its frame here. Kept out of machine_step, whose
// other words then need fewer registers saved on every call.
template <bool Xo>
[[gnu::noinline]] MachineStep step_draw(Machine* m, uint8_t vx, uint8_t vy, uint8_t n)
{
    const MachineProfile& p = m->profile;
    const bool hires = m->display.hires != 0;
    if (n == 0 && !hires && p.lores_big_sprite == LoresBigSprite::none) {
        m->V[0xF] = 0;  // the original CHIP-8 draws no rows for n = 0
    } else {
        std::array<uint8_t, 64> scratch;
        const DisplaySpriteRules rules = {
            .clip = p.clip,
            .wide = p.lores_big_sprite == LoresBigSprite::sixteen_by_sixteen,
            .count_rows = p.hires_row_collisions && hires,
        };
        const uint8_t* sprite = sprite_bytes<Xo>(m, n, rules.wide, &scratch);
        m->V[0xF] = display_draw_sprite_with(&m->display, vx, vy, sprite, n, rules) & 0xFF;
    }
    if (p.display_wait == DisplayWait::always || (p.display_wait == DisplayWait::lores_only && !hires))
        return machine_step_frame_wait;
    return step_done;
}

// XO-CHIP's part of group 0: 00Dn scrolls up, and a change of mode clears
// every plane.
[[gnu::noinline]] MachineStep step_system_xo(Machine* m, uint8_t kk)
{
    Display* d = &m->display;
    if ((kk & 0xF0) == 0xD0) {  // 00Dn  scroll up n
        display_scroll_up(d, kk & 0xF, m->profile.lores_whole_scroll);
        return step_done;
    }
    const uint8_t hires = kk == 0xFF;  // 00FE  64x32, 00FF  128x64
    if (d->hires != hires) {
        d->hires = hires;
        display_clear_all(d);
    }
    return step_done;
}

// The deepest call: 15 nested calls, 16 under XO-CHIP.
template <bool Xo>
constexpr uint8_t deepest_call_of = Xo ? deepest_xo_call : deepest_call;

// Group 0: decided on kk alone; x is not looked at. The original CHIP-8 has
// only 00E0 and 00EE of it.
template <bool Xo>
MachineStep step_system(Machine* m, uint16_t word)
{
    const uint8_t kk = word & 0xFF;
    const bool whole = m->profile.lores_whole_scroll;
    if (m->profile.chip8_only && kk != 0xE0 && kk != 0xEE)
        return step_undefined;
    if (Xo && ((kk & 0xF0) == 0xD0 || kk == 0xFE || kk == 0xFF))
        return step_system_xo(m, kk);
    if ((kk & 0xF0) == 0xC0) {  // 00Cn  scroll down n
        display_scroll_down(&m->display, kk & 0xF, whole);
        return step_done;
    }
    switch (kk) {
    case 0xE0: display_clear(&m->display); break;  // 00E0  clear
    case 0xEE:                                     // 00EE  PC := stack[SP--]
        if (m->SP == 0 || m->SP > deepest_call_of<Xo>)
            return step_undefined;
        m->PC = m->stack[m->SP];
        --m->SP;
        break;
    case 0xFB: display_scroll_right(&m->display, whole); break;  // 00FB  scroll right 4
    case 0xFC: display_scroll_left(&m->display, whole); break;   // 00FC  scroll left 4
    case 0xFD: return machine_step_ended;                        // 00FD  end of the program
    case 0xFE: m->display.hires = 0; break;                      // 00FE  64x32; picture kept
    case 0xFF: m->display.hires = 1; break;                      // 00FF  128x64; picture kept
    default: return step_undefined;                              // 0000, 0nnn
    }
    return step_done;
}

// The original CHIP-8's logic operations leave VF at 0, after the result.
void clear_flag_if(Machine* m, bool condition)
{
    if (condition)
        m->V[0xF] = 0;
}

// 8xy5, 8xy6, 8xy7 and 8xyE on a platform that writes VF after the result
// (then with x = F the flag wins, and an operand VF is the old one) or that
// shifts Vy into Vx. Written first, the flag is the operand's new value, as in
// vantrel's own order.
[[gnu::noinline]] MachineStep step_flagged_profiled(Machine* m, uint8_t x, uint8_t y, uint8_t n)
{
    const bool after = m->profile.flag_after_result;
    const bool from_vy = m->profile.shift_from_vy;
    uint8_t& vx = m->V[x];
    uint8_t& vf = m->V[0xF];
    auto shifted_source = [&] { return from_vy ? m->V[y] : vx; };
    uint8_t flag = 0;
    switch (n) {
    case 0x5: flag = vx >= m->V[y]; break;
    case 0x6: flag = shifted_source() & 1; break;
    case 0x7: flag = m->V[y] >= vx; break;
    case 0xE: flag = shifted_source() >> 7; break;
    }
    if (!after)
        vf = flag;
    switch (n) {
    case 0x5: vx = vx - m->V[y]; break;
    case 0x6: vx = shifted_source() >> 1; break;
    case 0x7: vx = m->V[y] - vx; break;
    case 0xE: vx = shifted_source() << 1; break;
    }
    if (after)
        vf = flag;
    return step_done;
}

// Group 8: register arithmetic, selected by n. The flagged operations differ
// in when VF is written, which decides the outcome when x or y is F: 8xy4
// writes VF last, so with x = F the carry wins; the others write VF first and
// then compute from the registers as they stand, the new flag included. The
// original CHIP-8 also clears VF in the logic operations. Inlined into both
// interpreters: a call would cost the common words more than they do.
[[gnu::always_inline]] inline MachineStep step_alu(Machine* m, uint8_t x, uint8_t y, uint8_t n)
{
    uint8_t& vx = m->V[x];
    const uint8_t& vy = m->V[y];
    uint8_t& vf = m->V[0xF];
    const MachineProfile& p = m->profile;
    const bool profiled = p.flag_after_result | p.shift_from_vy;  // one test for both
    switch (n) {
    case 0x0: vx = vy; break;  // 8xy0  Vx := Vy
    case 0x1:
        vx |= vy;
        clear_flag_if(m, p.vf_reset);
        break;  // 8xy1  Vx |= Vy
    case 0x2:
        vx &= vy;
        clear_flag_if(m, p.vf_reset);
        break;  // 8xy2  Vx &= Vy
    case 0x3:
        vx ^= vy;
        clear_flag_if(m, p.vf_reset);
        break;   // 8xy3  Vx ^= Vy
    case 0x4: {  // 8xy4  Vx += Vy; VF := carry
        const unsigned sum = vx + vy;
        vx = sum & 0xFF;
        vf = sum > 0xFF;
        break;
    }
    case 0x5:  // 8xy5  VF := Vx >= Vy; Vx -= Vy
        if (profiled)
            return step_flagged_profiled(m, x, y, n);
        vf = vx >= vy;
        vx = vx - vy;
        break;
    case 0x6:  // 8xy6  VF := Vx & 1; Vx >>= 1
        if (profiled)
            return step_flagged_profiled(m, x, y, n);
        vf = vx & 1;
        vx = vx >> 1;
        break;
    case 0x7:  // 8xy7  VF := Vy >= Vx; Vx := Vy - Vx
        if (profiled)
            return step_flagged_profiled(m, x, y, n);
        vf = vy >= vx;
        vx = vy - vx;
        break;
    case 0xE:  // 8xyE  VF := Vx >> 7; Vx <<= 1
        if (profiled)
            return step_flagged_profiled(m, x, y, n);
        vf = vx >> 7;
        vx = vx << 1;
        break;
    default: return step_undefined;  // 8xy8..8xyD, 8xyF
    }
    return step_done;
}

// Group E: key skips. A Vx of 16 or more names no key: machine_key_held
// reports it as not held.
template <bool Xo>
MachineStep step_key_skip(Machine* m, uint8_t x, uint8_t kk)
{
    const bool held = machine_key_held(m, m->V[x]) != 0;
    switch (kk) {
    case 0x9E: skip_if<Xo>(m, held); break;   // Ex9E  skip if key Vx held
    case 0xA1: skip_if<Xo>(m, !held); break;  // ExA1  skip if key Vx not held
    default: return step_undefined;
    }
    return step_done;
}

// Fx0A on the platforms that take a key once it is let go: the lowest key
// held while the wait goes on is noted (in m->key_wait, so a wait survives
// between steps) and given when it is released. Vx keeps its value meanwhile.
void wait_for_key_release(Machine* m, uint8_t x)
{
    if (m->key_wait == 0) {
        const uint8_t key = machine_first_held_key(m);
        if (key != machine_no_key)
            m->key_wait = key + 1;
    } else if (machine_key_held(m, m->key_wait - 1) == 0) {
        m->V[x] = m->key_wait - 1;
        m->key_wait = 0;
        return;
    }
    m->PC -= 2;  // fetch this Fx0A again
}

// 5xy2 / 5xy3 of XO-CHIP: Vx to Vy, in that order (downwards when x > y), to
// or from I, I + 1, ...; I stays.
[[gnu::noinline]] MachineStep step_range_xo(Machine* m, uint8_t x, uint8_t y, uint8_t n)
{
    if (n != 2 && n != 3)
        return step_undefined;
    const int step = x <= y ? 1 : -1;
    const int count = (x <= y ? y - x : x - y) + 1;
    for (int i = 0; i < count; ++i) {
        uint8_t& reg = m->V[static_cast<unsigned>(x + i * step)];
        uint8_t& byte = memory_at<true>(m, m->I + static_cast<uint32_t>(i));
        if (n == 2)
            byte = reg;
        else
            reg = byte;
    }
    return step_done;
}

// The words of group F that only XO-CHIP has. F000 nnnn loads I with the
// word after it and moves PC past that word too.
[[gnu::noinline]] MachineStep step_misc_xo(Machine* m, uint8_t x, uint8_t kk)
{
    switch (kk) {
    case 0x00:  // F000 nnnn  I := nnnn
        if (x != 0)
            return step_undefined;
        machine_fetch(m->memory, m->PC, &m->I, true);
        m->PC += 2;
        return step_done;
    case 0x01:  // Fn01  select planes n
        if (x > display_all_planes)
            return step_undefined;
        m->display.planes = x;
        return step_done;
    case 0x02:  // F002  pattern := [I..I+15]
        if (x != 0)
            return step_undefined;
        for (uint32_t i = 0; i < m->pattern.size(); ++i)
            m->pattern[i] = memory_at<true>(m, m->I + i);
        m->pattern_loaded = true;
        return step_done;
    case 0x3A:  // Fx3A  pitch := Vx
        m->pitch = m->V[x];
        return step_done;
    default: return step_undefined;
    }
}

// The flag bytes Fx75 and Fx85 reach: V0 to Vx for x up to 7, or up to F
// under XO-CHIP.
template <bool Xo>
uint8_t last_flag(const Machine* m, uint8_t x)
{
    const uint8_t count = Xo ? static_cast<uint8_t>(m->user_flags.size()) : classic_flags;
    return std::min<uint8_t>(x, count - 1);
}

// Group F: timers, keys, I and the memory and flag-store copies. The original
// CHIP-8 has neither the large font nor the flag store, and leaves I past the
// bytes that Fx55 and Fx65 copy; CHIP-48 and SUPER-CHIP 1.0 leave it on the
// last of them.
template <bool Xo>
MachineStep step_misc(Machine* m, uint8_t x, uint8_t kk)
{
    uint8_t& vx = m->V[x];
    const bool chip8_only = m->profile.chip8_only;
    switch (kk) {
    case 0x07: vx = m->DT; break;  // Fx07  Vx := DT
    case 0x0A: {                   // Fx0A  Vx := first held key, or wait
        if (m->profile.key_on_release) {
            wait_for_key_release(m, x);
            break;
        }
        const uint8_t key = machine_first_held_key(m);
        vx = key;  // 0xFF while waiting
        if (key == machine_no_key)
            m->PC -= 2;  // fetch this Fx0A again
        break;
    }
    case 0x15: m->DT = vx; break;  // Fx15  DT := Vx
    case 0x18:                     // Fx18  ST := Vx
        if (m->ST > 0 && vx == 0)
            ++m->sound_stops;
        m->ST = vx;
        break;
    case 0x1E: m->I += vx; break;                   // Fx1E  I += Vx (16 bits)
    case 0x29: m->I = small_font_glyph(vx); break;  // Fx29  I := small digit Vx
    case 0x30:                                      // Fx30  I := large digit Vx
        if (chip8_only)
            return step_undefined;
        m->I = large_font_glyph(vx);
        break;
    case 0x33:  // Fx33  [I..I+2] := BCD(Vx)
        memory_at<Xo>(m, m->I) = vx / 100;
        memory_at<Xo>(m, m->I + 1) = vx / 10 % 10;
        memory_at<Xo>(m, m->I + 2) = vx % 10;
        break;
    case 0x55:  // Fx55  [I..I+x] := V0..Vx
        for (uint32_t i = 0; i <= x; ++i)
            memory_at<Xo>(m, m->I + i) = m->V[i];
        if (m->profile.memory_moves_i)
            m->I += m->profile.memory_by_x ? x : x + 1;
        break;
    case 0x65:  // Fx65  V0..Vx := [I..I+x]
        for (uint32_t i = 0; i <= x; ++i)
            m->V[i] = memory_at<Xo>(m, m->I + i);
        if (m->profile.memory_moves_i)
            m->I += m->profile.memory_by_x ? x : x + 1;
        break;
    case 0x75: {  // Fx75  flags := V0..Vx (x <= 7)
        if (chip8_only)
            return step_undefined;
        const uint8_t last = last_flag<Xo>(m, x);
        std::copy(m->V.begin(), m->V.begin() + last + 1, m->user_flags.begin());
        break;
    }
    case 0x85: {  // Fx85  V0..Vx := flags (x <= 7)
        if (chip8_only)
            return step_undefined;
        const uint8_t last = last_flag<Xo>(m, x);
        std::copy(m->user_flags.begin(), m->user_flags.begin() + last + 1, m->V.begin());
        break;
    }
    default: return Xo ? step_misc_xo(m, x, kk) : step_undefined;
    }
    return step_done;
}

// One instruction of XO-CHIP (Xo) or of the other platforms.
template <bool Xo>
[[gnu::always_inline]] inline MachineStep step(Machine* m)
{
    // A word at 0xFFF would take its low byte from past the 4 KiB; PC can get
    // there by running on, skipping or returning, and finds nothing defined.
    // XO-CHIP's PC wraps at 64 KiB instead, and every address holds a word.
    uint16_t word = 0;
    const bool whole = machine_fetch(m->memory, m->PC, &word, Xo);
    m->PC += 2;
    if (!whole)
        return step_undefined;

    const uint16_t nnn = machine_word_nnn(word);
    const uint8_t x = machine_word_x(word);
    const uint8_t y = machine_word_y(word);
    const uint8_t kk = machine_word_kk(word);
    const uint8_t n = machine_word_n(word);
    uint8_t& vx = m->V[x];
    const uint8_t vy = m->V[y];

    switch (machine_word_group(word)) {
    case 0x0: return step_system<Xo>(m, word);
    case 0x1: m->PC = nnn; break;  // 1nnn  PC := nnn
    case 0x2:                      // 2nnn  stack[++SP] := PC; PC := nnn
        if (m->SP >= deepest_call_of<Xo>)
            return step_undefined;
        m->stack[++m->SP] = m->PC;
        m->PC = nnn;
        break;
    case 0x3: skip_if<Xo>(m, vx == kk); break;  // 3xkk  skip if Vx == kk
    case 0x4: skip_if<Xo>(m, vx != kk); break;  // 4xkk  skip if Vx != kk
    case 0x5:                                   // 5xy0  skip if Vx == Vy
        if (n != 0)
            return Xo ? step_range_xo(m, x, y, n) : step_undefined;  // 5xy2, 5xy3
        skip_if<Xo>(m, vx == vy);
        break;
    case 0x6: vx = kk; break;   // 6xkk  Vx := kk
    case 0x7: vx += kk; break;  // 7xkk  Vx += kk; no flag
    case 0x8: return step_alu(m, x, y, n);
    case 0x9:  // 9xy0  skip if Vx != Vy
        if (n != 0)
            return step_undefined;
        skip_if<Xo>(m, vx != vy);
        break;
    case 0xA: m->I = nnn; break;                                                 // Annn  I := nnn
    case 0xB:                                                                    // Bnnn  PC := (nnn + V0) mod 0x1000
        m->PC = (nnn + m->V[m->profile.jump_by_vx ? x : 0]) & address_mask<Xo>;  // or Bxnn: + Vx
        break;
    case 0xC: vx = random_byte(m) & kk; break;     // Cxkk  Vx := random byte & kk
    case 0xD: return step_draw<Xo>(m, vx, vy, n);  // Dxyn  draw sprite [I]; VF := collision
    case 0xE: return step_key_skip<Xo>(m, x, kk);
    case 0xF: return step_misc<Xo>(m, x, kk);
    }
    return step_done;
}

}  // namespace

MachineStep machine_step_classic(Machine* m)
{
    return step<false>(m);
}

MachineStep machine_step_xo(Machine* m)
{
    return step<true>(m);
}

void machine_seed_random(Machine* m, uint32_t seed)
{
    m->random_state = seed;
}

void machine_step_timers(Machine* m, uint8_t decrement)
{
    m->DT = m->DT > decrement ? static_cast<uint8_t>(m->DT - decrement) : 0;
    if (m->ST > decrement) {
        m->ST = static_cast<uint8_t>(m->ST - decrement);
    } else if (m->ST > 0) {
        m->ST = 0;
        ++m->sound_stops;
    }
}
