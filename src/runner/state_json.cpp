// The end-of-run state as JSON.
#include "runner/state_json.h"

#include "machine/machine.h"
#include "machine/machine_decode.h"

#include <algorithm>
#include <cstdio>

namespace {

void add_number(std::string* out, const char* name, uint64_t value)
{
    *out += '"';
    *out += name;
    *out += "\":";
    *out += std::to_string(value);
    *out += ',';
}

template <typename T>
void add_array(std::string* out, const char* name, const T* values, size_t count)
{
    *out += '"';
    *out += name;
    *out += "\":[";
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            *out += ',';
        *out += std::to_string(values[i]);
    }
    *out += "],";
}

// A JSON string of `text`: the quote, the backslash and the control
// characters escaped, everything else (UTF-8 included) as it is.
void add_string(std::string* out, const char* name, std::string_view text)
{
    *out += '"';
    *out += name;
    *out += "\":\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            *out += '\\';
            *out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            *out += escape;
        } else {
            *out += c;
        }
    }
    *out += "\",";
}

}  // namespace

std::string state_json(const Machine* m, const RunResult& result, const CliPlatform& platform)
{
    std::string out = "{\"ended\":\"";
    out += run_end_name(result.end);
    out += "\",";
    add_number(&out, "steps", result.steps);
    add_number(&out, "ms", result.ms);
    // Where no whole instruction fits, nothing was fetched: the run stopped
    // at the address the closing line names, not past the end of memory.
    const bool nothing_fetched = result.end == RunEnd::undefined && result.address > machine_last_fetch_address;
    add_number(&out, "pc", nothing_fetched ? result.address : m->PC);
    add_number(&out, "i", m->I);
    add_number(&out, "sp", m->SP);
    add_number(&out, "dt", m->DT);
    add_number(&out, "st", m->ST);
    // The buzzer's voice: null until the program loads a pattern, for the
    // plain tone that every platform plays until then.
    add_number(&out, "pitch", m->pitch);
    if (m->pattern_loaded)
        add_array(&out, "pattern", m->pattern.data(), m->pattern.size());
    else
        out += "\"pattern\":null,";
    add_array(&out, "v", m->V.data(), m->V.size());
    // Entry 0 is never written: the return addresses are entries 1 to SP.
    const size_t live = std::min<size_t>(m->SP, m->stack.size() - 1);
    add_array(&out, "stack", m->stack.data() + 1, live);
    out += "\"mode\":\"";
    out += m->display.hires ? "128x64" : "64x32";
    out += "\",";
    uint8_t held[16];
    size_t held_count = 0;
    for (uint8_t k = 0; k < 16; ++k)
        if (m->keys[k])
            held[held_count++] = k;
    add_array(&out, "keys", held, held_count);
    add_array(&out, "user_flags", m->user_flags.data(), m->user_flags.size());
    // Names only: none of them needs escaping.
    out += "\"profile\":\"";
    out += platform.profile_name;
    out += "\",\"quirks\":[";
    bool first = true;
    for (const MachineQuirkName& q : machine_quirks()) {
        if (!machine_profile_has_quirk(m->profile, q.quirk))
            continue;
        if (!first)
            out += ',';
        first = false;
        out += '"';
        out += q.name;
        out += '"';
    }
    out += "],";
    // The rate in force and where the profile, quirks and rate came from.
    add_number(&out, "freq", static_cast<uint64_t>(m->instructions_per_second));
    add_string(&out, "source", cli_platform_source_name(platform.source));
    if (platform.source == CliPlatformSource::database) {
        add_string(&out, "title", platform.title);
        add_string(&out, "platform", platform.platform_id);
    }
    out.back() = '}';
    out += '\n';
    return out;
}
