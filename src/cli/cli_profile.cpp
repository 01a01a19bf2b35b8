// Reading --profile and --quirks.
#include "cli/cli_profile.h"

#include <algorithm>

namespace {

// Works on both the profile and the quirk table, since all it asks of an entry is a `name` that
// can be appended to a string. An empty table gives an empty string.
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

// The items of a --quirks list, each +name or -name, separated by commas.
bool read_quirks(std::string_view quirks, std::vector<CliQuirkSwitch>* out, std::string* error)
{
    out->clear();
    size_t start = 0;
    // With `<=`, a trailing comma still gets a last round: "+a," leaves start at 3, equal to the
    // size, and the empty item is refused. "+a" leaves start at 3, past its size of 2, and ends.
    // An empty list passes with no switches.
    while (start <= quirks.size() && !quirks.empty()) {
        const size_t comma = std::min(quirks.find(',', start), quirks.size());
        const std::string_view item = quirks.substr(start, comma - start);
        if (item.size() < 2 || (item[0] != '+' && item[0] != '-')) {
            *error = "expected +name or -name, found '" + std::string(item) + "'";
            return false;
        }
        const MachineQuirkName* quirk = cli_quirk_named(item.substr(1));
        if (!quirk) {
            *error =
                "unknown quirk '" + std::string(item.substr(1)) + "'; the quirks are " + cli_profile_known_quirks();
            return false;
        }
        out->push_back({quirk->quirk, item[0] == '+'});
        start = comma + 1;
    }
    return true;
}

// A paragraph after a blank line, its words in lines of at most 78 columns,
// the later ones indented by two.
void print_wrapped(FILE* out, const std::string& text)
{
    fputc('\n', out);
    std::string line;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find(' ', start), text.size());
        const std::string word = text.substr(start, end - start);
        // The 1 is the space before the word, and line.size() already counts the indent. A line of
        // 70 takes a word of 7 (78 columns), while a word of 8 starts the next line.
        if (!line.empty() && line.size() + 1 + word.size() > 78) {
            fprintf(out, "%s\n", line.c_str());
            line = "  " + word;
        } else {
            line += (line.empty() ? "" : " ") + word;
        }
        start = end + 1;
    }
    // The loop prints a line only when the next word overflows it, so the last one is still held
    // here.
    fprintf(out, "%s\n", line.c_str());
}

}  // namespace

const MachineQuirkName* cli_quirk_named(std::string_view name)
{
    for (const MachineQuirkName& q : machine_quirks())
        if (q.name == name)
            return &q;
    return nullptr;
}

std::string cli_profile_known_profiles()
{
    return names_of(machine_profiles());
}

std::string cli_profile_known_quirks()
{
    return names_of(machine_quirks());
}

bool cli_profile_read(const char* profile, const char* quirks, CliProfileChoice* choice, std::string* error)
{
    // Filled in apart from *choice, which is assigned only once both options have passed; a
    // refusal leaves the caller's choice as it was.
    CliProfileChoice result;
    if (profile) {
        result.name = profile;
        result.given = true;
        // "auto" is let through by this comparison, without a lookup among the profiles.
        if (result.name != cli_profile_auto && !machine_profile_named(result.name)) {
            *error = "--profile=" + result.name + ": unknown profile '" + result.name + "'; the profiles are " +
                     cli_profile_known_profiles() + " (or " + std::string(cli_profile_auto) + ")";
            return false;
        }
    }
    // read_quirks words only the fault itself; the option and its value are put in front of that
    // here.
    if (quirks && !read_quirks(quirks, &result.quirks, error)) {
        *error = "--quirks=" + std::string(quirks) + ": " + *error;
        return false;
    }
    *choice = std::move(result);
    return true;
}

void cli_profile_switch(MachineProfile* profile, const std::vector<CliQuirkSwitch>& quirks)
{
    for (const CliQuirkSwitch& q : quirks)
        machine_profile_set_quirk(profile, q.quirk, q.on);
}

void cli_profile_print_names(FILE* out)
{
    print_wrapped(out, "Profiles: " + cli_profile_known_profiles() + ", or " + std::string(cli_profile_auto) +
                           ": the platform that the program database names for the file.");
    print_wrapped(out, "Quirks: " + cli_profile_known_quirks() + ".");
}
