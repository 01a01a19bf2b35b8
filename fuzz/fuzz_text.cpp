// The text parsers: key scripts, pokes, profiles and quirks, and the assembler.
#include "fuzz_targets.h"

#include "asm/assembler.h"
#include "asm/disassembler.h"
#include "cli/cli_profile.h"
#include "machine/machine_memory.h"
#include "runner/key_script.h"
#include "runner/poke.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The view copies nothing and has no terminator, so it is good only while the fuzzer's buffer
// lives, and NUL bytes stay part of the text.
std::string_view text_of(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

bool starts_with(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// Writes each event in the script's own form, so a key 10 pressed at 1250 ms becomes "1.250+A ".
// The three-digit padding matters: 1005 ms must give "1.005", since "1.5" would be another time.
// The space parts one event from the next and also follows the last.
std::string key_events_text(const std::vector<KeyEvent>& events)
{
    std::string text;
    char event[32];
    for (const KeyEvent& e : events) {
        std::snprintf(event, sizeof event, "%u.%03u%c%X ", e.ms / 1000, e.ms % 1000, e.down ? '+' : '-', e.key);
        text += event;
    }
    return text;
}

}  // namespace

int fuzz_key_script(const uint8_t* data, size_t size)
{
    std::vector<KeyEvent> events;
    std::string error;
    if (!key_script_parse(text_of(data, size), &events, &error)) {
        // A script can be refused by column or by line, so either opening will do.
        if (!starts_with(error, "column ") && !starts_with(error, "line "))
            fuzz_fault("key script", "a fault without its place", error.c_str());
        return 0;
    }
    for (size_t n = 0; n < events.size(); ++n) {
        if (events[n].key > 0xF || events[n].ms > key_script_max_ms)
            fuzz_fault("key script", "an event out of range", key_events_text(events).c_str());
        // Equal times are allowed, as two keys may change in the same millisecond; only a step
        // backwards is a fault.
        if (n > 0 && events[n].ms < events[n - 1].ms)
            fuzz_fault("key script", "events out of time order", key_events_text(events).c_str());
    }
    // Written back out in order, the events read back the same.
    const std::string again = key_events_text(events);
    std::vector<KeyEvent> reread;
    // The comparison covers the order as well, so events at the same time must keep their places.
    if (!key_script_parse(again, &reread, &error) || reread != events)
        fuzz_fault("key script", "the events written out read back otherwise", again.c_str());
    return 0;
}

// The same bytes are tried twice, first as a poke and then as a profile with quirks. The second
// trial goes ahead whatever the first one said.
int fuzz_options(const uint8_t* data, size_t size)
{
    const std::string_view text = text_of(data, size);
    Poke poke{};
    std::string error;
    if (poke_parse(text, &poke, &error)) {
        if (poke.address > machine_memory_size - 1)
            fuzz_fault("poke", "an address past memory", std::string(text).c_str());
        char again[32];
        // An address of 500 with the value 10 is written as "0x1F4=10", whatever notation the
        // input used.
        std::snprintf(again, sizeof again, "0x%X=%u", poke.address, poke.value);
        Poke reread{};
        if (!poke_parse(again, &reread, &error) || !(reread == poke))
            fuzz_fault("poke", "the poke written out reads back otherwise", again);
    } else if (error.empty()) {
        fuzz_fault("poke", "a refusal without a reason", std::string(text).c_str());
    }

    // The first line names the profile, the rest are its quirks.
    const size_t line_end = text.find('\n');
    // As a command line gives them: words end at a NUL.
    std::string name(text.substr(0, line_end));
    // The test for npos is needed because npos + 1 wraps to 0, which would make the whole input
    // the quirk list as well as the name.
    std::string quirks(line_end == std::string_view::npos ? "" : text.substr(line_end + 1));
    // Both strings are cut at their first NUL, so the checks below work on exactly the text that
    // cli_profile_read gets through c_str().
    name.resize(std::strlen(name.c_str()));
    quirks.resize(std::strlen(quirks.c_str()));
    CliProfileChoice choice;
    // An empty list is passed as null, the same as a command line without the option.
    if (!cli_profile_read(name.c_str(), quirks.empty() ? nullptr : quirks.c_str(), &choice, &error)) {
        if (error.empty())
            fuzz_fault("quirks", "a refusal without a reason", std::string(text).c_str());
        return 0;
    }
    // auto runs a file the database does not know on vantrel's machine.
    const MachineProfile* base = machine_profile_named(name == "auto" ? "vantrel" : name);
    if (!base)
        fuzz_fault("quirks", "a profile accepted under an unknown name", name.c_str());
    // The switched copy is what gets tested; `base` stays as it was, so the expected values can be
    // worked out from it separately.
    MachineProfile profile = *base;
    cli_profile_switch(&profile, choice.quirks);
    // Every quirk the list names is as its last mention says, every other as
    // the profile has it; but the two memory quirks are one choice of three:
    // memory-by-x on takes memory with it, and memory off takes memory-by-x.
    const auto items = [&quirks](auto each) {
        // For "+memory,-clip" the first comma is at 7, giving "memory" on; the next item starts at
        // 8 and, with no comma left, ends at the size, giving "clip" off. Each item is taken to
        // begin with its sign, so this may run only on a list that was accepted.
        for (size_t start = 0; start < quirks.size();) {
            const size_t comma = std::min(quirks.find(',', start), quirks.size());
            const std::string_view item = std::string_view(quirks).substr(start, comma - start);
            each(item.substr(1), item[0] == '+');
            start = comma + 1;
        }
    };
    // The two are followed together from the profile's own values, because a mention of one can
    // change the other. "+memory-by-x,-memory" turns both on and then both off, while the reverse
    // order ends with both on.
    bool memory = machine_profile_has_quirk(*base, MachineQuirk::memory);
    bool by_x = machine_profile_has_quirk(*base, MachineQuirk::memory_by_x);
    items([&](std::string_view quirk, bool on) {
        if (quirk == "memory") {
            memory = on;
            by_x = on && by_x;
        } else if (quirk == "memory-by-x") {
            // Turning memory-by-x off leaves memory as it stands.
            memory = on || memory;
            by_x = on;
        }
    });
    for (const MachineQuirkName& q : machine_quirks()) {
        bool expected = machine_profile_has_quirk(*base, q.quirk);
        // The list is walked to its end for each quirk and every mention overwrites the one
        // before, so "+clip,-clip" expects clip off.
        items([&](std::string_view quirk, bool on) {
            if (quirk == q.name)
                expected = on;
        });
        // The plain last-mention answer is wrong for this pair, so the values followed above
        // replace it.
        if (q.quirk == MachineQuirk::memory)
            expected = memory;
        if (q.quirk == MachineQuirk::memory_by_x)
            expected = by_x;
        if (machine_profile_has_quirk(profile, q.quirk) != expected)
            fuzz_fault("quirks", "a quirk not as the list says", std::string(text).c_str());
    }
    return 0;
}

// Source text and listing are never compared, as they may differ; the bytes assembled from each
// must be the same.
int fuzz_assembler(const uint8_t* data, size_t size)
{
    const std::string_view source = text_of(data, size);
    std::vector<uint8_t> image;
    std::string error;
    if (!asm_assemble(source, &image, &error)) {
        // A refusal must also leave the image empty, so that no half-made program can be mistaken
        // for a result.
        if (!starts_with(error, "line ") || !image.empty())
            fuzz_fault("assembler", "a refusal without its line, or with bytes", error.c_str());
        // The 5 skips "line ". Where no digits follow, strtol gives 0, which the range test below
        // catches.
        const long line = std::strtol(error.c_str() + 5, nullptr, 10);
        // One more than the newlines: "a\nb" has two lines, and so does "a\n", whose second is
        // empty.
        const long lines = static_cast<long>(std::count(source.begin(), source.end(), '\n')) + 1;
        if (line < 1 || line > lines)
            fuzz_fault("assembler", "a fault on a line the source does not have", error.c_str());
        return 0;
    }
    if (image.size() > machine_max_program_size)
        fuzz_fault("assembler", "a program that does not fit", std::to_string(image.size()).c_str());
    std::string listing;
    // Every program the assembler accepts must be one the disassembler can list, an empty one
    // included.
    if (!asm_disassemble(image, "fuzz.ch8", &listing))
        fuzz_fault("assembler", "its program cannot be listed", std::to_string(image.size()).c_str());
    std::vector<uint8_t> again;
    if (!asm_assemble(listing, &again, &error))
        fuzz_fault("assembler", "the listing does not assemble", (error + "\n" + listing).c_str());
    // Vector comparison covers the length too, so a lost or added byte at the end is caught.
    if (again != image)
        fuzz_fault("assembler", "the listing assembles to other bytes", listing.c_str());
    return 0;
}
