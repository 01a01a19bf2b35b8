// One instruction at a time: a starting state, one word, and the whole machine
// expected afterwards. Anything a row does not name must keep its value.
#include "interpreter_fixture.h"

#include <algorithm>
#include <initializer_list>

namespace {

// One row drives one run of StepTable: `before` is laid over a reset machine, the word is written
// at PC, a copy of that machine takes `after`, and the stepped machine must equal the copy in each
// field that same_machine compares. Each member has a default, so a row names only what matters to
// it; a value that `before` changed and the instruction changes again has to be named in both, as
// SP is in return_pops (1, then 0).
struct StepCase {
    const char* name = "";
    // Values are picked so that a wrong step shows. In undefined_5121, V1 and V2 are equal, so a
    // step that took the word for SE V1, V2 would leave PC at 0x204 instead of 0x202.
    State before = {};                  // on top of a machine fresh from machine_reset
    // Left empty, nothing is written and the fetch finds what reset and `before` left. The fetch
    // rows with PC at 0xFFF or beyond need this, since no whole word fits there.
    std::optional<uint16_t> word = {};  // written at before.PC (0x200 unless given)
    // Left out where the row tests an encoding other than the one the assembler is asked for, such
    // as 0x07EE for a return, and for undefined words.
    const char* code = nullptr;         // the same word in assembler; nullptr for none
    // Applied on top of the starting state, so it can set a key as held but cannot release one.
    State after = {};                   // changes against `before`; PC always given
    // 0 when the instruction is carried out, 1 when the word or its circumstances are undefined,
    // as with a call at SP 15. PC has moved past the word in both cases unless the instruction
    // itself sets it.
    int result = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// StepCase. Without it a failing row would be printed as raw bytes instead of by its name.
void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

// clang-format off
const StepCase step_cases[] = {
    // Calls and returns
    {.name = "call_pushes_the_following_word", .word = 0x2345, .code = "CALL 0x345",
     .after = {.PC = 0x345, .SP = 1, .stack = {{1, 0x202}}}},
    {.name = "return_pops", .before = {.PC = 0x345, .SP = 1, .stack = {{1, 0x202}}},
     .word = 0x00EE, .code = "RET", .after = {.PC = 0x202, .SP = 0}},
    {.name = "return_from_any_x", .before = {.PC = 0x345, .SP = 1, .stack = {{1, 0x202}}},
     .word = 0x07EE, .after = {.PC = 0x202, .SP = 0}},
    {.name = "jump", .word = 0x1ABC, .code = "JP 0xABC", .after = {.PC = 0xABC}},
    {.name = "jump_v0_wraps_at_4096", .before = {.V = {{0, 0x10}}}, .word = 0xBFF8,
     .code = "JP V0, 0xFF8", .after = {.PC = 0x008}},
    {.name = "jump_v0", .before = {.V = {{0, 0x22}}}, .word = 0xB300, .code = "JP V0, 0x300",
     .after = {.PC = 0x322}},

    // Skips
    {.name = "se_equal_skips", .before = {.V = {{1, 5}}}, .word = 0x3105, .code = "SE V1, 5",
     .after = {.PC = 0x204}},
    {.name = "se_unequal_goes_on", .before = {.V = {{1, 4}}}, .word = 0x3105, .code = "SE V1, 5",
     .after = {.PC = 0x202}},
    {.name = "sne_unequal_skips", .before = {.V = {{1, 4}}}, .word = 0x4105, .code = "SNE V1, 5",
     .after = {.PC = 0x204}},
    {.name = "sne_equal_goes_on", .before = {.V = {{1, 5}}}, .word = 0x4105, .code = "SNE V1, 5",
     .after = {.PC = 0x202}},
    {.name = "se_registers_equal", .before = {.V = {{1, 7}, {2, 7}}}, .word = 0x5120,
     .code = "SE V1, V2", .after = {.PC = 0x204}},
    {.name = "se_registers_unequal", .before = {.V = {{1, 7}, {2, 8}}}, .word = 0x5120,
     .code = "SE V1, V2", .after = {.PC = 0x202}},
    {.name = "sne_registers_unequal", .before = {.V = {{1, 7}, {2, 8}}}, .word = 0x9120,
     .code = "SNE V1, V2", .after = {.PC = 0x204}},
    {.name = "sne_registers_equal", .before = {.V = {{1, 7}, {2, 7}}}, .word = 0x9120,
     .code = "SNE V1, V2", .after = {.PC = 0x202}},

    // Loads and register arithmetic
    {.name = "load_constant", .word = 0x6A42, .code = "LD VA, 0x42", .after = {.V = {{0xA, 0x42}}, .PC = 0x202}},
    {.name = "add_constant_wraps_without_flag", .before = {.V = {{1, 0xFF}, {0xF, 7}}}, .word = 0x7102,
     .code = "ADD V1, 2", .after = {.V = {{1, 0x01}}, .PC = 0x202}},
    {.name = "copy_register", .before = {.V = {{1, 3}, {2, 9}}}, .word = 0x8120, .code = "LD V1, V2",
     .after = {.V = {{1, 9}}, .PC = 0x202}},
    {.name = "or_leaves_flag", .before = {.V = {{1, 0x0C}, {2, 0x0A}, {0xF, 7}}}, .word = 0x8121,
     .code = "OR V1, V2", .after = {.V = {{1, 0x0E}}, .PC = 0x202}},
    {.name = "and_leaves_flag", .before = {.V = {{1, 0x0C}, {2, 0x0A}, {0xF, 7}}}, .word = 0x8122,
     .code = "AND V1, V2", .after = {.V = {{1, 0x08}}, .PC = 0x202}},
    {.name = "xor_leaves_flag", .before = {.V = {{1, 0x0C}, {2, 0x0A}, {0xF, 7}}}, .word = 0x8123,
     .code = "XOR V1, V2", .after = {.V = {{1, 0x06}}, .PC = 0x202}},
    {.name = "add_carries", .before = {.V = {{1, 0xFF}, {2, 0x01}}}, .word = 0x8124, .code = "ADD V1, V2",
     .after = {.V = {{1, 0x00}, {0xF, 1}}, .PC = 0x202}},
    {.name = "add_without_carry", .before = {.V = {{1, 0xFE}, {2, 0x01}, {0xF, 9}}}, .word = 0x8124,
     .code = "ADD V1, V2", .after = {.V = {{1, 0xFF}, {0xF, 0}}, .PC = 0x202}},
    {.name = "add_into_vf_keeps_the_carry", .before = {.V = {{2, 0x01}, {0xF, 0xFF}}}, .word = 0x8F24,
     .code = "ADD VF, V2", .after = {.V = {{0xF, 1}}, .PC = 0x202}},
    {.name = "add_vf_operand_is_the_old_vf", .before = {.V = {{1, 0x10}, {0xF, 0x20}}}, .word = 0x81F4,
     .code = "ADD V1, VF", .after = {.V = {{1, 0x30}, {0xF, 0}}, .PC = 0x202}},
    {.name = "sub_equal_is_no_borrow", .before = {.V = {{1, 5}, {2, 5}}}, .word = 0x8125,
     .code = "SUB V1, V2", .after = {.V = {{1, 0}, {0xF, 1}}, .PC = 0x202}},
    {.name = "sub_borrows", .before = {.V = {{1, 3}, {2, 5}}}, .word = 0x8125, .code = "SUB V1, V2",
     .after = {.V = {{1, 0xFE}, {0xF, 0}}, .PC = 0x202}},
    {.name = "sub_vf_operand_is_the_new_flag", .before = {.V = {{1, 5}, {0xF, 3}}}, .word = 0x81F5,
     .code = "SUB V1, VF", .after = {.V = {{1, 4}, {0xF, 1}}, .PC = 0x202}},
    {.name = "sub_into_vf_replaces_the_flag", .before = {.V = {{1, 3}, {0xF, 5}}}, .word = 0x8F15,
     .code = "SUB VF, V1", .after = {.V = {{0xF, 0xFE}}, .PC = 0x202}},
    {.name = "subn_into_vf_replaces_the_flag", .before = {.V = {{1, 3}, {0xF, 5}}}, .word = 0x8F17,
     .code = "SUBN VF, V1", .after = {.V = {{0xF, 3}}, .PC = 0x202}},
    {.name = "subn", .before = {.V = {{1, 3}, {2, 5}}}, .word = 0x8127, .code = "SUBN V1, V2",
     .after = {.V = {{1, 2}, {0xF, 1}}, .PC = 0x202}},
    {.name = "subn_borrows", .before = {.V = {{1, 5}, {2, 3}}}, .word = 0x8127, .code = "SUBN V1, V2",
     .after = {.V = {{1, 0xFE}, {0xF, 0}}, .PC = 0x202}},
    {.name = "shr_shifts_only_vx", .before = {.V = {{1, 3}, {2, 0x80}}}, .word = 0x8126, .code = "SHR V1, V2",
     .after = {.V = {{1, 1}, {0xF, 1}}, .PC = 0x202}},
    {.name = "shr_vf_shifts_the_flag", .before = {.V = {{0xF, 3}}}, .word = 0x8F06, .code = "SHR VF",
     .after = {.V = {{0xF, 0}}, .PC = 0x202}},
    {.name = "shl_shifts_only_vx", .before = {.V = {{1, 0x81}, {2, 0x01}}}, .word = 0x812E,
     .code = "SHL V1, V2", .after = {.V = {{1, 0x02}, {0xF, 1}}, .PC = 0x202}},
    {.name = "shl_without_top_bit", .before = {.V = {{1, 0x41}, {0xF, 9}}}, .word = 0x810E, .code = "SHL V1",
     .after = {.V = {{1, 0x82}, {0xF, 0}}, .PC = 0x202}},
    {.name = "shl_vf_shifts_the_flag", .before = {.V = {{0xF, 0x80}}}, .word = 0x8F0E, .code = "SHL VF",
     .after = {.V = {{0xF, 2}}, .PC = 0x202}},
    {.name = "random_masked_by_zero", .before = {.V = {{1, 0xAB}}}, .word = 0xC100, .code = "RND V1, 0",
     .after = {.V = {{1, 0}}, .PC = 0x202}},

    // Timers and I
    {.name = "read_delay_timer", .before = {.DT = 0x33}, .word = 0xF407, .code = "LD V4, DT",
     .after = {.V = {{4, 0x33}}, .PC = 0x202}},
    {.name = "set_delay_timer", .before = {.V = {{4, 0x44}}}, .word = 0xF415, .code = "LD DT, V4",
     .after = {.PC = 0x202, .DT = 0x44}},
    {.name = "set_sound_timer", .before = {.V = {{4, 0x55}}}, .word = 0xF418, .code = "LD ST, V4",
     .after = {.PC = 0x202, .ST = 0x55}},
    {.name = "load_i", .word = 0xA123, .code = "LD I, 0x123", .after = {.I = 0x123, .PC = 0x202}},
    {.name = "add_i_keeps_16_bits", .before = {.V = {{1, 2}, {0xF, 7}}, .I = 0xFFF}, .word = 0xF11E,
     .code = "ADD I, V1", .after = {.I = 0x1001, .PC = 0x202}},
    {.name = "add_i_wraps_at_16_bits", .before = {.V = {{1, 2}}, .I = 0xFFFF}, .word = 0xF11E,
     .code = "ADD I, V1", .after = {.I = 0x0001, .PC = 0x202}},
    {.name = "small_digit_uses_whole_vx", .before = {.V = {{1, 0x1A}}}, .word = 0xF129, .code = "LD F, V1",
     .after = {.I = 0x082, .PC = 0x202}},
    {.name = "small_digit_top", .before = {.V = {{1, 0xFF}}}, .word = 0xF129, .code = "LD F, V1",
     .after = {.I = 0x4FB, .PC = 0x202}},
    {.name = "large_digit", .before = {.V = {{1, 3}}}, .word = 0xF130, .code = "LD HF, V1",
     .after = {.I = 0x11E, .PC = 0x202}},
    {.name = "large_digit_uses_whole_vx", .before = {.V = {{1, 0xFF}}}, .word = 0xF130, .code = "LD HF, V1",
     .after = {.I = 0xAF6, .PC = 0x202}},

    // Memory and the flag store
    {.name = "bcd", .before = {.V = {{1, 0xFE}}, .I = 0x300}, .word = 0xF133, .code = "LD B, V1",
     .after = {.PC = 0x202, .memory = {{0x300, 2}, {0x301, 5}, {0x302, 4}}}},
    {.name = "bcd_single_digit", .before = {.V = {{1, 7}}, .I = 0x300,
     .memory = {{0x300, 9}, {0x301, 9}, {0x302, 9}}}, .word = 0xF133, .code = "LD B, V1",
     .after = {.PC = 0x202, .memory = {{0x300, 0}, {0x301, 0}, {0x302, 7}}}},
    {.name = "store_registers", .before = {.V = {{0, 1}, {1, 2}, {2, 3}, {3, 4}}, .I = 0x400}, .word = 0xF255,
     .code = "LD [I], V2", .after = {.PC = 0x202, .memory = {{0x400, 1}, {0x401, 2}, {0x402, 3}}}},
    {.name = "load_registers", .before = {.V = {{3, 0x77}}, .I = 0x400,
     .memory = {{0x400, 9}, {0x401, 8}, {0x402, 7}, {0x403, 6}}}, .word = 0xF265, .code = "LD V2, [I]",
     .after = {.V = {{0, 9}, {1, 8}, {2, 7}}, .PC = 0x202}},
    {.name = "load_all_registers", .before = {.I = 0x400, .memory = {{0x400, 0x11}, {0x40F, 0xEE}}},
     .word = 0xFF65, .code = "LD VF, [I]", .after = {.V = {{0, 0x11}, {0xF, 0xEE}}, .PC = 0x202}},
    {.name = "save_flags", .before = {.V = {{0, 7}, {1, 8}, {2, 9}, {3, 10}},
     .flags = {{3, 0x33}, {7, 0x77}}}, .word = 0xF275, .code = "LD R, V2",
     .after = {.PC = 0x202, .flags = {{0, 7}, {1, 8}, {2, 9}}}},
    {.name = "restore_flags", .before = {.V = {{3, 0x33}, {0xF, 0xFF}}, .flags = {{0, 7}, {1, 8}, {2, 9}, {3, 10}}},
     .word = 0xF285, .code = "LD V2, R", .after = {.V = {{0, 7}, {1, 8}, {2, 9}}, .PC = 0x202}},

    // Keys (the flags as the window's input leaves them)
    {.name = "skp_held", .before = {.V = {{1, 3}}, .held = {3}}, .word = 0xE19E, .code = "SKP V1",
     .after = {.PC = 0x204}},
    {.name = "sknp_held", .before = {.V = {{1, 3}}, .held = {3}}, .word = 0xE1A1, .code = "SKNP V1",
     .after = {.PC = 0x202}},
    {.name = "skp_not_held", .before = {.V = {{1, 3}}, .held = {2, 4}}, .word = 0xE19E, .code = "SKP V1",
     .after = {.PC = 0x202}},
    {.name = "sknp_not_held", .before = {.V = {{1, 3}}, .held = {2, 4}}, .word = 0xE1A1, .code = "SKNP V1",
     .after = {.PC = 0x204}},
    {.name = "wait_key_takes_the_lowest_held", .before = {.V = {{3, 0x42}}, .held = {5, 9}}, .word = 0xF30A,
     .code = "LD V3, K", .after = {.V = {{3, 5}}, .PC = 0x202}},
    {.name = "wait_key_without_key_comes_back", .before = {.V = {{3, 0x42}}}, .word = 0xF30A,
     .code = "LD V3, K", .after = {.V = {{3, 0xFF}}, .PC = 0x200}},

    // Resolution mode: only the flag changes
    {.name = "high_resolution", .word = 0x00FF, .code = "HIGH", .after = {.PC = 0x202, .hires = 1}},
    {.name = "low_resolution", .before = {.hires = 1}, .word = 0x00FE, .code = "LOW",
     .after = {.PC = 0x202, .hires = 0}},
    {.name = "high_resolution_any_x", .word = 0x0FFF, .after = {.PC = 0x202, .hires = 1}},

    // Undefined words named by the instruction set
    {.name = "undefined_0000", .word = 0x0000, .after = {.PC = 0x202}, .result = 1},
    {.name = "undefined_5121", .before = {.V = {{1, 4}, {2, 4}}}, .word = 0x5121, .after = {.PC = 0x202},
     .result = 1},
    {.name = "undefined_8128", .before = {.V = {{1, 4}, {2, 4}}}, .word = 0x8128, .after = {.PC = 0x202},
     .result = 1},
    {.name = "undefined_E1A0", .word = 0xE1A0, .after = {.PC = 0x202}, .result = 1},
    {.name = "undefined_F1FF", .word = 0xF1FF, .after = {.PC = 0x202}, .result = 1},

    // Bounds of the record: the fetch
    {.name = "fetch_at_last_word", .before = {.PC = 0xFFE}, .word = 0x6A42, .code = "LD VA, 0x42",
     .after = {.V = {{0xA, 0x42}}, .PC = 0x1000}},
    {.name = "fetch_past_last_word", .before = {.PC = 0xFFF, .memory = {{0xFFF, 0x6A}}},
     .after = {.PC = 0x1001}, .result = 1},
    {.name = "fetch_past_memory", .before = {.PC = 0x1000}, .after = {.PC = 0x1002}, .result = 1},
    {.name = "fetch_at_top_of_pc", .before = {.PC = 0xFFFF}, .after = {.PC = 0x0001}, .result = 1},

    // Bounds: the stack
    {.name = "call_sixteen_deep", .before = {.SP = 15, .stack = {{15, 0x456}}}, .word = 0x2345,
     .code = "CALL 0x345", .after = {.PC = 0x202}, .result = 1},
    {.name = "call_fifteen_deep", .before = {.SP = 14}, .word = 0x2345, .code = "CALL 0x345",
     .after = {.PC = 0x345, .SP = 15, .stack = {{15, 0x202}}}},
    {.name = "return_with_empty_stack", .before = {.stack = {{0, 0x456}}}, .word = 0x00EE, .code = "RET",
     .after = {.PC = 0x202}, .result = 1},

    // Bounds: memory relative to I wraps at 4096
    {.name = "bcd_wraps", .before = {.V = {{1, 0xFE}}, .I = 0xFFE}, .word = 0xF133, .code = "LD B, V1",
     .after = {.PC = 0x202, .memory = {{0xFFE, 2}, {0xFFF, 5}, {0x000, 4}}}},
    {.name = "bcd_past_memory", .before = {.V = {{1, 123}}, .I = 0x1001}, .word = 0xF133, .code = "LD B, V1",
     .after = {.PC = 0x202, .memory = {{0x001, 1}, {0x002, 2}, {0x003, 3}}}},
    {.name = "store_registers_wraps",
     .before = {.V = {{0, 0xA0}, {1, 0xA1}, {2, 0xA2}, {3, 0xA3}, {4, 0xA4}, {0xF, 0xAF}}, .I = 0xFFC},
     .word = 0xFF55, .code = "LD [I], VF",
     .after = {.PC = 0x202, .memory = {{0xFFC, 0xA0}, {0xFFD, 0xA1}, {0xFFE, 0xA2}, {0xFFF, 0xA3},
                                       {0x000, 0xA4}, {0x001, 0}, {0x002, 0}, {0x003, 0}, {0x004, 0},
                                       {0x005, 0}, {0x006, 0}, {0x007, 0}, {0x008, 0}, {0x009, 0},
                                       {0x00A, 0}, {0x00B, 0xAF}}}},
    {.name = "load_registers_wraps", .before = {.I = 0xFFE, .memory = {{0xFFE, 0x11}, {0xFFF, 0x22}}},
     .word = 0xF365, .code = "LD V3, [I]",
     .after = {.V = {{0, 0x11}, {1, 0x22}, {2, 0xF0}, {3, 0x90}}, .PC = 0x202}},  // digit 0 at 0x000
    {.name = "load_registers_past_memory", .before = {.I = 0x1005}, .word = 0xF165, .code = "LD V1, [I]",
     .after = {.V = {{0, 0x20}, {1, 0x60}}, .PC = 0x202}},  // digit 1 at 0x005

    // Bounds: the flag store has eight bytes
    {.name = "save_flags_beyond_eight",
     .before = {.V = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {0xF, 0x10}}},
     .word = 0xFF75, .code = "LD R, VF",
     .after = {.PC = 0x202, .flags = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}}}},
    {.name = "restore_flags_beyond_eight",
     .before = {.V = {{7, 0x77}, {8, 0x88}, {9, 0x99}, {0xF, 0xFF}},
                .flags = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}}},
     .word = 0xF985, .code = "LD V9, R",
     .after = {.V = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}}, .PC = 0x202}},

    // Bounds: key numbers of 16 or more name no key
    {.name = "skp_beyond_sixteen_keys", .before = {.V = {{1, 0x13}}, .held = {3}}, .word = 0xE19E,
     .code = "SKP V1", .after = {.PC = 0x202}},
    {.name = "sknp_beyond_sixteen_keys", .before = {.V = {{1, 0x13}}, .held = {3}}, .word = 0xE1A1,
     .code = "SKNP V1", .after = {.PC = 0x204}},
    {.name = "skp_key_255_with_all_held",
     .before = {.V = {{1, 0xFF}}, .held = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
     .word = 0xE19E, .code = "SKP V1", .after = {.PC = 0x202}},
};
// clang-format on

class StepTable : public InterpreterTest, public testing::WithParamInterface<StepCase> {};

// The order of the steps matters: the state comes first because it decides where the word goes,
// and the expected machine is copied after the word is in memory but before the step. For
// call_pushes_the_following_word, the copy holds 23 45 at 0x200 and then takes PC 0x345, SP 1 and
// stack[1] 0x202.
TEST_P(StepTable, ChangesOnlyWhatTheRowSays)
{
    const StepCase& c = GetParam();
    // A row that forgot PC would otherwise expect it to stay where it was, and fail with a message
    // that blames the interpreter rather than the row.
    ASSERT_TRUE(c.after.PC.has_value()) << "every row names the PC it expects";
    // Has to precede put_word, which uses the PC set here; a word also wins over any
    // `before.memory` bytes at the same address.
    apply(c.before, &m);
    // PC must be below 4096 in a row that gives a word, because put_word wraps the address of the
    // second byte but not of the first.
    if (c.word)
        put_word(*c.word, m.PC);
    // Ties the row's two spellings together, so that a typing slip in either is caught before the
    // step is judged. The line is assembled by itself, with no labels from other code.
    if (c.code) {
        // The comparison below dereferences the word, which is undefined behaviour on an empty
        // optional.
        ASSERT_TRUE(c.word);
        std::vector<uint8_t> image = assemble(c.code);
        // assemble() only records a failure and carries on, possibly with an empty image, so the
        // size is settled here before two bytes are indexed.
        ASSERT_EQ(image.size(), 2u);
        // The high byte comes first: JP 0xABC assembles to 1A BC, which joins to 0x1ABC.
        ASSERT_EQ(hex(image[0] << 8 | image[1]), hex(*c.word)) << c.code;
    }
    // Copied after put_word so that both machines hold the instruction's bytes, and before
    // machine_step so that nothing the step does can leak into the expectation.
    Machine want = m;
    apply(c.after, &want);

    // An EXPECT rather than an ASSERT, so that a wrong result still gets the full comparison
    // below, which shows what the step did instead.
    EXPECT_EQ(machine_step(&m), c.result);
    expect_same_machine(m, want);
}

// The row's name becomes the last part of the test's name, so names must be unique and made of
// letters, digits and underscores. GoogleTest rejects duplicates when it registers the tests.
INSTANTIATE_TEST_SUITE_P(Instructions, StepTable, testing::ValuesIn(step_cases),
                         [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// A machine in which every register, the stack, the keys and the flag store
// hold something, so that an undefined word that writes anything shows.
class BusyMachine : public InterpreterTest {
protected:
    void SetUp() override
    {
        // Comes first because it resets the machine, which would wipe the values set below.
        InterpreterTest::SetUp();
        // Gives sixteen different nonzero values: V0 is 0x03, V1 is 0x14, and VF is 0x102 cut to
        // 0x02. A copy, a swap or a clearing of any register therefore shows.
        for (int r = 0; r < 16; ++r)
            m.V[r] = 0x11 * r + 3;
        m.I = 0x300;
        // Entries count from 1, so SP 2 makes stack[2] the one a return takes, and stack[0] stays
        // as reset left it.
        m.SP = 2;
        m.stack[1] = 0x222;
        m.stack[2] = 0x244;
        // Nonzero and unlike each other, so that clearing a timer or writing one into the other is
        // noticed.
        m.DT = 40;
        m.ST = 50;
        // V0 holds 3, so the key skips with x = 0 meet a held key; the other registers name keys
        // that are up or numbers beyond the sixteen keys.
        m.keys[3] = 1;
        m.keys[0xC] = 1;
        // 0xF0 to 0xF7, none of which equals a register's value in V0 to V7, so a stray save or
        // restore of the flags is visible.
        for (int i = 0; i < 8; ++i)
            m.user_flags[i] = 0xF0 + i;
        for (int i = 0; i < 16; ++i)
            m.memory[0x300 + i] = 0x80 + i;
    }

    // Steps `word` at 0x200 of a copy of the busy machine; returns the result
    // and leaves the copy in *after.
    int step_copy(uint16_t word, Machine* after)
    {
        *after = m;
        // Written into the copy only, so the busy machine stays the same for the next word. PC is
        // not set here: the copy relies on reset having left it at 0x200.
        after->memory[0x200] = word >> 8;
        after->memory[0x201] = word & 0xFF;
        return machine_step(after);
    }
};

// The list's constants are written in braces, so one that does not fit in eight bits fails to
// compile instead of being cut short.
bool listed(uint8_t value, std::initializer_list<uint8_t> list)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The instruction set's own list of undefined words.
bool undefined_word(uint16_t word)
{
    // The second digit, x, is never looked at, since no word is defined or undefined by it alone:
    // 0x00E0 and 0x0AE0 get the same answer.
    const uint8_t kk = word & 0xFF;
    const uint8_t n = word & 0xF;
    // The top digit picks the family, and each case then tests only the low bits that tell that
    // family's instructions apart.
    switch (word >> 12) {
    // The C row is accepted whole because its low digit is the scroll distance, zero included.
    // With the seven single values that makes 23 defined bytes out of 256.
    case 0x0: return !((kk & 0xF0) == 0xC0 || listed(kk, {0xE0, 0xEE, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF}));
    // Shares the next line's test: both register comparisons need a low digit of 0, so 0x5120 is
    // defined and 0x5121 is not.
    case 0x5:
    case 0x9: return n != 0;
    // Leaves 0 to 7 and E as the defined operations. 0x8128 has n = 8 and is undefined, while
    // 0x812E is a shift.
    case 0x8: return (n >= 0x8 && n <= 0xD) || n == 0xF;
    case 0xE: return !listed(kk, {0x9E, 0xA1});
    case 0xF: return !listed(kk, {0x07, 0x0A, 0x15, 0x18, 0x1E, 0x29, 0x30, 0x33, 0x55, 0x65, 0x75, 0x85});
    // In the ten families left, the bits after the top digit are all operands, so no value of them
    // is undefined.
    default: return false;
    }
}

// Tries each 16-bit word that undefined_word picks, each on a new copy of the busy machine, and
// allows no change beyond PC. It stops at the first word that fails.
TEST_F(BusyMachine, EveryUndefinedWordOnlyAdvancesPc)
{
    int undefined = 0;
    // The counter is wider than a word on purpose: a uint16_t would wrap from 0xFFFF to 0 and the
    // loop would never end.
    for (uint32_t word = 0; word <= 0xFFFF; ++word) {
        if (!undefined_word(word))
            continue;
        ++undefined;
        // Needs no initial value, as step_copy assigns the whole machine before it steps.
        Machine after;
        ASSERT_EQ(step_copy(word, &after), 1) << hex(word);
        // Built from the untouched machine, not from the stepped copy, so a stray write cannot
        // slip into the expectation. The word's own two bytes are then added, because step_copy
        // put them in the copy.
        Machine want = m;
        want.memory[0x200] = word >> 8;
        want.memory[0x201] = word & 0xFF;
        want.PC = 0x202;
        // The quick comparison runs for each word; the detailed report, with its trace naming the
        // word, is made only for the first mismatch. Going on would repeat the report for what may
        // be thousands of words.
        if (!same_machine(after, want)) {
            SCOPED_TRACE(hex(word));
            expect_same_machine(after, want);
            return;
        }
    }
    // 0x0: 233 kk values, 5 and 9: 15 n values, 8: 7, E: 254, F: 244; each for 16 x (and y).
    EXPECT_EQ(undefined, (233 + 254 + 244) * 16 + (15 + 15 + 7) * 256);
}

// Covers the other 44368 words, so the two tests together step each possible word once. Only the
// result is checked here; what the instructions do is left to the table, which also lets random
// numbers through without harm.
TEST_F(BusyMachine, EveryDefinedWordIsCarriedOut)
{
    for (uint32_t word = 0; word <= 0xFFFF; ++word) {
        if (undefined_word(word))
            continue;
        // The exit is recognised for any x, so sixteen words, 0x00FD to 0x0FFD, must report that
        // the program ended.
        const bool exit = (word >> 12) == 0 && (word & 0xFF) == 0xFD;
        Machine after;
        // Relies on the busy state: with SP at 0 or 15, the return or the call would report 1
        // although its word is defined.
        ASSERT_EQ(step_copy(word, &after), exit ? machine_step_ended : machine_step_done) << hex(word);
    }
}

}  // namespace
