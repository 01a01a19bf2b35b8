// The machine a program runs on, settled once its file is read: the profile
// of --profile, or with --profile=auto the platform the program database
// names for the file (its quirks, its rate and its colours), the command
// line's own settings winning over the database's; and the hint for a known
// program run without --profile.
#pragma once

#include "cli/cli_profile.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The settings that the database can give, and whether the command line gave them.
struct CliRunSettings {
    int32_t freq;
    bool freq_given;
    int32_t background;  // 0xRRGGBB
    bool background_given;
    int32_t foreground;
    bool foreground_given;
};

enum class CliPlatformSource : uint8_t {
    standard,         // no --profile: vantrel's machine
    command_line,     // --profile=NAME
    database,         // --profile=auto, and the database knows the file
    not_in_database,  // --profile=auto, and it does not: vantrel's machine
};

struct CliPlatform {
    std::string profile_name;  // the profile in force
    MachineProfile profile;    // with the quirks in force
    int32_t freq;              // the settings in force
    int32_t background;
    int32_t foreground;
    CliPlatformSource source;
    std::string title;             // with the database as source: "Br8kout (2014)"
    std::string_view platform_id;  // and its platform: "modernChip8"
};

// Settles the machine for a program file's bytes. False when the database
// names a platform that no profile runs; *refusal is then the line to print
// after the program's name ("Title (1978) was written for CHIP-8X; vantrel
// cannot run CHIP-8X programs").
bool cli_platform_settle(const CliProfileChoice& choice, const CliRunSettings& settings,
                         std::span<const uint8_t> program, std::string_view program_name, CliPlatform* platform,
                         std::string* refusal);

// The hint for a program that the database knows, run without --profile
// ("Br8kout (2014) was written for CHIP-8; --profile=auto plays it as
// written"); "" when there is none to give.
std::string cli_platform_hint(const CliProfileChoice& choice, std::span<const uint8_t> program,
                              std::string_view program_name);

// The source as --state names it: "default", "command line", "database",
// "not in the database".
std::string_view cli_platform_source_name(CliPlatformSource source);

// For a closing line, with --profile=auto: "profile chip8-modern from the
// database: Br8kout (2014), modernChip8", or "profile vantrel: the file is
// not in the database"; "" for any other run.
std::string cli_platform_origin(const CliPlatform& platform);
