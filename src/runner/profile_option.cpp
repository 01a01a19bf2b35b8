// Reading --profile and --quirks.
#include "runner/profile_option.h"

#include <algorithm>

namespace {

// Joins the names with ", " for the messages that list what is known; a template, so the profile
// and quirk tables can share it.
template <typename Named>
std::string names_of(const Named& table)
{
    std::string names;
    for (const auto& entry : table) {
        if (!names.empty())
            names += ", ";
        names += entry.name;
    }
    return names;
}

// Null when no quirk has this name, which the caller turns into a refusal.
const MachineQuirkName* quirk_named(std::string_view name)
{
    for (const MachineQuirkName& q : machine_quirks())
        if (q.name == name)
            return &q;
    return nullptr;
}

}  // namespace

std::string profile_option_known_profiles()
{
    return names_of(machine_profiles());
}

std::string profile_option_known_quirks()
{
    return names_of(machine_quirks());
}

bool profile_option_parse(std::string_view name, std::string_view quirks, MachineProfile* profile,
                          std::string* error)
{
    const MachineProfile* named = machine_profile_named(name);
    if (!named) {
        *error = "unknown profile '" + std::string(name) + "'; the profiles are " + profile_option_known_profiles();
        return false;
    }
    // Quirks are set on a copy, so a fault late in the list leaves *profile untouched.
    MachineProfile result = *named;
    size_t start = 0;
    // "-clip,+memory" has 13 characters: the first item ends at the comma at 5, the second runs
    // from 6 to the end, and start becomes 14, which ends the loop. After a trailing comma start
    // equals the size, so an empty item is read and refused.
    while (start <= quirks.size() && !quirks.empty()) {
        const size_t comma = std::min(quirks.find(',', start), quirks.size());
        const std::string_view item = quirks.substr(start, comma - start);
        if (item.size() < 2 || (item[0] != '+' && item[0] != '-')) {
            *error = "expected +name or -name, found '" + std::string(item) + "'";
            return false;
        }
        const MachineQuirkName* quirk = quirk_named(item.substr(1));
        if (!quirk) {
            *error = "unknown quirk '" + std::string(item.substr(1)) + "'; the quirks are " +
                     profile_option_known_quirks();
            return false;
        }
        machine_profile_set_quirk(&result, quirk->quirk, item[0] == '+');
        start = comma + 1;
    }
    *profile = result;
    return true;
}
