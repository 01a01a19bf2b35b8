// What the debugger reads where it wants an address, a value, a place in the
// machine or a condition, and their evaluation against a machine.
//
//   ADDR      a number (decimal or 0x hex), a label, a sum of them
//             ("draw+6", "table + 2 - 1"), or FILE:LINE of the symbol table
//   operand   V0..VF, I, PC, SP, DT, ST, or [ADDR] (the byte at ADDR)
//   COND      operand OP number, OP one of == != < <= > >= ("V3 == 5",
//             "I >= 0x300", "[score] != 0"); the number may be a label
//
// Register names and I, PC, SP, DT, ST are read in any case; labels are not.
#pragma once

#include "debug/debug_symbols.h"
#include "machine/machine_memory.h"

#include <cstdint>
#include <string>
#include <string_view>

struct Machine;

// What names and numbers mean while reading: the labels (none when null) and
// the size of the memory that addresses must fall in.
struct DebugContext {
    const DebugSymbols* symbols = nullptr;
    uint32_t memory_size = machine_memory_size;
};

enum class DebugPlace : uint8_t { v, i, pc, sp, dt, st, memory };

struct DebugOperand {
    DebugPlace place = DebugPlace::v;
    uint16_t index = 0;  // the register's number, or the byte's address
    bool operator==(const DebugOperand&) const = default;
};

enum class DebugCompare : uint8_t { equal, not_equal, less, less_equal, greater, greater_equal };

struct DebugCondition {
    DebugOperand left{};
    DebugCompare compare = DebugCompare::equal;
    uint16_t value = 0;
    bool operator==(const DebugCondition&) const = default;
};

// Each returns false with a one-line *error: "bad address '0x10000'", "no
// label 'bar'", "bad operand 'VG' (V0..VF, I, PC, SP, DT, ST or [ADDR])".
bool debug_parse_address(std::string_view text, const DebugContext& context, uint16_t* address, std::string* error);
bool debug_parse_operand(std::string_view text, const DebugContext& context, DebugOperand* operand, std::string* error);
// A value for `operand`: 0 to 255, or to 0xFFFF for I and PC.
bool debug_parse_value(std::string_view text, const DebugContext& context, const DebugOperand& operand, uint16_t* value,
                       std::string* error);
bool debug_parse_condition(std::string_view text, const DebugContext& context, DebugCondition* condition,
                           std::string* error);

// The largest value `operand` holds: 0xFFFF for I and PC, else 0xFF.
uint16_t debug_operand_limit(const DebugOperand& operand);

// The operand's value in `m`; a byte past the machine's memory reads as 0.
uint16_t debug_operand_value(const DebugOperand& operand, const Machine& m);

bool debug_condition_holds(const DebugCondition& condition, const Machine& m);

// "V3", "I", "[0x0300]".
std::string debug_operand_text(const DebugOperand& operand);

// "V3 == 5", "I >= 0x0300": it reads back as the same condition.
std::string debug_condition_text(const DebugCondition& condition);
