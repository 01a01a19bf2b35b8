// The breakpoint and watchpoint list.
#include "debug/debug_points.h"

#include "debug/debug_text.h"
#include "machine/machine.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps two views of the breakpoints in step: the list, which holds numbers, conditions and hit
// counts, and a bitmap that gates access to it. Code that adds or removes a breakpoint has to
// update both, the list first, because the bit is recomputed from what remains there. Watchpoints
// carry their own copy of the last seen value; comparing leaves that copy alone, while taking or
// rebasing replaces it. Matching and comparing are read-only, so a caller can ask them first and
// call the counting forms once it decides to stop.
void set_bit(DebugPoints* points, uint16_t address, bool on)
{
    // The upper ten bits of the address pick the word and the lower six the bit: 0x0205 is word 8,
    // bit 5. The one must be 64 bits wide, since the shift reaches 63.
    const uint64_t bit = uint64_t{1} << (address & 63);
    if (on)
        points->break_bits[address >> 6] |= bit;
    else
        points->break_bits[address >> 6] &= ~bit;
}

// After a breakpoint at `address` went: the bit stays while another is there.
void recheck_bit(DebugPoints* points, uint16_t address)
{
    // The breakpoint must already be out of the list here, or it would find itself and keep its
    // bit set.
    const bool other = std::any_of(points->breakpoints.begin(), points->breakpoints.end(),
                                   [&](const DebugBreakpoint& b) { return b.address == address; });
    set_bit(points, address, other);
}

bool holds(const DebugBreakpoint& b, const Machine& m)
{
    return b.address == m.PC && (!b.has_condition || debug_condition_holds(b.condition, m));
}

uint16_t watched_value(const DebugWatchTarget& target, const Machine& m)
{
    // Only for targets that are not memory; the mask keeps the register index within 0 to 15.
    return target.kind == DebugWatchKind::v ? m.V[target.first & 0xF] : m.I;
}

bool differs(const DebugWatchpoint& w, const Machine& m)
{
    if (w.target.kind != DebugWatchKind::memory)
        return watched_value(w.target, m) != w.seen_value;
    return std::memcmp(m.memory.data() + w.target.first, w.seen_bytes.data(), w.seen_bytes.size()) != 0;
}

void take_values(DebugWatchpoint* w, const Machine& m)
{
    // Copies into a buffer that debug_points_watch has already sized, so the length stays that of
    // the watched range.
    if (w->target.kind == DebugWatchKind::memory)
        std::memcpy(w->seen_bytes.data(), m.memory.data() + w->target.first, w->seen_bytes.size());
    else
        w->seen_value = watched_value(w->target, m);
}

}  // namespace

int debug_points_break(DebugPoints* points, uint16_t address, bool temporary, const DebugCondition* condition)
{
    DebugBreakpoint b{};
    b.number = points->next_number++;
    b.address = address;
    b.temporary = temporary;
    b.has_condition = condition != nullptr;
    if (condition)
        b.condition = *condition;
    // Appending keeps the list in number order, which lets the match functions take the first hit
    // as the lowest number.
    points->breakpoints.push_back(b);
    set_bit(points, address, true);
    return b.number;
}

int debug_points_watch(DebugPoints* points, const DebugWatchTarget& target, const Machine& m, std::string* error)
{
    // `last` is inclusive, so with 0x1000 reachable bytes 0x0FFF is accepted and 0x1000 refused.
    // The check comes before a number is taken, so a refused watch uses none up.
    if (target.kind == DebugWatchKind::memory &&
        (target.last < target.first || target.last >= machine_reachable_memory(m))) {
        *error = "cannot watch " + debug_hex4(target.first) + ".." + debug_hex4(target.last) + ": memory ends at " +
                 debug_hex4(machine_reachable_memory(m) - 1);
        return 0;
    }
    DebugWatchpoint w{};
    w.number = points->next_number++;
    w.target = target;
    // Both ends count: 0x0300..0x0303 gives 4 bytes. The size must be set before take_values,
    // which copies as many bytes as the buffer holds.
    if (target.kind == DebugWatchKind::memory)
        w.seen_bytes.resize(static_cast<size_t>(target.last - target.first) + 1);
    take_values(&w, m);
    points->watchpoints.push_back(std::move(w));
    return points->watchpoints.back().number;
}

bool debug_points_delete(DebugPoints* points, int number)
{
    auto& bs = points->breakpoints;
    const auto b = std::find_if(bs.begin(), bs.end(), [&](const DebugBreakpoint& p) { return p.number == number; });
    if (b != bs.end()) {
        // Copied out first because the erase invalidates `b`, and the bit can be rechecked only
        // after the erase.
        const uint16_t address = b->address;
        bs.erase(b);
        recheck_bit(points, address);
        return true;
    }
    auto& ws = points->watchpoints;
    const auto w = std::find_if(ws.begin(), ws.end(), [&](const DebugWatchpoint& p) { return p.number == number; });
    if (w == ws.end())
        return false;
    ws.erase(w);
    return true;
}

void debug_points_delete_all(DebugPoints* points)
{
    points->breakpoints.clear();
    points->watchpoints.clear();
    points->break_bits.fill(0);
}

int debug_break_match(const DebugPoints& points, const Machine& m)
{
    for (const DebugBreakpoint& b : points.breakpoints) {
        if (holds(b, m))
            return b.number;
    }
    return 0;
}

DebugBreakHit debug_break_hit(DebugPoints* points, const Machine& m)
{
    DebugBreakHit hit;
    for (DebugBreakpoint& b : points->breakpoints) {
        if (!holds(b, m))
            continue;
        ++b.hits;
        if (hit.number == 0)
            hit = {b.number, b.temporary};
    }
    auto& bs = points->breakpoints;
    // Runs after the counting loop, so a temporary breakpoint still gets its hit and can be the
    // one returned; `hit` holds copies and outlives the erase. The machine has not changed in
    // between, so the same breakpoints hold.
    const auto gone =
        std::remove_if(bs.begin(), bs.end(), [&](const DebugBreakpoint& b) { return b.temporary && holds(b, m); });
    if (gone != bs.end()) {
        bs.erase(gone, bs.end());
        // Every removed breakpoint was at m.PC, so one recheck covers them all. The bit stays if a
        // permanent one, or a temporary one whose condition failed, is still there.
        recheck_bit(points, m.PC);
    }
    return hit;
}

bool debug_watch_changed(const DebugPoints& points, const Machine& m)
{
    for (const DebugWatchpoint& w : points.watchpoints) {
        if (differs(w, m))
            return true;
    }
    return false;
}

size_t debug_watch_take(DebugPoints* points, const Machine& m, std::vector<DebugWatchChange>* changes)
{
    changes->clear();
    for (DebugWatchpoint& w : points->watchpoints) {
        if (!differs(w, m))
            continue;
        DebugWatchChange change{w.number, w.target, 0, {}, {}, 0, 0};
        if (w.target.kind == DebugWatchKind::memory) {
            const uint8_t* now = m.memory.data() + w.target.first;
            const size_t size = w.seen_bytes.size();
            size_t first = 0;
            // Neither scan needs a bound, because differs() has shown that at least one byte
            // changed. For 1 2 3 4 at 0x0300 becoming 1 9 3 8, first is 1 and last is 3: the
            // address is 0x0301, the old bytes 2 3 4 and the new ones 9 3 8.
            while (now[first] == w.seen_bytes[first])
                ++first;
            size_t last = size - 1;
            while (now[last] == w.seen_bytes[last])
                --last;
            change.address = static_cast<uint16_t>(w.target.first + first);
            change.old_bytes.assign(w.seen_bytes.begin() + first, w.seen_bytes.begin() + last + 1);
            change.new_bytes.assign(now + first, now + last + 1);
        } else {
            change.old_value = w.seen_value;
            change.new_value = watched_value(w.target, m);
        }
        ++w.hits;
        // Must follow the copying of the old values above, which this overwrites.
        take_values(&w, m);
        changes->push_back(std::move(change));
    }
    return changes->size();
}

void debug_watch_rebase(DebugPoints* points, const Machine& m)
{
    for (DebugWatchpoint& w : points->watchpoints)
        take_values(&w, m);
}
