// Conditions and operands against a machine: every comparison and every
// operand, the text of a condition, and print's line.
#include "debug/debug_expression.h"
#include "debug/debug_output.h"

#include "debug_fixture.h"

#include <gtest/gtest.h>

namespace {

// Joins the symbols that conditions are parsed with to a machine they are tested on, both built
// anew for each test.
class DebugConditionTest : public ::testing::Test {
protected:
    DebugSymbols symbols = debug_test_symbols();
    DebugContext context{&symbols, machine_memory_size};
    Machine m = debug_test_machine();

    void SetUp() override
    {
        m.V[3] = 5;
        m.V[15] = 0xFF;
        m.I = 0x300;
        m.PC = 0x214;
        m.SP = 1;
        m.DT = 0;
        m.ST = 7;
        m.memory[0x300] = 9;
        m.memory[0x301] = 0;
    }

    // Parses against the labels, then evaluates on the machine as it is now. A text that does not
    // parse fails the test, but the function still returns an answer.
    bool holds(const char* text)
    {
        DebugCondition condition;
        std::string error;
        EXPECT_TRUE(debug_parse_condition(text, context, &condition, &error)) << text << ": " << error;
        return debug_condition_holds(condition, m);
    }
};

// V3 is 5, and the rows try each operator at 5 and next to it, where a mix-up of < and <= shows. A
// bare score is the address 0x300, while [score] is the byte there, 9.
TEST_F(DebugConditionTest, EachComparisonOfEachOperand)
{
    const std::pair<const char*, bool> cases[] = {
        {"V3 == 5", true},      {"V3 == 4", false},       {"V3 != 5", false},     {"V3 != 6", true},
        {"V3 < 6", true},       {"V3 < 5", false},        {"V3 <= 5", true},      {"V3 <= 4", false},
        {"V3 > 4", true},       {"V3 > 5", false},        {"V3 >= 5", true},      {"V3 >= 6", false},
        {"v3==5", true},        {"VF == 255", true},      {"V0 == 0", true},      {"V0 > 0", false},
        {"I >= 0x300", true},   {"I < score", false},     {"I == score", true},   {"I > 0x2FF", true},
        {"PC == draw", true},   {"pc != 0x214", false},   {"DT == 0", true},      {"ST > 6", true},
        {"ST >= 8", false},     {"SP == 1", true},        {"[score] == 9", true}, {"[score+1] == 0", true},
        {"[0x300] < 9", false}, {"[score] >= 0x9", true},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(holds(text), expected) << text;
}

// A parsed condition keeps the place and not the byte found there, so one parse answers
// differently once memory changes from 9 to 10.
TEST_F(DebugConditionTest, AConditionFollowsTheMachine)
{
    DebugCondition condition;
    std::string error;
    ASSERT_TRUE(debug_parse_condition("[score] == 10", context, &condition, &error)) << error;
    EXPECT_FALSE(debug_condition_holds(condition, m));
    m.memory[0x300] = 10;
    EXPECT_TRUE(debug_condition_holds(condition, m));
}

TEST_F(DebugConditionTest, TextReadsBackAsTheSameCondition)
{
    const std::pair<const char*, const char*> cases[] = {
        {"v3==5", "V3 == 5"},           {"I>=score", "I >= 0x0300"},
        {"pc < draw+2", "PC < 0x0216"}, {"[score]!=0x10", "[0x0300] != 16"},
        {"dt <= 3", "DT <= 3"},         {"ST>0", "ST > 0"},
        {"sp == 2", "SP == 2"},
    };
    for (const auto& [text, canonical] : cases) {
        DebugCondition condition;
        DebugCondition again;
        std::string error;
        ASSERT_TRUE(debug_parse_condition(text, context, &condition, &error)) << text << ": " << error;
        EXPECT_EQ(debug_condition_text(condition), canonical);
        ASSERT_TRUE(debug_parse_condition(canonical, context, &again, &error)) << canonical << ": " << error;
        EXPECT_EQ(again, condition) << canonical;
    }
}

TEST_F(DebugConditionTest, PrintShowsHexAndDecimal)
{
    const std::pair<const char*, const char*> cases[] = {
        {"V3", "V3 = 0x05 (5)\n"},   {"VF", "VF = 0xFF (255)\n"},
        {"I", "I = 0x0300 (768)\n"}, {"PC", "PC = 0x0214 (532)\n"},
        {"SP", "SP = 0x01 (1)\n"},   {"DT", "DT = 0x00 (0)\n"},
        {"ST", "ST = 0x07 (7)\n"},   {"[score]", "[0x0300] = 0x09 (9)\n"},
    };
    for (const auto& [text, line] : cases) {
        DebugOperand operand;
        std::string error;
        ASSERT_TRUE(debug_parse_operand(text, context, &operand, &error)) << text << ": " << error;
        EXPECT_EQ(debug_print_text(operand, m), line);
    }
}

}  // namespace
