// The platforms side by side: each program of the table runs once under each
// profile (vantrel, chip8, schip-legacy, schip-modern), on a fresh machine,
// until it comes to rest on a jump to itself, and the registers and pixels it
// leaves are checked against what that platform did.
#include "interpreter_fixture.h"

#include <array>
#include <string>

namespace {

constexpr std::array<const char*, 4> profile_names = {"vantrel", "chip8", "schip-legacy", "schip-modern"};

// What one profile leaves behind. Anything not named is not checked.
struct Outcome {
    std::vector<std::pair<int, uint8_t>> V = {};
    std::optional<uint16_t> I = {};
    bool undefined = false;                     // the run stops at an undefined word
    std::vector<std::pair<int, int>> lit = {};  // pixels of the mode the program ends in
    std::vector<std::pair<int, int>> unlit = {};
};

struct ProfileCase {
    const char* name;
    const char* program;              // ends on `JP` to itself
    std::array<Outcome, 4> outcomes;  // in the order of profile_names
};

void PrintTo(const ProfileCase& c, std::ostream* os)
{
    *os << c.name;
}

// 32 bytes of 0xFF at the next 256-byte boundary: enough for a 16x16 sprite.
const char* const sprites = R"(
    ALIGN 256
    full: DB 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF
          DB 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF
          DB 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF
          DB 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF
)";

std::string with_sprites(const char* program)
{
    return std::string(program) + sprites;
}

// clang-format off
const ProfileCase profile_cases[] = {
    // 8xy1 / 8xy2 / 8xy3 and VF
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
     {Outcome{.V = {{1, 0}, {0xA, 7}, {0xB, 7}, {0xC, 7}}},
      Outcome{.V = {{1, 0}, {0xA, 0}, {0xB, 0}, {0xC, 0}}},
      Outcome{.V = {{1, 0}, {0xA, 7}, {0xB, 7}, {0xC, 7}}},
      Outcome{.V = {{1, 0}, {0xA, 7}, {0xB, 7}, {0xC, 7}}}}},

    // Flag order: with x = F the result or the flag is left in VF
    {"sub_into_vf", R"(
            LD VF, 5
            LD V1, 3
            SUB VF, V1
    end:    JP end)",
     {Outcome{.V = {{0xF, 0xFE}}}, Outcome{.V = {{0xF, 1}}}, Outcome{.V = {{0xF, 1}}},
      Outcome{.V = {{0xF, 1}}}}},
    {"subn_into_vf", R"(
            LD VF, 5
            LD V1, 3
            SUBN VF, V1
    end:    JP end)",
     {Outcome{.V = {{0xF, 3}}}, Outcome{.V = {{0xF, 0}}}, Outcome{.V = {{0xF, 0}}},
      Outcome{.V = {{0xF, 0}}}}},
    {"sub_of_vf_takes_the_old_or_the_new_flag", R"(
            LD V1, 5
            LD VF, 3
            SUB V1, VF
    end:    JP end)",
     {Outcome{.V = {{1, 4}, {0xF, 1}}}, Outcome{.V = {{1, 2}, {0xF, 1}}}, Outcome{.V = {{1, 2}, {0xF, 1}}},
      Outcome{.V = {{1, 2}, {0xF, 1}}}}},
    {"shl_into_vf", R"(
            LD VF, 0x81
            SHL VF, VF
    end:    JP end)",
     {Outcome{.V = {{0xF, 2}}}, Outcome{.V = {{0xF, 1}}}, Outcome{.V = {{0xF, 1}}},
      Outcome{.V = {{0xF, 1}}}}},
    {"shr_into_vf", R"(
            LD VF, 3
            SHR VF, VF
    end:    JP end)",
     {Outcome{.V = {{0xF, 0}}}, Outcome{.V = {{0xF, 1}}}, Outcome{.V = {{0xF, 1}}},
      Outcome{.V = {{0xF, 1}}}}},
    {"add_into_vf_keeps_the_carry_everywhere", R"(
            LD VF, 0xFF
            LD V1, 2
            ADD VF, V1
    end:    JP end)",
     {Outcome{.V = {{0xF, 1}}}, Outcome{.V = {{0xF, 1}}}, Outcome{.V = {{0xF, 1}}},
      Outcome{.V = {{0xF, 1}}}}},

    // Shifts: Vx in place, or Vy into Vx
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
     {Outcome{.V = {{1, 1}, {0xA, 1}, {3, 6}, {0xB, 0}}},
      Outcome{.V = {{1, 0x40}, {0xA, 0}, {3, 2}, {0xB, 1}}},
      Outcome{.V = {{1, 1}, {0xA, 1}, {3, 6}, {0xB, 0}}},
      Outcome{.V = {{1, 1}, {0xA, 1}, {3, 6}, {0xB, 0}}}}},

    // Fx55 / Fx65 and I; memory through I wraps at 4 KiB in every profile
    {"store_and_load_move_i_or_not", R"(
            LD V0, 0x11
            LD V1, 0x22
            LD V2, 0x33
            LD I, 0x400
            LD [I], V2
            LD VA, 0
            LD I, 0x400
            LD V1, [I]
            ADD I, V1
    end:    JP end)",
     {Outcome{.V = {{0, 0x11}, {1, 0x22}}, .I = 0x422},
      Outcome{.V = {{0, 0x11}, {1, 0x22}}, .I = 0x424},
      Outcome{.V = {{0, 0x11}, {1, 0x22}}, .I = 0x422},
      Outcome{.V = {{0, 0x11}, {1, 0x22}}, .I = 0x422}}},
    {"store_past_the_top_wraps_and_i_runs_on", R"(
            LD V0, 0xA0
            LD V1, 0xA1
            LD V2, 0xA2
            LD V3, 0xA3
            LD I, 0xFFE
            LD [I], V3
            LD I, 0
            LD V5, [I]
    end:    JP end)",
     // V0 and V1 come back from 0x000 and 0x001, where the store went on
     {Outcome{.V = {{0, 0xA2}, {1, 0xA3}}, .I = 0},
      Outcome{.V = {{0, 0xA2}, {1, 0xA3}}, .I = 6},
      Outcome{.V = {{0, 0xA2}, {1, 0xA3}}, .I = 0},
      Outcome{.V = {{0, 0xA2}, {1, 0xA3}}, .I = 0}}},

    // Bnnn / Bxnn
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
     {Outcome{.V = {{0xA, 1}}}, Outcome{.V = {{0xA, 1}}}, Outcome{.V = {{0xA, 2}}}, Outcome{.V = {{0xA, 2}}}}},

    // Clipping: the start wraps, the rest of the sprite is cut at the edges
    {"sprite_at_the_corner_wraps_or_is_cut", R"(
            LD V0, 124      ; 124 mod 64 = 60
            LD V1, 30
            LD I, full
            DRW V0, V1, 4
    end:    JP end)",
     {Outcome{.lit = {{60, 30}, {63, 31}, {0, 30}, {3, 31}, {60, 0}, {0, 1}}, .unlit = {{4, 30}, {60, 2}}},
      Outcome{.lit = {{60, 30}, {63, 31}}, .unlit = {{0, 30}, {3, 31}, {60, 0}, {0, 1}}},
      Outcome{.lit = {{60, 30}, {63, 31}}, .unlit = {{0, 30}, {3, 31}, {60, 0}, {0, 1}}},
      Outcome{.lit = {{60, 30}, {63, 31}}, .unlit = {{0, 30}, {3, 31}, {60, 0}, {0, 1}}}}},

    // Dxy0 in 64x32 mode
    {"big_sprite_in_64x32", R"(
            LD V0, 0
            LD I, full
            DRW V0, V0, 0
            LD VA, VF
            DRW V0, V0, 0
    end:    JP end)",
     {Outcome{.V = {{0xA, 0}, {0xF, 1}}, .unlit = {{0, 0}, {7, 15}}},
      Outcome{.V = {{0xA, 0}, {0xF, 0}}, .unlit = {{0, 0}}},
      Outcome{.V = {{0xA, 0}, {0xF, 1}}, .unlit = {{0, 0}, {7, 15}}},
      Outcome{.V = {{0xA, 0}, {0xF, 1}}, .unlit = {{0, 0}, {15, 15}}}}},
    {"big_sprite_in_64x32_covers", R"(
            LD V0, 0
            LD I, full
            DRW V0, V0, 0
    end:    JP end)",
     {Outcome{.lit = {{0, 0}, {7, 15}}, .unlit = {{8, 0}, {0, 16}}},
      Outcome{.unlit = {{0, 0}, {7, 15}}},
      Outcome{.lit = {{0, 0}, {7, 15}}, .unlit = {{8, 0}, {0, 16}}},
      Outcome{.lit = {{0, 0}, {15, 15}}, .unlit = {{16, 0}, {0, 16}}}}},

    // Collisions in 128x64 mode: a flag, or a count of rows
    {"hires_collision_counts_rows_and_cut_rows", R"(
            HIGH
            LD V0, 8
            LD V1, 56       ; rows 56..63 on the screen, 8 rows below it
            LD I, full
            DRW V0, V1, 0
            LD VA, VF
            DRW V0, V1, 0
            LD VB, VF
            LD V1, 10
            DRW V0, V1, 3
            LD VC, VF
            DRW V0, V1, 3
    end:    JP end)",
     {Outcome{.V = {{0xA, 0}, {0xB, 1}, {0xC, 0}, {0xF, 1}}},
      Outcome{.undefined = true},
      Outcome{.V = {{0xA, 8}, {0xB, 16}, {0xC, 0}, {0xF, 3}}},
      Outcome{.V = {{0xA, 0}, {0xB, 1}, {0xC, 0}, {0xF, 1}}}}},

    // Scrolling in 64x32 mode: half pixels or whole ones
    {"scroll_down_in_64x32", R"(
            LD V0, 0
            LD I, full
            DRW V0, V0, 1
            SCD 2
    end:    JP end)",
     {Outcome{.lit = {{0, 1}}, .unlit = {{0, 0}, {0, 2}}},
      Outcome{.undefined = true},
      Outcome{.lit = {{0, 1}}, .unlit = {{0, 0}, {0, 2}}},
      Outcome{.lit = {{0, 2}}, .unlit = {{0, 0}, {0, 1}}}}},
    {"scroll_sideways_in_64x32", R"(
            LD V0, 8
            LD I, full
            DRW V0, V0, 1   ; pixels 8..15 of row 8
            SCR
            SCR
            SCL
    end:    JP end)",
     {Outcome{.lit = {{10, 8}, {17, 8}}, .unlit = {{9, 8}, {18, 8}}},
      Outcome{.undefined = true},
      Outcome{.lit = {{10, 8}, {17, 8}}, .unlit = {{9, 8}, {18, 8}}},
      Outcome{.lit = {{12, 8}, {19, 8}}, .unlit = {{11, 8}, {20, 8}}}}},
    {"scroll_in_128x64_is_the_same_everywhere", R"(
            HIGH
            LD V0, 8
            LD I, full
            DRW V0, V0, 1
            SCD 3
            SCR
    end:    JP end)",
     {Outcome{.lit = {{12, 11}, {19, 11}}, .unlit = {{12, 8}, {11, 11}, {20, 11}}},
      Outcome{.undefined = true},
      Outcome{.lit = {{12, 11}, {19, 11}}, .unlit = {{12, 8}, {11, 11}, {20, 11}}},
      Outcome{.lit = {{12, 11}, {19, 11}}, .unlit = {{12, 8}, {11, 11}, {20, 11}}}}},
};
// clang-format on

class ProfileMachine : public InterpreterTest {
protected:
    // A machine as a front end sets it up for `profile`, its screen clear.
    void start(const char* profile)
    {
        machine_reset(&m, 800);
        m.display.hires = 0;
        display_clear(&m.display);
        m.profile = *machine_profile_named(profile);
    }

    // Steps until the program rests on a jump to itself; returns false at an
    // undefined word. A frame wait is no stop here: the frames are the loop's.
    bool run_to_rest(int limit = 1000)
    {
        for (int i = 0; i < limit; ++i) {
            const uint16_t pc = m.PC;
            const MachineStep step = machine_step(&m);
            if (step == machine_step_undefined)
                return false;
            EXPECT_TRUE(step == machine_step_done || step == machine_step_frame_wait) << "step " << step;
            if (m.PC == pc)
                return true;
        }
        ADD_FAILURE() << "no rest after " << limit << " steps, at " << hex(m.PC);
        return true;
    }
};

class Profiles : public ProfileMachine, public testing::WithParamInterface<ProfileCase> {};

TEST_P(Profiles, ProgramLeavesWhatItsPlatformDid)
{
    const ProfileCase& c = GetParam();
    for (size_t p = 0; p < profile_names.size(); ++p) {
        SCOPED_TRACE(profile_names[p]);
        start(profile_names[p]);
        load(with_sprites(c.program));
        const Outcome& want = c.outcomes[p];
        EXPECT_EQ(!run_to_rest(), want.undefined);
        if (want.undefined)
            continue;
        for (auto [r, v] : want.V)
            EXPECT_EQ(hex(m.V[r]), hex(v)) << "V" << std::hex << std::uppercase << r;
        if (want.I) {
            EXPECT_EQ(hex(m.I), hex(*want.I)) << "I";
        }
        for (auto [c2, r] : want.lit)
            EXPECT_TRUE(lit(c2, r)) << "pixel " << c2 << "," << r << " unlit";
        for (auto [c2, r] : want.unlit)
            EXPECT_FALSE(lit(c2, r)) << "pixel " << c2 << "," << r << " lit";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Profiles, testing::ValuesIn(profile_cases),
                         [](const testing::TestParamInfo<ProfileCase>& info) { return info.param.name; });

// The SUPER-CHIP words, one at a time: undefined only on the original CHIP-8.
struct WordCase {
    const char* name;
    uint16_t word;
    MachineStep elsewhere;  // the result in the other three profiles
};

const WordCase superchip_words[] = {
    {"scroll_down", 0x00C3, machine_step_done}, {"scroll_right", 0x00FB, machine_step_done},
    {"scroll_left", 0x00FC, machine_step_done}, {"exit", 0x00FD, machine_step_ended},
    {"low", 0x00FE, machine_step_done},         {"high", 0x00FF, machine_step_done},
    {"large_digit", 0xF130, machine_step_done}, {"save_flags", 0xF275, machine_step_done},
    {"load_flags", 0xF285, machine_step_done},
};

using SuperChipWords = ProfileMachine;

TEST_F(SuperChipWords, AreUndefinedOnlyOnTheOriginal)
{
    for (const WordCase& c : superchip_words) {
        for (const char* profile : profile_names) {
            SCOPED_TRACE(std::string(c.name) + " in " + profile);
            start(profile);
            put_word(c.word, 0x200);
            const MachineStep want = std::string(profile) == "chip8" ? machine_step_undefined : c.elsewhere;
            EXPECT_EQ(machine_step(&m), want);
            EXPECT_EQ(hex(m.PC), "0x202");
        }
    }
}

TEST_F(SuperChipWords, TheOriginalKeepsClearAndReturn)
{
    start("chip8");
    load("CALL sub\nend: JP end\nsub: CLS\nRET");
    EXPECT_EQ(machine_step(&m), machine_step_done);
    EXPECT_EQ(machine_step(&m), machine_step_done);
    EXPECT_EQ(machine_step(&m), machine_step_done);
    EXPECT_EQ(hex(m.PC), "0x202");
}

// Dxyn's result: a frame wait where the platform waited for the display.
TEST_F(ProfileMachine, SpriteWaitsForTheFrameWhereThePlatformDid)
{
    struct Row {
        const char* profile;
        MachineStep in_64x32;
        MachineStep in_128x64;
    };
    const Row rows[] = {
        {"vantrel", machine_step_done, machine_step_done},
        {"chip8", machine_step_frame_wait, machine_step_frame_wait},
        {"schip-legacy", machine_step_frame_wait, machine_step_done},
        {"schip-modern", machine_step_done, machine_step_done},
    };
    for (const Row& row : rows) {
        for (uint32_t hires : {0u, 1u}) {
            SCOPED_TRACE(std::string(row.profile) + (hires ? " 128x64" : " 64x32"));
            start(row.profile);
            m.display.hires = hires;
            put_word(0xD015, 0x200);
            EXPECT_EQ(machine_step(&m), hires ? row.in_128x64 : row.in_64x32);
            EXPECT_EQ(hex(m.PC), "0x202");
        }
    }
}

// Fx0A: vantrel takes a held key at once; the others wait for its release.
TEST_F(ProfileMachine, KeyWaitTakesAHeldKeyOrItsRelease)
{
    for (const char* profile : profile_names) {
        SCOPED_TRACE(profile);
        const bool on_release = std::string(profile) != "vantrel";
        start(profile);
        put_word(0xF30A, 0x200);  // LD V3, K
        m.V[3] = 0x42;

        EXPECT_EQ(machine_step(&m), machine_step_done);  // nothing held: waits everywhere
        EXPECT_EQ(hex(m.PC), "0x200");

        m.keys[9] = 1;
        m.keys[5] = 1;
        EXPECT_EQ(machine_step(&m), machine_step_done);
        if (!on_release) {
            EXPECT_EQ(m.V[3], 5);
            EXPECT_EQ(hex(m.PC), "0x202");
            continue;
        }
        EXPECT_EQ(hex(m.PC), "0x200") << "a press alone ends no wait";
        EXPECT_EQ(hex(m.V[3]), "0x42") << "Vx keeps its value while waiting";
        m.keys[9] = 0;  // another key let go: still waiting for 5
        EXPECT_EQ(machine_step(&m), machine_step_done);
        EXPECT_EQ(hex(m.PC), "0x200");
        m.keys[5] = 0;
        EXPECT_EQ(machine_step(&m), machine_step_done);
        EXPECT_EQ(m.V[3], 5);
        EXPECT_EQ(hex(m.PC), "0x202");

        // The next wait starts afresh: nothing held, nothing given.
        m.PC = 0x200;
        EXPECT_EQ(machine_step(&m), machine_step_done);
        EXPECT_EQ(hex(m.PC), "0x200");
        EXPECT_EQ(m.key_wait, 0);
    }
}

TEST_F(ProfileMachine, ResetForgetsAKeyWaitAndTheProfile)
{
    start("chip8");
    put_word(0xF30A, 0x200);
    m.keys[7] = 1;
    machine_step(&m);
    machine_reset(&m, 800);
    EXPECT_EQ(m.key_wait, 0);
    EXPECT_TRUE(m.profile == machine_profile_vantrel);
}

}  // namespace
