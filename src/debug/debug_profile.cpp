// The profile's call stack and its table.
#include "debug/debug_profile.h"

#include "debug/debug_output.h"
#include "machine/machine.h"

#include <algorithm>
#include <cstdio>

namespace {

// Charges executed instructions to the innermost call level by adding the steps since the last
// settlement, so a settlement has to come before the level changes and before the table is read.
// debug_profile_begin must run first, as it makes the entry that level 0 points to. Entries are
// found through a cached index that is verified on use, with a linear search behind it.
int32_t entry_of(DebugProfile* p, DebugProfileCache* cache, uint16_t address)
{
    const int32_t hint = cache->index[address];
    const auto count = static_cast<int32_t>(p->entries.size());
    // After a restore the hint may lie past the end or name another address, hence both checks.
    // The top level is excluded, so a call to the start address gets an entry of its own.
    if (hint >= 0 && hint < count && p->entries[static_cast<size_t>(hint)].address == address &&
        !p->entries[static_cast<size_t>(hint)].top)
        return hint;
    for (int32_t n = 0; n < count; ++n) {
        const DebugProfileEntry& e = p->entries[static_cast<size_t>(n)];
        if (e.address == address && !e.top)
            return cache->index[address] = n;
    }
    p->entries.push_back({address, false, 0, 0});
    return cache->index[address] = count;
}

}  // namespace

void debug_profile_begin(DebugProfile* p, uint16_t start)
{
    *p = {};
    p->frames[0] = start;
    p->indexes[0] = 0;
    p->entries.push_back({start, true, 0, 0});
}

void debug_profile_settle(DebugProfile* p, uint64_t steps)
{
    // With `since` at 100 and `steps` at 130, the level gains 30. `steps` must not be below
    // `since`, as the subtraction is unsigned.
    p->entries[static_cast<size_t>(p->indexes[p->depth])].self += steps - p->since;
    p->since = steps;
}

void debug_profile_frame(DebugProfile* p, DebugProfileCache* cache, const Machine& m, uint64_t steps)
{
    debug_profile_settle(p, steps);
    // SP is capped at 16, the last of the 17 levels. On a return the loop below does not run and
    // only the depth drops.
    const uint8_t depth = std::min<uint8_t>(m.SP, static_cast<uint8_t>(p->frames.size() - 1));
    while (p->depth < depth) {
        ++p->depth;
        p->frames[p->depth] = m.PC;
        p->indexes[p->depth] = entry_of(p, cache, m.PC);
        ++p->entries[static_cast<size_t>(p->indexes[p->depth])].calls;
    }
    p->depth = depth;
}

std::string debug_profile_text(const DebugProfile& p, uint64_t steps, const DebugSymbols* symbols, size_t limit)
{
    std::vector<DebugProfileEntry> shown;
    for (const DebugProfileEntry& e : p.entries) {
        if (e.self > 0 || e.calls > 0)
            shown.push_back(e);
    }
    std::stable_sort(shown.begin(), shown.end(), [](const DebugProfileEntry& a, const DebugProfileEntry& b) {
        return a.self != b.self ? a.self > b.self : a.address < b.address;
    });
    if (shown.size() > limit)
        shown.resize(limit);
    std::string text = "instructions       %   calls  subroutine\n";
    for (const DebugProfileEntry& e : shown) {
        char line[96];
        const double share = steps == 0 ? 0.0 : 100.0 * static_cast<double>(e.self) / static_cast<double>(steps);
        const std::string calls = e.top ? "-" : std::to_string(e.calls);
        std::snprintf(line, sizeof line, "%12llu  %5.1f  %6s  ", static_cast<unsigned long long>(e.self), share,
                      calls.c_str());
        text += line + debug_address_text(symbols, e.address) + (e.top ? "  (top level)" : "") + "\n";
    }
    return text;
}
