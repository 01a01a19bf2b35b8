// Settling the machine for a program file, with the program database.
#include "cli/cli_platform.h"

#include "catalog/catalog.h"
#include "cli/int_option.h"

#include <algorithm>
#include <optional>

namespace {

// The database's match for the file, if it knows it.
std::optional<CatalogMatch> match_of(std::span<const uint8_t> program)
{
    const CatalogEntry* entry = catalog_find_program(program);
    if (!entry)
        return std::nullopt;
    return catalog_match(*entry);
}

// The profile that runs the match's platform here, or null: none ever (a
// platform the database names no profile for), or none yet (a profile that
// this build does not have).
const MachineProfile* profile_of(const CatalogMatch& match)
{
    return match.profile.empty() ? nullptr : machine_profile_named(match.profile);
}

// "vantrel cannot run CHIP-8X programs", and "... yet" for a platform whose
// profile is still to come.
std::string cannot_run(const CatalogMatch& match, std::string_view program_name, std::string_view as_written)
{
    std::string text = std::string(program_name) + " cannot run " + std::string(match.platform_name) + " programs";
    text += as_written;
    if (!match.profile.empty())
        text += " yet";
    return text;
}

std::string written_for(const CatalogMatch& match)
{
    return match.title + " was written for " + std::string(match.platform_name);
}

}  // namespace

bool cli_platform_settle(const CliProfileChoice& choice, const CliRunSettings& settings,
                         std::span<const uint8_t> program, std::string_view program_name, CliPlatform* platform,
                         std::string* refusal)
{
    CliPlatform p;
    p.profile_name = choice.name;
    p.freq = settings.freq;
    p.background = settings.background;
    p.foreground = settings.foreground;
    p.source = choice.given ? CliPlatformSource::command_line : CliPlatformSource::standard;

    if (choice.name == cli_profile_auto) {
        const std::optional<CatalogMatch> match = match_of(program);
        if (!match) {
            p.profile_name = "vantrel";
            p.source = CliPlatformSource::not_in_database;
        } else {
            const MachineProfile* profile = profile_of(*match);
            if (!profile) {
                *refusal = written_for(*match) + "; " + cannot_run(*match, program_name, "");
                return false;
            }
            p.profile_name = std::string(match->profile);
            p.profile = *profile;
            for (const CatalogQuirkSetting& q : match->quirks)
                if (const MachineQuirkName* quirk = cli_quirk_named(q.name))
                    machine_profile_set_quirk(&p.profile, quirk->quirk, q.on);
            // The generator keeps 60 x the tick rate within 32 bits; the
            // machine takes no more than the command line does.
            if (!settings.freq_given)
                p.freq = static_cast<int32_t>(std::min<uint32_t>(match->rate, freq_option.high));
            if (match->has_colours && !settings.background_given)
                p.background = static_cast<int32_t>(match->background);
            if (match->has_colours && !settings.foreground_given)
                p.foreground = static_cast<int32_t>(match->foreground);
            p.source = CliPlatformSource::database;
            p.title = match->title;
            p.platform_id = match->platform_id;
        }
    }
    if (p.source != CliPlatformSource::database)
        p.profile = *machine_profile_named(p.profile_name);
    cli_profile_switch(&p.profile, choice.quirks);
    *platform = std::move(p);
    return true;
}

std::string cli_platform_hint(const CliProfileChoice& choice, std::span<const uint8_t> program,
                              std::string_view program_name)
{
    if (choice.given)
        return "";
    const std::optional<CatalogMatch> match = match_of(program);
    if (!match)
        return "";
    if (!profile_of(*match))
        return written_for(*match) + "; " + cannot_run(*match, program_name, " as written");
    return written_for(*match) + "; --profile=auto plays it as written";
}

std::string_view cli_platform_source_name(CliPlatformSource source)
{
    switch (source) {
    case CliPlatformSource::standard: return "default";
    case CliPlatformSource::command_line: return "command line";
    case CliPlatformSource::database: return "database";
    case CliPlatformSource::not_in_database: return "not in the database";
    }
    return "default";
}

std::string cli_platform_origin(const CliPlatform& platform)
{
    switch (platform.source) {
    case CliPlatformSource::database:
        return "profile " + platform.profile_name + " from the database: " + platform.title + ", " +
               std::string(platform.platform_id);
    case CliPlatformSource::not_in_database:
        return "profile " + platform.profile_name + ": the file is not in the database";
    default: return "";
    }
}
