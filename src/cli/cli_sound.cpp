/*
 * Reads "on" or "off", words the refusal of other text and decides whether the buzzer sounds: an
 * explicit choice wins, and without one only vantrel is silent.
 */
#include "cli/cli_sound.h"

bool cli_sound_parse(std::string_view text, CliSound* out)
{
    if (text == "on")
        *out = CliSound::on;
    else if (text == "off")
        *out = CliSound::off;
    else
        return false;
    return true;
}

std::string cli_sound_refusal(std::string_view text)
{
    return "--sound=" + std::string(text) + " is neither on nor off";
}

bool cli_sound_wanted(CliSound choice, std::string_view profile_name)
{
    if (choice == CliSound::by_profile)
        return profile_name != "vantrel";
    return choice == CliSound::on;
}
