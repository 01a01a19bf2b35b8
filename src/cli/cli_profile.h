// --profile and --quirks, as vantrel and vantrel-run both read them: the
// platform a run emulates, by its profile's name or "auto" (the one the
// program database names for the program file), and single behaviours
// switched on (+name) or off (-name) on top of it.
#pragma once

#include "machine/machine_profile.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view cli_profile_auto = "auto";

struct CliQuirkSwitch {
    MachineQuirk quirk;
    bool on;
};

struct CliProfileChoice {
    std::string name = "vantrel";        // a profile's name, or "auto"
    bool given = false;                  // --profile was on the command line
    std::vector<CliQuirkSwitch> quirks;  // --quirks, in their order
};

// Reads the values of --profile and --quirks (null when the option is
// absent) into *choice. False for an unknown profile, an unknown quirk or an
// item without its sign, with *error the refusal to print after the
// program's name, naming the option and the known names:
// "--profile=x: unknown profile 'x'; the profiles are vantrel, ... (or auto)".
bool cli_profile_read(const char* profile, const char* quirks, CliProfileChoice* choice, std::string* error);

// Switches the quirks on `profile`, in order: the last word on a quirk wins.
void cli_profile_switch(MachineProfile* profile, const std::vector<CliQuirkSwitch>& quirks);

// The quirk of that --quirks name, or null.
const MachineQuirkName* cli_quirk_named(std::string_view name);

// "vantrel, chip8, schip-legacy, ..." and the same for the quirks, in the
// order of their tables.
std::string cli_profile_known_profiles();
std::string cli_profile_known_quirks();

// The paragraphs of --help that name them, each after a blank line and in
// lines of at most 78 columns: "Profiles: vantrel, chip8, ..." and "Quirks: ...".
void cli_profile_print_names(FILE* out);
