// The screen instructions through the real display code, seen on the cells of
// the machine's grid (a 64x32-mode pixel is 2x2 of them) and on the change
// each records for a front end to show.
#include "interpreter_fixture.h"

#include <array>
#include <vector>

namespace {

class Screen : public InterpreterTest {
protected:
    static constexpr uint8_t fg() { return 1; }
    static constexpr uint8_t bg() { return 0; }

    // Runs the program at 0x200 for `steps` instructions, each of them defined.
    void run(int steps)
    {
        for (int i = 0; i < steps; ++i)
            ASSERT_EQ(machine_step(&m), 0) << "at " << hex(m.PC - 2);
    }

    // Expects the 8-wide rows `rows` at CHIP-8 pixel (x, y) of the current mode.
    void expect_sprite(int x, int y, const std::vector<uint8_t>& rows)
    {
        for (size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 8; ++c)
                EXPECT_EQ(lit(x + c, y + static_cast<int>(r)), (rows[r] >> (7 - c) & 1) != 0)
                    << "pixel (" << x + c << ", " << y + r << ")";
    }

    bool whole_surface_pushed() const
    {
        return m.display.change.count == 1 && m.display.change.boxes[0] == display_whole_screen;
    }
};

TEST_F(Screen, DrawsTheSpriteAtITwiceForACollision)
{
    load(R"(
            LD V0, 1
            LD F, V0        ; digit 1 of the small font
            LD V1, 10
            LD V2, 4
            LD VF, 0x55
    draw:   DRW V1, V2, 5
    )");
    run(6);
    expect_sprite(10, 4, {0x20, 0x60, 0x20, 0x20, 0x70});
    EXPECT_EQ(m.V[0xF], 0);

    m.PC = 0x20A;
    run(1);
    EXPECT_EQ(m.V[0xF], 1);
    expect_sprite(10, 4, {0, 0, 0, 0, 0});
}

TEST_F(Screen, ZeroRowsDrawsSixteenBySixteenInHighResolution)
{
    // A diagonal: row i has the bit of column i, left byte first.
    std::string source = "HIGH\nLD I, sprite\nLD V1, 100\nLD V2, 40\nDRW V1, V2, 0\ndone: JP done\nsprite:\n";
    for (int i = 0; i < 16; ++i)
        source +=
            "DB " + std::to_string(i < 8 ? 0x80 >> i : 0) + ", " + std::to_string(i < 8 ? 0 : 0x80 >> (i - 8)) + "\n";
    load(source);
    run(5);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            EXPECT_EQ(lit(100 + c, 40 + r), c == r) << "pixel (" << c << ", " << r << ") of the sprite";
}

TEST_F(Screen, ZeroRowsDrawsEightBySixteenInLowResolution)
{
    std::string source = "LD I, sprite\nLD V1, 20\nLD V2, 8\nDRW V1, V2, 0\ndone: JP done\nsprite:\n";
    std::vector<uint8_t> rows;
    for (int i = 0; i < 16; ++i) {
        rows.push_back(0x80 >> (i % 8));
        source += "DB " + std::to_string(rows.back()) + "\n";
    }
    load(source);
    run(4);
    expect_sprite(20, 8, rows);
}

// Sprite bytes that would run past memory[0xFFF] continue at 0x000, where the
// small font starts (digit 0: F0 90 90 90 F0, digit 1: 20 60 20 20 70).
TEST_F(Screen, SpriteBytesWrapAtTheEndOfMemory)
{
    for (uint16_t i : {0xFFE, 0x1FFE, 0xFFFE}) {
        SCOPED_TRACE(hex(i));
        machine_reset(&m, 800);
        m.memory[0xFFE] = 0x81;
        m.memory[0xFFF] = 0x42;
        m.I = i;
        put_word(0xD124, 0x200);  // DRW V1, V2, 4 at (0, 0)
        run(1);
        expect_sprite(0, 0, {0x81, 0x42, 0xF0, 0x90});
        EXPECT_EQ(m.I, i);
    }
}

TEST_F(Screen, SixteenBySixteenSpriteWrapsAtTheEndOfMemory)
{
    for (int k = 0; k < 16; ++k)
        m.memory[0xFF0 + k] = 0x11 * k;
    load("HIGH\nLD I, 0xFF0\nDRW V1, V1, 0");
    run(3);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            const uint8_t byte = m.memory[(0xFF0 + 2 * r + c / 8) % 0x1000];
            EXPECT_EQ(lit(c, r), (byte >> (7 - c % 8) & 1) != 0) << "pixel (" << c << ", " << r << ")";
        }
}

class ClearScreen : public Screen, public testing::WithParamInterface<uint16_t> {};

TEST_P(ClearScreen, ClearsEveryPixel)
{
    set_pixel(0, 0, fg());
    set_pixel(127, 63, fg());
    set_pixel(50, 20, fg());
    put_word(GetParam(), 0x200);
    run(1);
    for (uint32_t p : surface_pixels())
        ASSERT_EQ(p, bg());
    EXPECT_TRUE(whole_surface_pushed());
    EXPECT_EQ(m.display.hires, 0u);
}

INSTANTIATE_TEST_SUITE_P(AnyX, ClearScreen, testing::Values(0x00E0, 0x0AE0, 0x0FE0),
                         [](const testing::TestParamInfo<uint16_t>& info) { return hex(info.param).substr(2); });

TEST_F(Screen, ScrollsDownByTheLowNibble)
{
    set_pixel(5, 0, fg());
    set_pixel(9, 60, fg());
    put_word(0x00C3, 0x200);
    run(1);
    EXPECT_EQ(pixel(5, 0), bg());
    EXPECT_EQ(pixel(5, 3), fg());
    EXPECT_EQ(pixel(9, 63), fg());
    EXPECT_TRUE(whole_surface_pushed());
}

TEST_F(Screen, ScrollDownOnAnyX)
{
    set_pixel(5, 0, fg());
    put_word(0x0BCF, 0x200);
    run(1);
    EXPECT_EQ(pixel(5, 0), bg());
    EXPECT_EQ(pixel(5, 15), fg());
}

TEST_F(Screen, ScrollDownByZeroMovesNothingButPushes)
{
    set_pixel(5, 0, fg());
    const std::vector<uint8_t> before = surface_pixels();
    load("SCD 0");
    run(1);
    EXPECT_EQ(surface_pixels(), before);
    EXPECT_TRUE(whole_surface_pushed());
}

TEST_F(Screen, ScrollsRightAndLeftByFourCells)
{
    set_pixel(0, 7, fg());
    set_pixel(10, 9, fg());
    load("SCR\nSCL\nSCL");
    run(1);
    EXPECT_EQ(pixel(4, 7), fg());
    EXPECT_EQ(pixel(0, 7), bg());
    EXPECT_EQ(pixel(14, 9), fg());
    run(2);
    EXPECT_EQ(pixel(6, 9), fg());
    EXPECT_EQ(pixel(10, 9), bg());
    EXPECT_EQ(pixel(0, 7), bg());  // scrolled off the left edge: gone
    EXPECT_EQ(pixel(4, 7), bg());
}

TEST_F(Screen, ResolutionSwitchLeavesThePictureAlone)
{
    for (int i = 0; i < 40; ++i)
        set_pixel(i * 3 % 128, i * 7 % 64, i % 2 ? fg() : 0x02);
    const std::vector<uint8_t> before = surface_pixels();
    load("HIGH\nHIGH\nLOW\nLOW");
    run(1);
    EXPECT_EQ(m.display.hires, 1u);
    run(1);
    EXPECT_EQ(m.display.hires, 1u);
    run(1);
    EXPECT_EQ(m.display.hires, 0u);
    run(1);
    EXPECT_EQ(m.display.hires, 0u);
    EXPECT_EQ(surface_pixels(), before);
    EXPECT_EQ(m.display.change.count, 0) << "a switch changes nothing on the screen";
}

TEST_F(Screen, SpriteAfterTheSwitchUsesTheNewCells)
{
    load(R"(
            LD I, dot
            HIGH
            LD V1, 3
            DRW V1, V1, 1
            LOW
            DRW V1, V1, 1
    done:   JP done
    dot:    DB 0x80
    )");
    run(4);
    EXPECT_EQ(pixel(3, 3), fg());
    EXPECT_EQ(pixel(4, 4), bg());  // a 128x64-mode pixel is one cell
    run(2);
    EXPECT_EQ(pixel(6, 6), fg());  // a 64x32-mode pixel is 2x2 cells
    EXPECT_EQ(pixel(7, 7), fg());
}

}  // namespace
