// Reading --palette.
#include "cli/cli_palette.h"

#include "cli/cli_number.h"

#include <cstdio>

namespace {

// Turns the text of --palette into four colours and builds the option's help line.
// cli_choose_palette decides between the two sources: without palette text it uses the background
// and foreground, otherwise it refuses a conflict and hands the text to cli_read_palette. A
// refusal leaves *palette untouched, since the colours are gathered in a local copy first.
constexpr uint32_t highest_colour = 0xFFFFFF;

std::string colour_text(int32_t colour)
{
    char text[16];
    snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(colour));
    return text;
}

}  // namespace

std::string cli_palette_help()
{
    std::string help = "set colors C0,C1,C2,C3 of cell values 0..3 (default ";
    for (size_t i = 0; i < display_default_palette.size(); ++i) {
        if (i > 0)
            help += ',';
        help += colour_text(display_default_palette[i]);
    }
    return help + ")";
}

bool cli_read_palette(std::string_view text, DisplayPalette* palette, std::string* error)
{
    const std::string refusal = "--palette=" + std::string(text) + ": ";
    DisplayPalette colours{};
    size_t count = 0;
    // The break skips the increment, so count ends as the index of the last item: "1,2" leaves it
    // at 1.
    for (size_t start = 0;; ++count) {
        const size_t comma = text.find(',', start);
        const std::string_view item = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        // Tested before the store below, so a fifth item, even the empty one after a trailing
        // comma, cannot run past the array.
        if (count == colours.size()) {
            *error = refusal + "give four colors, C0,C1,C2,C3";
            return false;
        }
        uint32_t value = 0;
        if (!cli_read_number(item, highest_colour, &value)) {
            *error = refusal + "'" + std::string(item) + "' is no color (0xRRGGBB)";
            return false;
        }
        // A number that is too large arrives as 0x1000000 with a true result, so it needs this
        // test of its own.
        if (value > highest_colour) {
            *error = refusal + std::string(item) + " is out of range (0x000000 to 0xFFFFFF)";
            return false;
        }
        colours[count] = static_cast<int32_t>(value);
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    if (count + 1 != colours.size()) {
        *error = refusal + "give four colors, C0,C1,C2,C3";
        return false;
    }
    *palette = colours;
    return true;
}

bool cli_choose_palette(const char* palette_text, bool background_given, bool foreground_given, int32_t background,
                        int32_t foreground, DisplayPalette* palette, std::string* error)
{
    if (!palette_text) {
        *palette = display_palette(background, foreground);
        return true;
    }
    // With both options given, the message names only --background.
    if (background_given || foreground_given) {
        *error = std::string("--palette and --") + (background_given ? "background" : "foreground") +
                 " both set a color; give one of them";
        return false;
    }
    return cli_read_palette(palette_text, palette, error);
}
