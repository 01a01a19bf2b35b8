// Key scripts: what each script delivers, and where a malformed one is refused.
#include "runner/key_script.h"

#include "scratch_dir.h"

#include <gtest/gtest.h>

namespace {

// Drives key_script_parse and key_script_load through good and bad scripts. Each table row becomes
// one test: a good script must give exactly the listed events, each a time in milliseconds, a key
// and whether it goes down, and a bad one must be refused with exactly the listed message. The
// loader tests then check what surrounds the parsing: text given inline, a script read from a file
// after '@', and the path put into the message when the file is faulty or unreadable.
struct GoodScript {
    const char* name;
    std::string text;
    std::vector<KeyEvent> events;
};

// Times are written in seconds and come out in milliseconds, so 1.06-1 gives {1060, 1, false}.
// Sorting must be stable: 1-7 1+7 0.5+7 puts 500 first, but the two events at 1000 stay release,
// then press.
const std::vector<GoodScript> good_scripts = {
    {"empty", "", {}},
    {"only_separators_and_a_comment", " ,\t, # 1+1\n", {}},
    {"example", "1.0+1 1.06-1 1.8+2", {{1000, 1, true}, {1060, 1, false}, {1800, 2, true}}},
    {"commas_and_letters_of_either_case", "0+a,0.5-A", {{0, 0xA, true}, {500, 0xA, false}}},
    {"every_key_digit", "0+0 0+9 0+F 0+f", {{0, 0, true}, {0, 9, true}, {0, 15, true}, {0, 15, true}}},
    {"milliseconds", "0.001+3 0.01+4 0.1+5", {{1, 3, true}, {10, 4, true}, {100, 5, true}}},
    {"no_whole_part_or_no_fraction", ".5+3 3.+4", {{500, 3, true}, {3000, 4, true}}},
    {"sorted_by_time", "2+1 1+2", {{1000, 2, true}, {2000, 1, true}}},
    {"same_time_keeps_written_order", "1-7 1+7 0.5+7", {{500, 7, true}, {1000, 7, false}, {1000, 7, true}}},
    {"latest_time", "1000000+0", {{1000000000, 0, true}}},
    {"lines_and_comments", "# menu\n1+1 # down\n\n2-1\r\n", {{1000, 1, true}, {2000, 1, false}}},
};

class KeyScriptGood : public ::testing::TestWithParam<GoodScript> {};

TEST_P(KeyScriptGood, DeliversTheEventsInTimeOrder)
{
    // The event already in the list must be gone afterwards, so a parser that appended instead of
    // replacing would fail, even on the empty script.
    std::vector<KeyEvent> events = {{9, 9, true}};
    std::string error;
    ASSERT_TRUE(key_script_parse(GetParam().text, &events, &error)) << error;
    EXPECT_EQ(events, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(Scripts, KeyScriptGood, ::testing::ValuesIn(good_scripts),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadScript {
    const char* name;
    std::string text;
    std::string error;
};

// These two beginnings are shared by rows that add what was found. They must stand above
// bad_scripts, whose rows read them while the table is built, as globals of one file are
// constructed from top to bottom.
const std::string no_sign = "expected '+' (press) or '-' (release) after the time, ";
const std::string no_key = "expected a key, one hexadecimal digit 0 to F, ";

// Columns count from 1, so the x of 1.0x1 is column 4. An event that breaks off is reported one
// past its last character, as column 6 for 1+1 2, and a time that is too large at its first digit.
// A one-line inline script gets no line number.
const std::vector<BadScript> bad_scripts = {
    {"letter_for_time", "x+1", "column 1: expected a time in seconds, found 'x'"},
    {"negative_time", "-1+2", "column 1: expected a time in seconds, found '-'"},
    {"lone_dot", ".+2", "column 1: expected a time in seconds, found '.'"},
    {"sign_without_time", "1+1 +2", "column 5: expected a time in seconds, found '+'"},
    {"no_sign", "1.0x1", "column 4: " + no_sign + "found 'x'"},
    {"time_alone", "1+1 2", "column 6: " + no_sign + "the event ends there"},
    {"time_then_comma", "2,", "column 2: " + no_sign + "the event ends there"},
    {"no_key", "1.0+", "column 5: " + no_key + "the event ends there"},
    {"key_not_hex", "1.0+g", "column 5: " + no_key + "found 'g'"},
    {"two_key_digits", "1+12", "column 4: expected a space or a comma after the key, found '2'"},
    {"events_run_together", "1+11-1", "column 4: expected a space or a comma after the key, found '1'"},
    {"four_decimals", "1.0005+1", "column 6: more than three decimals in a time (the clock counts milliseconds)"},
    {"too_late", "1000000.001+1", "column 1: time too large (at most 1000000 seconds)"},
    {"far_too_late", "99999999999999999999+1", "column 1: time too large (at most 1000000 seconds)"},
    {"fault_on_second_line", "1+1\n2x2", "line 2, column 2: " + no_sign + "found 'x'"},
};

class KeyScriptBad : public ::testing::TestWithParam<BadScript> {};

TEST_P(KeyScriptBad, IsRefusedWithThePositionOfTheFault)
{
    std::vector<KeyEvent> events = {{9, 9, true}};
    std::string error;
    EXPECT_FALSE(key_script_parse(GetParam().text, &events, &error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Scripts, KeyScriptBad, ::testing::ValuesIn(bad_scripts),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a leading '@' the argument is the script itself; 0.25 becomes 250 ms and the small c key
// 0xC.
TEST(KeyScriptLoad, TakesAnInlineScriptAsItStands)
{
    std::vector<KeyEvent> events;
    std::string error;
    ASSERT_TRUE(key_script_load("0.25+c", &events, &error)) << error;
    EXPECT_EQ(events, (std::vector<KeyEvent>{{250, 0xC, true}}));
}

TEST(KeyScriptLoad, ReadsAFileAndNamesItWithTheLineOfAFault)
{
    ScratchDir dir;
    const std::string good = "# start the game\n1+5\n\n1.5-5 # and let go\n";
    const std::string good_path = dir.write("good.keys", std::vector<uint8_t>(good.begin(), good.end()));
    std::vector<KeyEvent> events;
    std::string error;
    ASSERT_TRUE(key_script_load("@" + good_path, &events, &error)) << error;
    EXPECT_EQ(events, (std::vector<KeyEvent>{{1000, 5, true}, {1500, 5, false}}));

    // The '*' is the tenth character. Read from a file, even a single-line script has its line
    // named.
    const std::string bad = "1+5 2-5 3*5";
    const std::string bad_path = dir.write("bad.keys", std::vector<uint8_t>(bad.begin(), bad.end()));
    EXPECT_FALSE(key_script_load("@" + bad_path, &events, &error));
    EXPECT_EQ(error, bad_path + ": line 1, column 10: " + no_sign + "found '*'");
}

TEST(KeyScriptLoad, SaysWhyAFileCannotBeRead)
{
    ScratchDir dir;
    std::vector<KeyEvent> events;
    std::string error;
    EXPECT_FALSE(key_script_load("@" + dir.path() + "/none.keys", &events, &error));
    EXPECT_EQ(error, "cannot read key script '" + dir.path() + "/none.keys': No such file or directory");
    // The directory itself exists, so this refusal needs a reason other than a missing file.
    EXPECT_FALSE(key_script_load("@" + dir.path(), &events, &error));
    EXPECT_EQ(error, "cannot read key script '" + dir.path() + "': is a directory");
}

}  // namespace
