// The buzzer's stops as the machine counts them: every way ST comes down to 0
// from a sounding value is one stop, and nothing else is.
#include "machine/machine.h"
#include "sound/sound_machine.h"

#include <gtest/gtest.h>

namespace {

// One change to ST, by a timer step or by an instruction, and the stop count it must leave.
// Nonzero word means decrement is not used.
struct StopCase {
    const char* what;
    uint8_t st_before;
    uint16_t word;      // executed at 0x200; 0 for a timer step instead
    uint8_t decrement;  // the timer step's
    uint8_t st_after;
    uint32_t stops_after;  // from 7 before
};

// A count of 8 marks a stop, 7 none: 1 less 3 is held at 0 and counts once, while 4 less 3 leaves
// 1 and the tone goes on.
const StopCase stop_cases[] = {
    {"the timer takes ST from 3 to 0", 3, 0, 3, 0, 8},
    {"the timer takes ST from 1 to 0 by 3", 1, 0, 3, 0, 8},
    {"the frame timer takes ST from 1 to 0", 1, 0, 1, 0, 8},
    {"the timer leaves ST above 0", 4, 0, 3, 1, 7},
    {"the timer finds ST at 0", 0, 0, 3, 0, 7},
    {"Fx18 sets a sounding ST to 0", 9, 0xF118, 0, 0, 8},  // V1 = 0
    {"Fx18 sets a silent ST to 0", 0, 0xF118, 0, 0, 7},
    {"Fx18 sets a sounding ST anew", 9, 0xF218, 0, 40, 7},  // V2 = 40
    {"Fx18 starts the buzzer", 0, 0xF218, 0, 40, 7},
};

TEST(MachineBuzzer, CountsAStopEachTimeASoundingTimerComesDownTo0)
{
    for (const StopCase& c : stop_cases) {
        SCOPED_TRACE(c.what);
        Machine m{};
        machine_reset(&m, 800);
        m.ST = c.st_before;
        // V1 keeps its 0 from the reset, so F118 silences ST and F218 loads 40.
        m.V[2] = 40;
        // Starting from 7 shows that a stop adds to the count instead of setting it.
        m.sound_stops = 7;
        if (c.word == 0) {
            machine_step_timers(&m, c.decrement);
        } else {
            // High byte first, at the address where the reset leaves PC: 0xF118 is stored as 0xF1,
            // 0x18.
            m.memory[0x200] = c.word >> 8;
            m.memory[0x201] = c.word & 0xFF;
            ASSERT_EQ(machine_step(&m), machine_step_done);
        }
        EXPECT_EQ(m.ST, c.st_after);
        EXPECT_EQ(m.sound_stops, c.stops_after);
    }
}

TEST(MachineBuzzer, HandsTheToneGeneratorTheTimerThePatternThePitchAndTheStops)
{
    Machine m{};
    machine_reset(&m, 800);
    // The volume comes from the caller; the other values come from the machine.
    SoundState s = sound_state_of(&m, 30);
    EXPECT_FALSE(s.sounding);
    EXPECT_FALSE(s.has_pattern);
    EXPECT_EQ(s.pitch, 64);
    EXPECT_EQ(s.volume, 30);
    EXPECT_EQ(s.stop_count, 0u);

    m.ST = 1;
    m.pattern_loaded = true;
    // Sixteen different bytes, 0x00, 0x11 up to 0xFF, so a misplaced one shows.
    for (uint8_t i = 0; i < 16; ++i)
        m.pattern[i] = static_cast<uint8_t>(0x11 * i);
    m.pitch = 112;
    m.sound_stops = 5;
    s = sound_state_of(&m, 100);
    EXPECT_TRUE(s.sounding);
    EXPECT_TRUE(s.has_pattern);
    EXPECT_EQ(s.pattern, m.pattern);
    EXPECT_EQ(s.pitch, 112);
    EXPECT_EQ(s.volume, 100);
    EXPECT_EQ(s.stop_count, 5u);
}

}  // namespace
