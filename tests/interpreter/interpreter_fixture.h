// A machine fresh from machine_reset, programs written in assembler, and a
// whole-machine comparison that names every field that differs, so a stray
// write anywhere in the record shows up.
#pragma once

#include "machine/machine.h"

#include "asm/assembler.h"
#include "exit_guard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Register and memory contents to set, or to expect on top of a starting state.
// Everything not named keeps its value.
struct State {
    std::vector<std::pair<int, uint8_t>> V = {};
    std::optional<uint16_t> I = {};
    std::optional<uint16_t> PC = {};
    std::optional<uint8_t> SP = {};
    std::optional<uint8_t> DT = {};
    std::optional<uint8_t> ST = {};
    std::vector<std::pair<int, uint16_t>> stack = {};
    std::vector<std::pair<uint16_t, uint8_t>> memory = {};
    std::vector<int> held = {};                       // keys held down
    std::vector<std::pair<int, uint8_t>> flags = {};  // user_flags
    std::optional<uint32_t> hires = {};
    std::optional<uint8_t> planes = {};
};

inline void apply(const State& s, Machine* m)
{
    for (auto [r, v] : s.V)
        m->V[r] = v;
    if (s.I)
        m->I = *s.I;
    if (s.PC)
        m->PC = *s.PC;
    if (s.SP)
        m->SP = *s.SP;
    if (s.DT)
        m->DT = *s.DT;
    if (s.ST)
        m->ST = *s.ST;
    for (auto [i, v] : s.stack)
        m->stack[i] = v;
    for (auto [a, v] : s.memory)
        m->memory[a] = v;
    for (int k : s.held)
        m->keys[k] = 1;
    for (auto [i, v] : s.flags)
        m->user_flags[i] = v;
    if (s.hires)
        m->display.hires = *s.hires;
    if (s.planes)
        m->display.planes = *s.planes;
}

inline std::string hex(unsigned value)
{
    char text[16];
    snprintf(text, sizeof text, "0x%X", value);
    return text;
}

inline bool same_machine(const Machine& a, const Machine& b)
{
    return a.V == b.V && a.I == b.I && a.PC == b.PC && a.SP == b.SP && a.DT == b.DT && a.ST == b.ST &&
           a.stack == b.stack && a.memory == b.memory && a.keys == b.keys && a.user_flags == b.user_flags &&
           a.display.hires == b.display.hires && a.display.cells == b.display.cells &&
           a.display.planes == b.display.planes && a.instructions_per_second == b.instructions_per_second &&
           a.profile == b.profile && a.key_wait == b.key_wait && a.pattern == b.pattern &&
           a.pattern_loaded == b.pattern_loaded && a.pitch == b.pitch;
}

// Expects every field of the two machines to match; reports each difference.
inline void expect_same_machine(const Machine& got, const Machine& want)
{
    if (same_machine(got, want))
        return;
    for (int r = 0; r < 16; ++r)
        EXPECT_EQ(hex(got.V[r]), hex(want.V[r])) << "V" << std::hex << std::uppercase << r;
    EXPECT_EQ(hex(got.I), hex(want.I)) << "I";
    EXPECT_EQ(hex(got.PC), hex(want.PC)) << "PC";
    EXPECT_EQ(+got.SP, +want.SP) << "SP";
    EXPECT_EQ(+got.DT, +want.DT) << "DT";
    EXPECT_EQ(+got.ST, +want.ST) << "ST";
    for (size_t i = 0; i < got.stack.size(); ++i)
        EXPECT_EQ(hex(got.stack[i]), hex(want.stack[i])) << "stack[" << i << "]";
    for (size_t a = 0; a < machine_memory_size; ++a)
        EXPECT_EQ(hex(got.memory[a]), hex(want.memory[a])) << "memory[" << hex(a) << "]";
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(+got.keys[k], +want.keys[k]) << "keys[" << k << "]";
    for (size_t i = 0; i < got.user_flags.size(); ++i)
        EXPECT_EQ(hex(got.user_flags[i]), hex(want.user_flags[i])) << "user_flags[" << i << "]";
    EXPECT_EQ(got.display.hires, want.display.hires) << "hires";
    EXPECT_TRUE(got.display.cells == want.display.cells) << "the screen's cells";
    EXPECT_EQ(+got.display.planes, +want.display.planes) << "planes";
    EXPECT_EQ(got.instructions_per_second, want.instructions_per_second) << "instructions_per_second";
    EXPECT_TRUE(got.profile == want.profile) << "profile";
    EXPECT_EQ(+got.key_wait, +want.key_wait) << "key_wait";
    EXPECT_TRUE(got.pattern == want.pattern) << "pattern";
    EXPECT_EQ(got.pattern_loaded, want.pattern_loaded) << "pattern_loaded";
    EXPECT_EQ(+got.pitch, +want.pitch) << "pitch";
}

inline std::vector<uint8_t> assemble(std::string_view source)
{
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(asm_assemble(source, &image, &error)) << error << "\n" << source;
    return image;
}

class InterpreterTest : public testing::Test {
protected:
    // The interpreter never ends the process; the guard fails a test in which it does.
    void SetUp() override
    {
        exit_guard_arm();
        machine_reset(&m, 800);
    }

    void TearDown() override { exit_guard_disarm(); }

    // Assembles `source` (labels count from 0x200) and writes it at `address`.
    void load(std::string_view source, uint16_t address = machine_program_start)
    {
        std::vector<uint8_t> image = assemble(source);
        ASSERT_LE(address + image.size(), machine_memory_size);
        std::copy(image.begin(), image.end(), m.memory.begin() + address);
    }

    void put_word(uint16_t word, uint16_t address)
    {
        m.memory[address] = word >> 8;
        m.memory[(address + 1) % machine_memory_size] = word & 0xFF;
    }

    // Steps until PC reaches `address`; fails after `limit` steps or at a result of 1.
    void run_to(uint16_t address, int limit = 10000)
    {
        for (int i = 0; i < limit && m.PC != address; ++i)
            ASSERT_EQ(machine_step(&m), 0) << "at " << hex(m.PC - 2);
        ASSERT_EQ(hex(m.PC), hex(address));
    }

    // Cell (x, y) of the 128x64 grid.
    uint8_t pixel(int x, int y) const { return display_cell(m.display, x, y); }

    void set_pixel(int x, int y, uint8_t value) { m.display.cells[static_cast<unsigned>(y * 128 + x)] = value; }

    // Whether CHIP-8 pixel (c, r) of the current mode is lit: its top-left cell.
    bool lit(int c, int r) const
    {
        const int cell = m.display.hires ? 1 : 2;
        return pixel(c * cell, r * cell) != 0;
    }

    std::vector<uint8_t> surface_pixels() const
    {
        return std::vector<uint8_t>(m.display.cells.begin(), m.display.cells.end());
    }

    Machine m{};
};
