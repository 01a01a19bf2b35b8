// XO-CHIP's four colours in vantrel's window: a program that draws every
// cell value, shown pixel for pixel in the palette's colours (the user's, and
// the defaults), against the cells that vantrel-run reports for it.
#include "e2e_fixture.h"

#include "child_process.h"
#include "display/display_palette.h"

#include <string_view>

namespace e2e {
namespace {

// The 64 lines of cells ('.', '#', '+', '@') that vantrel-run prints.
std::vector<std::string> emulated_cells(const std::string& program)
{
    const ChildResult r = run_child(VANTREL_RUN_BINARY, "vantrel-run",
                                    {"--profile=xo-chip", "--until-idle", "--screen", program_path(program)}, 60.0);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(r.out.substr(at, end - at));
    return lines;
}

// "" when every pixel of the picture has the colour of its cell's value,
// else the first that does not.
std::string colour_mismatch(const Picture& picture, const std::vector<std::string>& cells, int scale,
                            const DisplayPalette& palette)
{
    if (picture.width != 128 * scale || picture.height != 64 * scale)
        return "the picture is " + std::to_string(picture.width) + "x" + std::to_string(picture.height);
    constexpr std::string_view values = ".#+@";
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const size_t value = values.find(cells[static_cast<size_t>(y / scale)][static_cast<size_t>(x / scale)]);
            const uint32_t want = static_cast<uint32_t>(palette[value]);
            if (picture.at(x, y) != want) {
                char text[128];
                snprintf(text, sizeof text, "pixel (%d, %d) is 0x%06X, its cell's colour 0x%06X", x, y,
                         picture.at(x, y), want);
                return text;
            }
        }
    return "";
}

TEST_F(E2E, XoChipPlanesShowInThePaletteColoursPixelForPixel)
{
    const std::vector<std::string> cells = emulated_cells("xo_colours");
    ASSERT_EQ(cells.size(), 64u);
    // The program draws all four values, so a wrong colour for any shows.
    std::string all;
    for (const std::string& line : cells)
        all += line;
    for (char c : {'.', '#', '+', '@'})
        ASSERT_NE(all.find(c), std::string::npos) << c;

    const struct {
        std::vector<std::string> options;
        int scale;
        DisplayPalette palette;
    } cases[] = {
        {{"--scale=2", "--palette=0x102030,0xF0E0D0,0x20C040,0xC02080"}, 2, {0x102030, 0xF0E0D0, 0x20C040, 0xC02080}},
        {{"--scale=3"}, 3, display_default_palette},
        {{"--background=0x203040", "--foreground=0x405060"}, 4, display_palette(0x203040, 0x405060)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options[0]);
        std::vector<std::string> options = {"--profile=xo-chip"};
        options.insert(options.end(), c.options.begin(), c.options.end());
        Process p = run("xo_colours", options);
        unsigned long w = window_of(p);
        ASSERT_NE(w, 0u);
        std::string mismatch = "no picture could be taken";
        x.capture_until(w, [&](const Picture& picture) {
            mismatch = colour_mismatch(picture, cells, c.scale, c.palette);
            return mismatch.empty();
        });
        EXPECT_EQ(mismatch, "");
        EXPECT_TRUE(p.running()) << p.output() << p.errors();
    }
}

}  // namespace
}  // namespace e2e
