// --profile and --quirks: the platform a run emulates, by name, and single
// behaviours switched on (+name) or off (-name) on top of it.
#pragma once

#include "machine/machine_profile.h"

#include <string>
#include <string_view>

// The profile called `name` with the quirks of `quirks` applied in order, a
// list of +name or -name separated by commas ("" for none). False, with
// *error saying why and naming the known ones, for an unknown profile, an
// unknown quirk or an item without its sign.
bool profile_option_parse(std::string_view name, std::string_view quirks, MachineProfile* profile,
                          std::string* error);

// "vantrel, chip8, schip-legacy, schip-modern" and the same for the quirks.
std::string profile_option_known_profiles();
std::string profile_option_known_quirks();
