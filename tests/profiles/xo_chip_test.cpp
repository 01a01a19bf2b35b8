// The xo-chip machine, row by row of what sets it apart: 64 KiB reached
// through I and PC, the four-byte F000 nnnn and the skips over it, 5xy2 and
// 5xy3, the planes of Fn01 and what draws, clears and scrolls on them, the
// change of mode, 16 flag bytes, 16 return addresses, its quirks and the
// sound's registers. Each row is a small program of our own or one word on a
// prepared machine, and the whole machine is compared afterwards, so that a
// stray write shows. The last tests hold the other platforms to what they
// were: there every word new to XO-CHIP is undefined.
#include "interpreter_fixture.h"
#include "scratch_dir.h"

#include <array>
#include <string>

namespace {

const MachineProfile& xo_chip()
{
    return *machine_profile_named("xo-chip");
}

class XoMachine : public InterpreterTest {
protected:
    void SetUp() override
    {
        InterpreterTest::SetUp();
        ASSERT_NE(machine_profile_named("xo-chip"), nullptr);
        m.profile = xo_chip();
    }

    // Assembles an XO-CHIP program and writes it at 0x200.
    void load_xo(const std::string& source) { load("PROFILE xo-chip\n" + source); }

    // Steps until the program rests on a jump to itself; false at an
    // undefined word.
    bool run_to_rest(int limit = 2000)
    {
        for (int i = 0; i < limit; ++i) {
            const uint16_t pc = m.PC;
            const MachineStep step = machine_step(&m);
            if (step == machine_step_undefined)
                return false;
            EXPECT_EQ(step, machine_step_done);
            if (m.PC == pc)
                return true;
        }
        ADD_FAILURE() << "no rest after " << limit << " steps, at " << hex(m.PC);
        return true;
    }

    // The cells of grid row `row` from column `from`, one digit a cell's value.
    std::string cells(int row, int from, int count) const
    {
        std::string text;
        for (int c = from; c < from + count; ++c)
            text += static_cast<char>('0' + pixel(c % 128, row));
        return text;
    }
};

// ---------------------------------------------------------------------------
// One step on a prepared machine: words written where they go, and every
// field of the machine expected afterwards.
struct XoStep {
    const char* name;
    State before;                                      // PC is 0x200 unless given
    std::vector<std::pair<uint16_t, uint16_t>> words;  // (address, word)
    State after;                                       // changes against `before`; PC always given
    MachineStep result = machine_step_done;
};

void PrintTo(const XoStep& c, std::ostream* os)
{
    *os << c.name;
}

// clang-format off
const XoStep xo_steps[] = {
    // F000 nnnn: I := the word after it, PC past all four bytes
    {"long_load", {}, {{0x200, 0xF000}, {0x202, 0xABCD}}, {.I = 0xABCD, .PC = 0x204}},
    {"long_load_reads_its_word_across_the_top", {.PC = 0xFFFE, .memory = {{0x0000, 0x12}, {0x0001, 0x34}}},
     {{0xFFFE, 0xF000}}, {.I = 0x1234, .PC = 0x0002}},
    {"long_load_needs_x_0", {}, {{0x200, 0xF100}}, {.PC = 0x202}, machine_step_undefined},

    // Memory: PC and I run on past 0xFFF and wrap at 64 KiB
    {"fetch_past_4k", {.PC = 0x1000}, {{0x1000, 0x6A42}}, {.V = {{0xA, 0x42}}, .PC = 0x1002}},
    {"fetch_at_the_last_byte_wraps", {.PC = 0xFFFF, .memory = {{0xFFFF, 0x6B}, {0x0000, 0x07}}}, {},
     {.V = {{0xB, 0x07}}, .PC = 0x0001}},
    {"pc_wraps_after_the_last_word", {.PC = 0xFFFE}, {{0xFFFE, 0x6C01}}, {.V = {{0xC, 1}}, .PC = 0x0000}},
    {"jump_v0_reaches_past_4k", {.V = {{0, 0x10}}}, {{0x200, 0xBFF8}}, {.PC = 0x1008}},
    {"store_wraps_at_64k", {.V = {{0, 0xA0}, {1, 0xA1}}, .I = 0xFFFF}, {{0x200, 0xF155}},
     {.I = 0x0001, .PC = 0x202, .memory = {{0xFFFF, 0xA0}, {0x0000, 0xA1}}}},
    {"load_wraps_at_64k", {.I = 0xFFFF, .memory = {{0xFFFF, 0x11}, {0x0000, 0x22}}}, {{0x200, 0xF165}},
     {.V = {{0, 0x11}, {1, 0x22}}, .I = 0x0001, .PC = 0x202}},
    {"bcd_past_4k", {.V = {{1, 254}}, .I = 0x1FFE}, {{0x200, 0xF133}},
     {.PC = 0x202, .memory = {{0x1FFE, 2}, {0x1FFF, 5}, {0x2000, 4}}}},
    {"add_i_wraps_at_64k", {.V = {{1, 3}}, .I = 0xFFFE}, {{0x200, 0xF11E}}, {.I = 0x0001, .PC = 0x202}},

    // 5xy2 / 5xy3: Vx to Vy in that order at I, I+1, ...; I stays
    {"save_upwards", {.V = {{1, 0x11}, {2, 0x22}, {3, 0x33}}, .I = 0x300}, {{0x200, 0x5132}},
     {.PC = 0x202, .memory = {{0x300, 0x11}, {0x301, 0x22}, {0x302, 0x33}}}},
    {"save_downwards_reverses", {.V = {{1, 0x11}, {2, 0x22}, {3, 0x33}}, .I = 0x300}, {{0x200, 0x5312}},
     {.PC = 0x202, .memory = {{0x300, 0x33}, {0x301, 0x22}, {0x302, 0x11}}}},
    {"save_one", {.V = {{5, 0x55}}, .I = 0x300}, {{0x200, 0x5552}}, {.PC = 0x202, .memory = {{0x300, 0x55}}}},
    {"save_wraps_at_64k", {.V = {{0, 0xA0}, {1, 0xA1}}, .I = 0xFFFF}, {{0x200, 0x5012}},
     {.PC = 0x202, .memory = {{0xFFFF, 0xA0}, {0x0000, 0xA1}}}},
    {"load_upwards", {.I = 0x300, .memory = {{0x300, 1}, {0x301, 2}, {0x302, 3}}}, {{0x200, 0x5243}},
     {.V = {{2, 1}, {3, 2}, {4, 3}}, .PC = 0x202}},
    {"load_downwards_reverses", {.I = 0x300, .memory = {{0x300, 1}, {0x301, 2}, {0x302, 3}}}, {{0x200, 0x5423}},
     {.V = {{4, 1}, {3, 2}, {2, 3}}, .PC = 0x202}},
    {"load_into_vf", {.I = 0x300, .memory = {{0x300, 9}, {0x301, 8}}}, {{0x200, 0x5EF3}},
     {.V = {{0xE, 9}, {0xF, 8}}, .PC = 0x202}},
    {"5xy1_stays_undefined", {}, {{0x200, 0x5121}}, {.PC = 0x202}, machine_step_undefined},
    {"5xy4_stays_undefined", {}, {{0x200, 0x5124}}, {.PC = 0x202}, machine_step_undefined},

    // Flags: V0 to Vx for every x up to F
    {"save_sixteen_flags", {.V = {{0, 1}, {7, 8}, {8, 9}, {0xF, 16}}}, {{0x200, 0xFF75}},
     {.PC = 0x202, .flags = {{0, 1}, {7, 8}, {8, 9}, {15, 16}}}},
    {"load_sixteen_flags", {.flags = {{0, 1}, {9, 10}, {15, 16}}}, {{0x200, 0xFF85}},
     {.V = {{0, 1}, {9, 10}, {0xF, 16}}, .PC = 0x202}},
    {"load_some_flags", {.flags = {{0, 1}, {9, 10}, {10, 11}}}, {{0x200, 0xF985}},
     {.V = {{0, 1}, {9, 10}}, .PC = 0x202}},

    // Stack: 16 return addresses, then the run ends
    {"sixteenth_call", {.SP = 15}, {{0x200, 0x2345}}, {.PC = 0x345, .SP = 16, .stack = {{16, 0x202}}}},
    {"seventeenth_call_ends_the_run", {.SP = 16}, {{0x200, 0x2345}}, {.PC = 0x202}, machine_step_undefined},
    {"return_from_the_sixteenth", {.PC = 0x345, .SP = 16, .stack = {{16, 0x202}}}, {{0x345, 0x00EE}},
     {.PC = 0x202, .SP = 15}},
    {"return_with_an_empty_stack_ends_the_run", {}, {{0x200, 0x00EE}}, {.PC = 0x202}, machine_step_undefined},

    // Quirks: shifts read Vy, the copies walk I on, Bnnn adds V0, logic leaves
    // VF, VF written after the result
    {"shift_right_reads_vy", {.V = {{1, 0xFF}, {2, 0x05}}}, {{0x200, 0x8126}},
     {.V = {{1, 0x02}, {0xF, 1}}, .PC = 0x202}},
    {"shift_left_reads_vy", {.V = {{1, 0x00}, {2, 0x81}}}, {{0x200, 0x812E}},
     {.V = {{1, 0x02}, {0xF, 1}}, .PC = 0x202}},
    {"store_walks_i_on", {.V = {{0, 1}, {1, 2}, {2, 3}}, .I = 0x300}, {{0x200, 0xF255}},
     {.I = 0x303, .PC = 0x202, .memory = {{0x300, 1}, {0x301, 2}, {0x302, 3}}}},
    {"jump_adds_v0_not_vx", {.V = {{0, 0x10}, {3, 0x40}}}, {{0x200, 0xB300}}, {.PC = 0x310}},
    {"or_leaves_vf", {.V = {{1, 0x0C}, {2, 0x0A}, {0xF, 7}}}, {{0x200, 0x8121}}, {.V = {{1, 0x0E}}, .PC = 0x202}},
    {"sub_into_vf_leaves_the_flag", {.V = {{1, 3}, {0xF, 5}}}, {{0x200, 0x8F15}}, {.V = {{0xF, 1}}, .PC = 0x202}},

    // Fn01: the planes by mask; n > 3 stays undefined
    {"no_planes", {}, {{0x200, 0xF001}}, {.PC = 0x202, .planes = 0}},
    {"both_planes", {}, {{0x200, 0xF301}}, {.PC = 0x202, .planes = 3}},
    {"four_planes_is_undefined", {}, {{0x200, 0xF401}}, {.PC = 0x202}, machine_step_undefined},
    {"audio_needs_x_0", {}, {{0x200, 0xF302}}, {.PC = 0x202}, machine_step_undefined},
};
// clang-format on

class XoSteps : public XoMachine, public testing::WithParamInterface<XoStep> {};

TEST_P(XoSteps, ChangeExactlyTheirFields)
{
    const XoStep& c = GetParam();
    m.PC = 0x200;
    apply(c.before, &m);
    for (auto [address, word] : c.words)
        put_word(word, address);
    const Machine before = m;
    EXPECT_EQ(machine_step(&m), c.result);
    Machine want = before;
    apply(c.after, &want);
    expect_same_machine(m, want);
}

INSTANTIATE_TEST_SUITE_P(Table, XoSteps, testing::ValuesIn(xo_steps),
                         [](const testing::TestParamInfo<XoStep>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// The skips: four bytes over F000 nnnn, two over anything else, none when
// the condition fails (and then F000 nnnn runs).
TEST_F(XoMachine, SkipsPassOverBothWordsOfTheLongLoad)
{
    struct Skip {
        const char* code;  // taken with V1 = 5, V2 = 5, key 5 held
        const char* not_taken;
    };
    const Skip skips[] = {
        {"SE V1, 5", "SE V1, 6"},     {"SNE V1, 6", "SNE V1, 5"}, {"SE V1, V2", "SE V1, V3"},
        {"SNE V1, V3", "SNE V1, V2"}, {"SKP V1", "SKNP V1"},
    };
    for (const Skip& s : skips) {
        for (bool taken : {true, false}) {
            for (bool over_long : {true, false}) {
                const std::string code = taken ? s.code : s.not_taken;
                SCOPED_TRACE(code + (over_long ? " over LD I, LONG" : " over LD V9, 9"));
                machine_reset(&m, 800);
                m.profile = xo_chip();
                load_xo("LD V1, 5\nLD V2, 5\nLD V3, 7\n" + code + "\n" +
                        (over_long ? "LD I, LONG 0x1234" : "LD V9, 9") + "\nLD VA, 1\nend: JP end");
                m.keys[5] = 1;
                ASSERT_TRUE(run_to_rest());
                EXPECT_EQ(m.V[0xA], 1) << "the instruction after the skipped one runs";
                EXPECT_EQ(hex(m.I), taken || !over_long ? "0x0" : "0x1234");
                EXPECT_EQ(m.V[9], !taken && !over_long ? 9 : 0);
                EXPECT_EQ(hex(m.PC), over_long ? "0x20E" : "0x20C");
            }
        }
    }
    // Only the whole word F000 counts: F100 is skipped as two bytes.
    machine_reset(&m, 800);
    m.profile = xo_chip();
    m.V[1] = 5;
    put_word(0x3105, 0x200);  // SE V1, 5
    put_word(0xF100, 0x202);
    EXPECT_EQ(machine_step(&m), machine_step_done);
    EXPECT_EQ(hex(m.PC), "0x204");
    // At the top of memory the word skipped is read across the wrap.
    m.PC = 0xFFFC;
    put_word(0x3105, 0xFFFC);
    put_word(0xF000, 0xFFFE);
    EXPECT_EQ(machine_step(&m), machine_step_done);
    EXPECT_EQ(hex(m.PC), "0x2");
}

// A program longer than 3584 bytes runs through the top of the old 4 KiB and
// comes back with a jump.
TEST_F(XoMachine, ProgramRunsOnPastTheOld4KiB)
{
    std::string source = "JP start\nrest: JP rest\nstart:\n";
    for (int i = 0; i < 2000; ++i)
        source += "ADD V9, 1\n";
    source += "LD I, LONG far\nLD V5, [I]\nJP rest\nfar: DB 1, 2, 3, 4, 5, 6";
    load_xo(source);
    ASSERT_TRUE(run_to_rest(5000));
    EXPECT_EQ(m.V[9], 2000 % 256);
    EXPECT_EQ(m.V[5], 6) << "the bytes past 0xFFF were read";
    EXPECT_EQ(hex(m.PC), "0x202");
}

// ---------------------------------------------------------------------------
// Planes: what Fn01 selects, and what draws, clears and scrolls on them.
// Each program ends on a jump to itself; the rows of cells are checked by
// their values (0 to 3, one digit a cell), in 128x64 mode unless it says so.
struct PlaneCase {
    const char* name;
    const char* program;
    std::vector<std::pair<int, std::string>> rows;  // grid row, its cells from column 0
    std::vector<std::pair<int, uint8_t>> V = {};
};

void PrintTo(const PlaneCase& c, std::ostream* os)
{
    *os << c.name;
}

// Sprite bytes at fixed addresses: one row on each plane, and two rows.
const char* const plane_data = R"(
    ALIGN 256
    left:  DB 0xF0, 0x0F          ; plane 1: ####...., plane 2: ....####
    full:  DB 0xFF, 0xFF, 0xFF, 0xFF
    dot:   DB 0x80, 0x80
)";

// clang-format off
const PlaneCase plane_cases[] = {
    {"plane_1_at_reset", R"(
            HIGH
            LD I, left
            DRW V0, V0, 1
    end:    JP end)", {{0, "11110000"}}},
    {"plane_2_alone", R"(
            HIGH
            PLANE 2
            LD I, left
            DRW V0, V0, 1
    end:    JP end)", {{0, "22220000"}}},
    {"both_planes_take_n_bytes_each", R"(
            HIGH
            PLANE 3
            LD I, left
            DRW V0, V0, 1
    end:    JP end)", {{0, "11112222"}}},
    {"both_planes_overlap_as_3", R"(
            HIGH
            PLANE 3
            LD I, full
            DRW V0, V0, 2
    end:    JP end)", {{0, "333333330"}, {1, "333333330"}, {2, "000000000"}}},
    {"no_plane_draws_nothing", R"(
            HIGH
            PLANE 0
            LD I, full
            DRW V0, V0, 2
    end:    JP end)", {{0, "00000000"}}, {{0xF, 0}}},
    {"collision_on_plane_2_sets_vf", R"(
            HIGH
            PLANE 2
            LD I, dot
            DRW V0, V0, 1
            PLANE 3
            LD I, full
            DRW V0, V0, 1
            LD V1, VF
    end:    JP end)", {{0, "13333333"}}, {{1, 1}}},
    {"plane_1_does_not_collide_with_plane_2", R"(
            HIGH
            PLANE 2
            LD I, full
            DRW V0, V0, 1
            PLANE 1
            DRW V0, V0, 1
            LD V1, VF
    end:    JP end)", {{0, "33333333"}}, {{1, 0}}},
    {"sprites_wrap_at_the_right_edge", R"(
            HIGH
            LD V1, 124
            LD I, full
            DRW V1, V0, 1
    end:    JP end)", {{0, "1111000000000000"}}},
    {"big_sprite_in_64x32_is_16x16_from_32_bytes_a_plane", R"(
            PLANE 3
            LD I, big
            DRW V0, V0, 0
    end:    JP end
    big:    DB 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
            DB 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01
            DB 0x80, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
            DB 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
     {{0, "3311111111111111111111111111111100"}, {30, "0000000000000000000000000000001100"}}},
    {"clear_acts_on_the_selected_planes", R"(
            HIGH
            PLANE 3
            LD I, full
            DRW V0, V0, 1
            PLANE 1
            CLS
    end:    JP end)", {{0, "22222222"}}},
    {"scroll_up_moves_the_selected_planes", R"(
            HIGH
            PLANE 3
            LD I, full
            LD V1, 3
            DRW V0, V1, 1
            PLANE 2
            SCU 2
    end:    JP end)", {{1, "22222222"}, {2, "00000000"}, {3, "11111111"}}},
    {"scroll_up_in_64x32_moves_whole_pixels", R"(
            LD I, dot
            LD V1, 3
            DRW V0, V1, 1
            SCU 1
    end:    JP end)", {{3, "00"}, {4, "11"}, {5, "11"}, {6, "00"}}},
    {"scroll_up_drops_what_leaves_and_brings_in_blank", R"(
            HIGH
            LD I, dot
            DRW V0, V0, 1
            LD V1, 63
            DRW V0, V1, 1
            SCU 15
    end:    JP end)", {{0, "0"}, {48, "1"}, {49, "0"}, {63, "0"}}},
    {"scroll_up_0_does_nothing", R"(
            HIGH
            LD I, dot
            DRW V0, V0, 1
            SCU 0
    end:    JP end)", {{0, "1"}}},
    {"scroll_down_in_64x32_moves_whole_pixels", R"(
            PLANE 2
            LD I, dot
            DRW V0, V0, 1
            SCD 1
    end:    JP end)", {{0, "00"}, {1, "00"}, {2, "22"}, {3, "22"}}},
    {"scroll_right_in_64x32_moves_four_pixels", R"(
            PLANE 3
            LD I, dot
            DRW V0, V0, 1
            PLANE 1
            SCR
    end:    JP end)", {{0, "2200000011"}}},
    {"scroll_left_in_128x64_moves_four_cells", R"(
            HIGH
            LD V1, 5
            LD I, dot
            DRW V1, V0, 1
            SCL
    end:    JP end)", {{0, "010000"}}},
    {"changing_the_mode_clears_every_plane", R"(
            PLANE 3
            LD I, full
            DRW V0, V0, 1
            PLANE 1
            HIGH
    end:    JP end)", {{0, "00000000"}, {1, "00000000"}}},
    {"the_same_mode_keeps_the_picture", R"(
            HIGH
            PLANE 3
            LD I, full
            DRW V0, V0, 1
            HIGH
    end:    JP end)", {{0, "33333333"}}},
    {"back_to_64x32_clears_too", R"(
            HIGH
            PLANE 2
            LD I, full
            DRW V0, V0, 1
            LOW
            LOW
    end:    JP end)", {{0, "00000000"}}},
};
// clang-format on

class XoPlanes : public XoMachine, public testing::WithParamInterface<PlaneCase> {};

TEST_P(XoPlanes, ShowTheirCells)
{
    const PlaneCase& c = GetParam();
    load_xo(std::string(c.program) + plane_data);
    ASSERT_TRUE(run_to_rest());
    for (const auto& [row, expected] : c.rows)
        EXPECT_EQ(cells(row, 0, static_cast<int>(expected.size())), expected) << "row " << row;
    for (auto [r, v] : c.V)
        EXPECT_EQ(hex(m.V[r]), hex(v)) << "V" << r;
}

INSTANTIATE_TEST_SUITE_P(Table, XoPlanes, testing::ValuesIn(plane_cases),
                         [](const testing::TestParamInfo<PlaneCase>& info) { return info.param.name; });

TEST_F(XoMachine, PlaneSelectsByMaskAndPlane1IsSelectedAtReset)
{
    EXPECT_EQ(m.display.planes, display_plane_1);
    for (uint8_t n = 0; n <= 3; ++n) {
        put_word(static_cast<uint16_t>(0xF001 | n << 8), 0x200);
        m.PC = 0x200;
        EXPECT_EQ(machine_step(&m), machine_step_done);
        EXPECT_EQ(m.display.planes, n);
    }
}

// The second plane's sprite follows the first's even across the top of
// memory, where the bytes continue at 0x0000.
TEST_F(XoMachine, TwoPlaneSpriteAtTheTopOfMemoryWraps)
{
    m.display.hires = 1;
    m.display.planes = display_all_planes;
    m.I = 0xFFFF;
    m.memory[0xFFFF] = 0xC0;  // plane 1
    m.memory[0x0000] = 0x03;  // plane 2, in place of the font's first byte
    put_word(0xD001, 0x200);
    EXPECT_EQ(machine_step(&m), machine_step_done);
    EXPECT_EQ(cells(0, 0, 8), "11000022");
}

// ---------------------------------------------------------------------------
// The sound's registers: F002 takes 16 bytes at I, Fx3A the pitch.
TEST_F(XoMachine, AudioLoadsThePatternAndPitchSetsThePitch)
{
    EXPECT_FALSE(m.pattern_loaded);
    EXPECT_EQ(m.pitch, 64);
    load_xo(R"(
            LD I, LONG tone
            AUDIO
            LD V7, 200
            PITCH V7
    end:    JP end
    tone:   DB 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77
            DB 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF
            DB 0x42)");
    ASSERT_TRUE(run_to_rest());
    EXPECT_TRUE(m.pattern_loaded);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(m.pattern[i], 0x11 * i) << "byte " << i;
    EXPECT_EQ(m.pitch, 200);
    EXPECT_EQ(hex(m.I), hex(0x20C)) << "F002 leaves I";
}

// No display wait: every sprite of a frame is drawn in it.
TEST_F(XoMachine, SpritesDoNotWaitForTheFrame)
{
    put_word(0xD011, 0x200);
    EXPECT_EQ(machine_step(&m), machine_step_done);
    EXPECT_TRUE(m.profile.frame_timers);
    EXPECT_TRUE(m.profile.key_on_release);
}

// ---------------------------------------------------------------------------
// Program files: up to 65024 bytes under xo-chip, 3584 elsewhere, each with
// its own message.
class XoFiles : public XoMachine {
protected:
    std::string file_of(size_t size)
    {
        std::vector<uint8_t> bytes(size);
        for (size_t n = 0; n < size; ++n)
            bytes[n] = static_cast<uint8_t>(n * 7 + 1);
        return dir.write("p" + std::to_string(size) + ".ch8", bytes);
    }
    ScratchDir dir;
};

TEST_F(XoFiles, HoldUpTo65024Bytes)
{
    const std::string largest = file_of(65024);
    const char* reason = "";
    ASSERT_EQ(machine_load_rom(&m, largest.c_str(), &reason), 0) << reason;
    EXPECT_EQ(m.memory[0x200], 1);
    EXPECT_EQ(m.memory[0xFFFF], static_cast<uint8_t>(65023 * 7 + 1));
    EXPECT_EQ(m.memory[0x1FF], 0) << "the large font's padding is untouched";

    const std::string too_long = file_of(65025);
    std::fill(m.memory.begin() + 0x200, m.memory.end(), 0x5A);
    const auto before = m.memory;
    EXPECT_EQ(machine_load_rom(&m, too_long.c_str(), &reason), 1);
    EXPECT_STREQ(reason, "is longer than 65024 bytes, the most that fits in memory");
    EXPECT_TRUE(m.memory == before) << "a refused file writes nothing";
}

TEST_F(XoFiles, OtherProfilesStillRefuseMoreThan3584Bytes)
{
    const std::string fits = file_of(3584);
    const std::string too_long = file_of(3585);
    for (const MachineProfileName& p : machine_profiles()) {
        if (p.profile.xo_chip)
            continue;
        SCOPED_TRACE(std::string(p.name));
        machine_reset(&m, 800);
        m.profile = p.profile;
        const char* reason = "";
        EXPECT_EQ(machine_load_rom(&m, fits.c_str(), &reason), 0) << reason;
        EXPECT_EQ(machine_load_rom(&m, too_long.c_str(), &reason), 1);
        EXPECT_STREQ(reason, "is longer than 3584 bytes, the most that fits in memory");
    }
}

// ---------------------------------------------------------------------------
// The other platforms: every word new to XO-CHIP stays undefined, changing
// nothing but PC, and their memory ends at 0xFFF.
TEST(OtherProfiles, KeepXoChipWordsUndefined)
{
    const uint16_t xo_words[] = {0xF000, 0x5122, 0x5123, 0xF001, 0xF101, 0xF301, 0xF002, 0xF13A, 0x00D0, 0x00D3};
    for (const MachineProfileName& p : machine_profiles()) {
        if (p.profile.xo_chip)
            continue;
        for (uint16_t word : xo_words) {
            SCOPED_TRACE(std::string(p.name) + " " + hex(word));
            Machine m{};
            machine_reset(&m, 800);
            m.profile = p.profile;
            m.memory[0x200] = word >> 8;
            m.memory[0x201] = word & 0xFF;
            m.memory[0x202] = 0x12;  // what F000 would load
            const Machine before = m;
            EXPECT_EQ(machine_step(&m), machine_step_undefined);
            Machine want = before;
            want.PC = 0x202;
            expect_same_machine(m, want);
            EXPECT_FALSE(m.pattern_loaded);
            EXPECT_EQ(m.pitch, 64);
        }
    }
}

TEST(OtherProfiles, KeepTheir4KiBAndTheirStackAndFlags)
{
    for (const MachineProfileName& p : machine_profiles()) {
        if (p.profile.xo_chip || p.profile.chip8_only)
            continue;
        SCOPED_TRACE(std::string(p.name));
        Machine m{};
        machine_reset(&m, 800);
        m.profile = p.profile;
        m.PC = 0x1000;
        m.memory[0x1000] = 0x6A;
        EXPECT_EQ(machine_step(&m), machine_step_undefined) << "no word past 0xFFF";

        m.PC = 0x200;
        m.I = 0x1FFF;
        m.V[0] = 0x77;
        m.memory[0x200] = 0xF0;  // LD [I], V0
        m.memory[0x201] = 0x55;
        EXPECT_EQ(machine_step(&m), machine_step_done);
        EXPECT_EQ(m.memory[0xFFF], 0x77) << "I wraps at 4 KiB";
        EXPECT_EQ(m.memory[0x1FFF], 0);

        m.PC = 0x200;
        m.SP = 15;
        m.memory[0x200] = 0x23;  // CALL 0x345
        m.memory[0x201] = 0x45;
        EXPECT_EQ(machine_step(&m), machine_step_undefined) << "15 nested calls";

        m.PC = 0x200;
        m.V.fill(9);
        m.memory[0x200] = 0xFF;  // LD R, VF
        m.memory[0x201] = 0x75;
        EXPECT_EQ(machine_step(&m), machine_step_done);
        EXPECT_EQ(m.user_flags[7], 9);
        EXPECT_EQ(m.user_flags[8], 0) << "8 flag bytes";

        m.PC = 0x200;
        m.display.hires = 0;
        m.display.cells[0] = 1;
        m.memory[0x200] = 0x00;  // HIGH keeps the picture
        m.memory[0x201] = 0xFF;
        EXPECT_EQ(machine_step(&m), machine_step_done);
        EXPECT_EQ(m.display.cells[0], 1);
    }
}

}  // namespace
