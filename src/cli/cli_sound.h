// --sound and --volume, which vantrel and vantrel-run read alike.
//
// vantrel's own machine never had a voice, and its programs set ST without
// meaning to be heard, so it stays silent unless asked; every other platform
// had a buzzer that its programs count on, so it sounds unless told not to.
#pragma once

#include "cli/int_option.h"

#include <cstdint>
#include <string>
#include <string_view>

enum class CliSound : uint8_t {
    by_profile,  // --sound not given
    on,
    off,
};

inline constexpr IntOption volume_option = {"volume", 30, 0, 100, false, "set the buzzer's volume, 0 to 100"};

// "on" or "off" into *out; false for anything else.
bool cli_sound_parse(std::string_view text, CliSound* out);

// The refusal of a --sound that is neither, without the program's name.
std::string cli_sound_refusal(std::string_view text);

// Whether the buzzer sounds on the machine of the profile called
// `profile_name` ("vantrel" is vantrel's own).
bool cli_sound_wanted(CliSound choice, std::string_view profile_name);
