// Every platform side by side, with the three that CHIP-8's later machines
// add (chip8-modern, chip48, schip-1.0) among them: each program of the table
// runs once under each profile, on a fresh machine, until it rests on a jump
// to itself, and what it leaves is checked against what that platform did.
// Then the memory quirks, alone and in the mixes that --quirks can make.
#include "interpreter_fixture.h"

#include <array>
#include <string>

namespace {

constexpr std::array<const char*, 7> platforms = {"vantrel",   "chip8",        "chip8-modern", "chip48",
                                                  "schip-1.0", "schip-legacy", "schip-modern"};

// What one profile leaves behind. Anything not named is not checked.
struct Left {
    std::vector<std::pair<int, uint8_t>> V = {};
    std::optional<uint16_t> I = {};
    bool undefined = false;  // the run stops at an undefined word
    std::vector<std::pair<int, int>> lit = {};
    std::vector<std::pair<int, int>> unlit = {};
};

struct PlatformCase {
    const char* name;
    const char* program;       // ends on `JP` to itself
    std::array<Left, 7> left;  // in the order of `platforms`
};

void PrintTo(const PlatformCase& c, std::ostream* os)
{
    *os << c.name;
}

const char* const full_sprite = R"(
    ALIGN 256
    full: DB 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF
          DB 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF
          DB 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF
          DB 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF
)";

// clang-format off
const PlatformCase platform_cases[] = {
    // Fx55 leaves I where it was, past the bytes or on the last of them; the
    // Fx65 after it then reads V0 from there, and moves I again.
    {"store_then_load_from_where_i_was_left", R"(
            LD V0, 0x11
            LD V1, 0x22
            LD V2, 0x33
            LD I, 0x400
            LD [I], V2
            LD V0, 0
            LD V0, [I]
    end:    JP end)",
     {Left{.V = {{0, 0x11}}, .I = 0x400},
      Left{.V = {{0, 0x00}}, .I = 0x404},
      Left{.V = {{0, 0x00}}, .I = 0x404},
      Left{.V = {{0, 0x33}}, .I = 0x402},
      Left{.V = {{0, 0x33}}, .I = 0x402},
      Left{.V = {{0, 0x11}}, .I = 0x400},
      Left{.V = {{0, 0x11}}, .I = 0x400}}},
    {"load_of_three_moves_i_by_two_or_three", R"(
            LD I, 0x400
            LD V2, [I]
    end:    JP end)",
     {Left{.I = 0x400}, Left{.I = 0x403}, Left{.I = 0x403}, Left{.I = 0x402}, Left{.I = 0x402},
      Left{.I = 0x400}, Left{.I = 0x400}}},

    // 8xy6 / 8xyE: Vy shifted into Vx on the VIP's machines, Vx in place since CHIP-48.
    {"shifts_take_vx_or_vy", R"(
            LD V1, 3
            LD V2, 0x80
            SHR V1, V2
            LD VA, VF
            LD V3, 3
            LD V4, 0x81
            SHL V3, V4
            LD VB, VF
    end:    JP end)",
     {Left{.V = {{1, 1}, {0xA, 1}, {3, 6}, {0xB, 0}}},
      Left{.V = {{1, 0x40}, {0xA, 0}, {3, 2}, {0xB, 1}}},
      Left{.V = {{1, 0x40}, {0xA, 0}, {3, 2}, {0xB, 1}}},
      Left{.V = {{1, 1}, {0xA, 1}, {3, 6}, {0xB, 0}}},
      Left{.V = {{1, 1}, {0xA, 1}, {3, 6}, {0xB, 0}}},
      Left{.V = {{1, 1}, {0xA, 1}, {3, 6}, {0xB, 0}}},
      Left{.V = {{1, 1}, {0xA, 1}, {3, 6}, {0xB, 0}}}}},

    // 8xy1 / 8xy2 / 8xy3: only the VIP's interpreter clears VF.
    {"or_and_xor_leave_or_clear_vf", R"(
            LD V1, 3
            LD V2, 5
            LD VF, 7
            OR V1, V2
            LD VA, VF
            LD VF, 7
            AND V1, V2
            LD VB, VF
            LD VF, 7
            XOR V1, V2
            LD VC, VF
    end:    JP end)",
     {Left{.V = {{0xA, 7}, {0xB, 7}, {0xC, 7}}},
      Left{.V = {{0xA, 0}, {0xB, 0}, {0xC, 0}}},
      Left{.V = {{0xA, 7}, {0xB, 7}, {0xC, 7}}},
      Left{.V = {{0xA, 7}, {0xB, 7}, {0xC, 7}}},
      Left{.V = {{0xA, 7}, {0xB, 7}, {0xC, 7}}},
      Left{.V = {{0xA, 7}, {0xB, 7}, {0xC, 7}}},
      Left{.V = {{0xA, 7}, {0xB, 7}, {0xC, 7}}}}},

    // Flag order: every platform but vantrel writes VF after the result.
    {"sub_into_vf", R"(
            LD VF, 5
            LD V1, 3
            SUB VF, V1
    end:    JP end)",
     {Left{.V = {{0xF, 0xFE}}}, Left{.V = {{0xF, 1}}}, Left{.V = {{0xF, 1}}}, Left{.V = {{0xF, 1}}},
      Left{.V = {{0xF, 1}}}, Left{.V = {{0xF, 1}}}, Left{.V = {{0xF, 1}}}}},

    // Bnnn / Bxnn: CHIP-48 read it as Bxnn, and SUPER-CHIP kept that.
    {"jump_adds_v0_or_vx", R"(
            LD V0, 4
            LD V2, 8
            DW 0xB210       ; JP V0, 0x210 or, read as Bxnn, 0x210 + V2
            ALIGN 16
            DB 0, 0, 0, 0
    by_v0:  LD VA, 1
    stay:   JP stay
    by_vx:  LD VA, 2
    end:    JP end)",
     {Left{.V = {{0xA, 1}}}, Left{.V = {{0xA, 1}}}, Left{.V = {{0xA, 1}}}, Left{.V = {{0xA, 2}}},
      Left{.V = {{0xA, 2}}}, Left{.V = {{0xA, 2}}}, Left{.V = {{0xA, 2}}}}},

    // The SUPER-CHIP words came with SUPER-CHIP 1.0: before it, 00FF is undefined.
    {"high_resolution_only_from_superchip_on", R"(
            HIGH
            LD VA, 1
    end:    JP end)",
     {Left{.V = {{0xA, 1}}}, Left{.undefined = true}, Left{.undefined = true}, Left{.undefined = true},
      Left{.V = {{0xA, 1}}}, Left{.V = {{0xA, 1}}}, Left{.V = {{0xA, 1}}}}},

    // Clipping: only vantrel wraps a sprite's rest around the edges.
    {"sprite_at_the_corner_wraps_or_is_cut", R"(
            LD V0, 124      ; 124 mod 64 = 60
            LD V1, 30
            LD I, full
            DRW V0, V1, 4
    end:    JP end)",
     {Left{.lit = {{60, 30}, {0, 30}, {60, 0}}},
      Left{.lit = {{60, 30}, {63, 31}}, .unlit = {{0, 30}, {60, 0}}},
      Left{.lit = {{60, 30}, {63, 31}}, .unlit = {{0, 30}, {60, 0}}},
      Left{.lit = {{60, 30}, {63, 31}}, .unlit = {{0, 30}, {60, 0}}},
      Left{.lit = {{60, 30}, {63, 31}}, .unlit = {{0, 30}, {60, 0}}},
      Left{.lit = {{60, 30}, {63, 31}}, .unlit = {{0, 30}, {60, 0}}},
      Left{.lit = {{60, 30}, {63, 31}}, .unlit = {{0, 30}, {60, 0}}}}},

    // Dxy0 in 64x32 mode: nothing before SUPER-CHIP, 8x16 on the HP 48's, 16x16 today.
    {"big_sprite_in_64x32", R"(
            LD V0, 0
            LD I, full
            DRW V0, V0, 0
            LD VA, VF
    end:    JP end)",
     {Left{.lit = {{0, 0}, {7, 15}}, .unlit = {{8, 0}, {0, 16}}},
      Left{.unlit = {{0, 0}, {7, 15}}},
      Left{.unlit = {{0, 0}, {7, 15}}},
      Left{.unlit = {{0, 0}, {7, 15}}},
      Left{.lit = {{0, 0}, {7, 15}}, .unlit = {{8, 0}, {0, 16}}},
      Left{.lit = {{0, 0}, {7, 15}}, .unlit = {{8, 0}, {0, 16}}},
      Left{.lit = {{0, 0}, {15, 15}}, .unlit = {{16, 0}, {0, 16}}}}},
};
// clang-format on

class Platforms : public InterpreterTest, public testing::WithParamInterface<PlatformCase> {
protected:
    void start(const char* profile)
    {
        machine_reset(&m, 800);
        const MachineProfile* p = machine_profile_named(profile);
        ASSERT_NE(p, nullptr) << profile;
        m.profile = *p;
    }

    // Steps until the program rests on a jump to itself; false at an undefined word.
    bool run_to_rest()
    {
        for (int i = 0; i < 1000; ++i) {
            const uint16_t pc = m.PC;
            const MachineStep step = machine_step(&m);
            if (step == machine_step_undefined)
                return false;
            if (m.PC == pc)
                return true;
        }
        ADD_FAILURE() << "no rest, at " << hex(m.PC);
        return true;
    }
};

TEST_P(Platforms, ProgramLeavesWhatItsPlatformDid)
{
    const PlatformCase& c = GetParam();
    for (size_t p = 0; p < platforms.size(); ++p) {
        SCOPED_TRACE(platforms[p]);
        start(platforms[p]);
        load(std::string(c.program) + full_sprite);
        const Left& want = c.left[p];
        EXPECT_EQ(!run_to_rest(), want.undefined);
        if (want.undefined)
            continue;
        for (auto [r, v] : want.V)
            EXPECT_EQ(hex(m.V[r]), hex(v)) << "V" << std::hex << std::uppercase << r;
        if (want.I) {
            EXPECT_EQ(hex(m.I), hex(*want.I)) << "I";
        }
        for (auto [col, row] : want.lit)
            EXPECT_TRUE(lit(col, row)) << "pixel " << col << "," << row << " unlit";
        for (auto [col, row] : want.unlit)
            EXPECT_FALSE(lit(col, row)) << "pixel " << col << "," << row << " lit";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Platforms, testing::ValuesIn(platform_cases),
                         [](const testing::TestParamInfo<PlatformCase>& info) { return info.param.name; });

// The new platforms all count in frames and wait for a key's release; only
// the VIP's interpreter and SUPER-CHIP's 64x32 mode wait for the display.
TEST_F(Platforms, NewPlatformsWaitForTheFrameAndTheKeyAsTheirMachinesDid)
{
    struct Row {
        const char* profile;
        MachineStep sprite_in_64x32;
    };
    for (const Row& row : {Row{"chip8-modern", machine_step_done}, Row{"chip48", machine_step_done},
                           Row{"schip-1.0", machine_step_frame_wait}}) {
        SCOPED_TRACE(row.profile);
        start(row.profile);
        EXPECT_TRUE(m.profile.frame_timers);
        put_word(0xD015, 0x200);
        EXPECT_EQ(machine_step(&m), row.sprite_in_64x32);

        start(row.profile);
        put_word(0xF30A, 0x200);  // LD V3, K
        m.keys[6] = 1;
        EXPECT_EQ(machine_step(&m), machine_step_done);
        EXPECT_EQ(hex(m.PC), "0x200") << "a press alone ends no wait";
        m.keys[6] = 0;
        EXPECT_EQ(machine_step(&m), machine_step_done);
        EXPECT_EQ(m.V[3], 6);
        EXPECT_EQ(hex(m.PC), "0x202");
    }
}

// Where I is after `LD [I], V2` from 0x400, and which memory quirks are in
// force, for a profile and quirks switched on top of it in order.
struct MemoryCase {
    const char* profile;
    std::vector<std::pair<MachineQuirk, bool>> switched;
    uint16_t i_after;
    bool memory;
    bool memory_by_x;
};

TEST_F(Platforms, MemoryQuirksAreOneChoiceOfThree)
{
    using Q = MachineQuirk;
    const MemoryCase cases[] = {
        {"vantrel", {}, 0x400, false, false},
        {"vantrel", {{Q::memory, true}}, 0x403, true, false},
        {"vantrel", {{Q::memory_by_x, true}}, 0x402, true, true},
        // Turned off again, I keeps moving, by x + 1.
        {"vantrel", {{Q::memory_by_x, true}, {Q::memory_by_x, false}}, 0x403, true, false},
        // Off, I stays, and on again it moves by x + 1: by x went with it.
        {"chip48", {}, 0x402, true, true},
        {"chip48", {{Q::memory, false}}, 0x400, false, false},
        {"chip48", {{Q::memory, false}, {Q::memory, true}}, 0x403, true, false},
        {"chip48", {{Q::memory_by_x, false}}, 0x403, true, false},
        // Switching memory on where I already moves by x keeps it by x.
        {"schip-1.0", {{Q::memory, true}}, 0x402, true, true},
        {"schip-1.0", {{Q::memory, false}, {Q::memory_by_x, false}}, 0x400, false, false},
        // What the program database asks for a SUPER-CHIP 1.0 program on 1.1's machine.
        {"schip-legacy", {{Q::memory, true}, {Q::memory_by_x, true}}, 0x402, true, true},
        {"chip8", {{Q::memory_by_x, true}}, 0x402, true, true},
    };
    for (const MemoryCase& c : cases) {
        start(c.profile);
        std::string what = c.profile;
        for (auto [quirk, on] : c.switched) {
            machine_profile_set_quirk(&m.profile, quirk, on);
            what += on ? " +" : " -";
            what += quirk == Q::memory ? "memory" : "memory-by-x";
        }
        SCOPED_TRACE(what);
        load("LD I, 0x400\nLD [I], V2\nend: JP end");
        ASSERT_TRUE(run_to_rest());
        EXPECT_EQ(hex(m.I), hex(c.i_after));
        EXPECT_EQ(machine_profile_has_quirk(m.profile, Q::memory), c.memory);
        EXPECT_EQ(machine_profile_has_quirk(m.profile, Q::memory_by_x), c.memory_by_x);
    }
}

// The quirk table names the new quirk beside the old ones, in one order.
TEST(PlatformQuirks, AreNamedInTheOrderOfTheirTable)
{
    std::string names;
    for (const MachineQuirkName& q : machine_quirks())
        names += std::string(names.empty() ? "" : " ") + std::string(q.name);
    EXPECT_EQ(names, "vf-reset memory memory-by-x display-wait clip shift jump");
}

}  // namespace
