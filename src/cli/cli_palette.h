// --palette=C0,C1,C2,C3, the four colours of a picture, shared by vantrel
// and vantrel-run; --background and --foreground name C0 and C1 alone.
#pragma once

#include "display/display_palette.h"

#include <string>
#include <string_view>

// The option's help line, which ends with the defaults.
std::string cli_palette_help();

// Reads the option's value: four colours separated by commas, each decimal
// or 0xRRGGBB, from 0x000000 to 0xFFFFFF. Returns false with *error set to a
// refusal that starts with the option ("--palette=1,2: ...").
bool cli_read_palette(std::string_view text, DisplayPalette* palette, std::string* error);

// The colours of a command line: those of --palette when it was given
// (`palette_text` not null), else the background and foreground with the
// default plane colours. A --palette beside --background or --foreground is
// refused, as two values for one colour.
bool cli_choose_palette(const char* palette_text, bool background_given, bool foreground_given, int32_t background,
                        int32_t foreground, DisplayPalette* palette, std::string* error);
