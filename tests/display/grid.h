// The screen grid in tests: cells of the current mode (a 64x32-mode pixel is
// two by two grid cells), and comparisons that name the first wrong cell.
#pragma once

#include "display/display.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <ostream>
#include <utility>
#include <vector>

// A pixel of the current mode, (column, row).
using Cell = std::pair<int, int>;

inline int mode_cell(const Display& d)
{
    return d.hires ? 1 : 2;
}

// A fresh grid: dark, plane 1 selected, in the given mode.
inline Display grid(uint8_t hires)
{
    Display d{};
    display_reset(&d);
    d.hires = hires;
    return d;
}

// Sets every grid cell of pixel `c` of the current mode to `value`.
inline void paint(Display* d, Cell c, uint8_t value)
{
    const int k = mode_cell(*d);
    for (int y = c.second * k; y < (c.second + 1) * k; ++y)
        for (int x = c.first * k; x < (c.first + 1) * k; ++x)
            d->cells[static_cast<unsigned>(y * display_width + x)] = value;
}

// Every grid cell is 1 inside the listed pixels of the current mode and 0
// elsewhere.
inline ::testing::AssertionResult grid_is(const Display& d, const std::set<Cell>& lit)
{
    const int k = mode_cell(d);
    int wrong = 0;
    std::string first;
    for (int y = 0; y < display_height; ++y)
        for (int x = 0; x < display_width; ++x) {
            const int want = lit.count({x / k, y / k}) ? 1 : 0;
            const int got = display_cell(d, x, y);
            if (got != want && wrong++ == 0)
                first = "grid cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(got) +
                        ", expected " + std::to_string(want);
        }
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " wrong cells; first: " << first;
}

// The boxes of the latest change, in grid cells.
inline std::vector<DisplayBox> changed(const Display& d)
{
    return {d.change.boxes.begin(), d.change.boxes.begin() + d.change.count};
}

inline std::ostream& operator<<(std::ostream& os, const DisplayBox& b)
{
    return os << "(" << +b.x << ", " << +b.y << ", " << +b.w << ", " << +b.h << ")";
}
