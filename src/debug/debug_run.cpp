// The session's engine. One set of scheduler hooks runs every kind of run:
// live (the front end's clock, keys and picture), replaying the record (none
// of them) and looking back for reverse-continue (noting hits instead of
// stopping). The checks around each instruction exist only in the Checked
// form, which a run without breakpoints, watchpoints or a goal of place does
// not take.
#include "debug/debug_run.h"

#include "debug/debug_output.h"
#include "machine/machine_decode.h"

#include <algorithm>

namespace {

// The step hook's own value: the run stops before this slot, which stays unused.
constexpr int halted = 64;

// reverse-continue's look at a stretch of the past.
struct Search {
    DebugPoints points;   // a copy: watched values of its own, no hits counted
    uint64_t before = 0;  // only hits before this step count
    bool found = false;
    uint64_t at = 0;                    // the latest hit so far
    bool watch = false;                 // it was a watchpoint's
    uint64_t capture = debug_no_limit;  // the watchpoint hit to describe, when known
    std::vector<DebugWatchChange> changes;
    uint16_t pc = 0;
    uint16_t word = 0;
};

// Bit k stands for key k, so keys 0 and 5 down give 0x0021.
uint16_t key_bits(const std::array<uint8_t, 16>& keys)
{
    uint16_t bits = 0;
    for (unsigned k = 0; k < 16; ++k)
        bits = static_cast<uint16_t>(bits | (keys[k] ? 1u << k : 0u));
    return bits;
}

// Writes all 16 keys, so a clear bit releases a key that was down.
void set_key_bits(Machine* m, uint16_t bits)
{
    for (unsigned k = 0; k < 16; ++k)
        m->keys[k] = (bits >> k) & 1;
}

size_t snapshot_bytes(const DebugSnapshot& snap)
{
    return sizeof(DebugSnapshot) + snap.profile.entries.size() * sizeof(DebugProfileEntry);
}

void count_history(DebugSession* s)
{
    size_t used = s->changes.size() * sizeof(DebugChange);
    for (const auto& snap : s->snapshots)
        used += snapshot_bytes(*snap);
    s->history_used = used;
}

// Every second snapshot between the oldest and the newest goes, until the
// history fits; with two left and still too much record, the oldest stretch goes.
void thin_history(DebugSession* s)
{
    auto& snaps = s->snapshots;
    // Each pass drops at least index 1, so the loop ends: five snapshots become 0, 2, 4 and six
    // become 0, 2, 4, 5. Doubling the interval spaces later snapshots to match.
    while (s->history_used > s->settings.history_bytes && snaps.size() > 2) {
        std::vector<std::unique_ptr<DebugSnapshot>> kept;
        for (size_t n = 0; n < snaps.size(); ++n) {
            if (n == 0 || n + 1 == snaps.size() || n % 2 == 0)
                kept.push_back(std::move(snaps[n]));
        }
        snaps = std::move(kept);
        s->interval *= 2;
        count_history(s);
    }
    while (s->history_used > s->settings.history_bytes && snaps.size() == 2) {
        // The newest snapshot remains, which events() relies on when it reads the back of the
        // list.
        snaps.erase(snaps.begin());
        const uint64_t oldest = snaps.front()->steps;
        // Changes before the oldest snapshot can no longer be replayed from anywhere. Those at its
        // own step stay, since restore() applies them again.
        const auto keep = std::lower_bound(s->changes.begin(), s->changes.end(), oldest,
                                           [](const DebugChange& c, uint64_t steps) { return c.steps < steps; });
        const auto dropped = static_cast<size_t>(keep - s->changes.begin());
        s->changes.erase(s->changes.begin(), keep);
        // next_change is an index, so it shifts with the erased front: 12 becomes 2 after 10 are
        // dropped, and it stops at 0.
        s->next_change -= std::min(s->next_change, dropped);
        count_history(s);
    }
}

// Applies one recorded change; true when it wrote a value (watchpoints must
// take it as the one they watch).
bool apply(DebugSession* s, const DebugChange& c)
{
    if (c.is_set) {
        debug_write_operand(s->m, c.operand, c.value);
        return true;
    }
    set_key_bits(s->m, c.keys);
    s->pressed = c.pressed;
    return false;
}

// Leaves the record and `recorded` alone, so the stretch after the snapshot can be replayed. The
// watchpoints' seen values are not restored either; callers rebase them once they reach their
// place.
void restore(DebugSession* s, size_t index)
{
    const DebugSnapshot& snap = *s->snapshots[index];
    *s->m = snap.machine;
    s->schedule = snap.schedule;
    s->steps = snap.steps;
    s->now_ms = snap.ms;
    s->pressed = snap.pressed;
    s->profile = snap.profile;
    s->end = DebugEnd::none;
    s->halt = DebugHalt::none;
    // The changes of the snapshot's own step are applied again: each writes
    // a whole value, so those it holds already change nothing.
    s->next_change =
        static_cast<size_t>(std::lower_bound(s->changes.begin(), s->changes.end(), snap.steps,
                                             [](const DebugChange& c, uint64_t steps) { return c.steps < steps; }) -
                            s->changes.begin());
}

// The newest snapshot at or before `steps`.
size_t snapshot_at_or_before(const DebugSession& s, uint64_t steps)
{
    // Relies on the snapshots being in ascending step order. With snapshots at 0, 1000 and 2000,
    // step 1500 gives index 1 and step 2000 gives index 2; a step before the oldest falls back to
    // index 0.
    const auto after =
        std::upper_bound(s.snapshots.begin(), s.snapshots.end(), steps,
                         [](uint64_t n, const std::unique_ptr<DebugSnapshot>& snap) { return n < snap->steps; });
    return after == s.snapshots.begin() ? 0 : static_cast<size_t>(after - s.snapshots.begin()) - 1;
}

// The callbacks the scheduler drives. Work that is due at a particular step waits behind one
// comparison with next_event; code that needs attention sooner lowers next_event to the current
// step, and events() then computes the following one.
template <bool Checked>
struct Hooks {
    DebugSession* s;
    DebugLive* live;  // null while replaying
    DebugGoal goal;
    Search* search;  // reverse-continue: notes hits instead of stopping
    uint64_t steps;  // the session's, kept here while the run runs and written back after
    uint64_t next_event;
    bool first;
    void (*present)(void* context, Machine* m);
    // A stop requested while a slot is under way; events() turns it into the halt at a later slot.
    DebugHalt pending = DebugHalt::none;

    uint32_t ticks() const { return static_cast<uint32_t>(s->now_ms); }

    void delay(uint32_t ms)
    {
        s->now_ms += ms;
        // Time moves only here, so the time limit needs no place in the next_event calculation in
        // events().
        if (s->now_ms >= s->settings.max_ms)
            next_event = steps;
        if (!live)
            return;
        const DebugLiveAnswer answer = live->wait(live->context, s->now_ms);
        // A quit replaces an earlier interruption but is not itself replaced by a later answer.
        if (answer != DebugLiveAnswer::go && pending != DebugHalt::quit) {
            pending = answer == DebugLiveAnswer::quit ? DebugHalt::quit : DebugHalt::interrupted;
            next_event = steps;
        }
        std::array<uint8_t, 16> keys;
        live->keys(live->context, s->now_ms, &keys);
        if (keys != s->live_keys) {
            s->live_keys = keys;
            s->live_keys_new = true;
            // While a live run passes through steps already recorded, the recorded keys rule and
            // new ones wait for the end of the record: at step 500 with 800 recorded, they are due
            // at 800.
            next_event = std::min(next_event, std::max(steps, s->recorded));
        }
    }

    bool poll(Machine*) const { return true; }
    void sound(Machine* m) const
    {
        if (live && live->sound)
            live->sound(live->context, m);
    }
    // A slot that a display wait leaves unused: a run that is to stop after
    // the instruction before it stops here, as vantrel-run's limits do.
    int pass(Machine*) { return steps >= next_event && events() ? halted : machine_step_done; }

    // What is due at this slot; true when the run stops before it.
    bool events()
    {
        bool wrote = false;
        // apply() stands on the left of the `||` so that it runs for each due change, even after
        // one has written a value.
        while (s->next_change < s->changes.size() && s->changes[s->next_change].steps <= steps)
            wrote = apply(s, s->changes[s->next_change++]) || wrote;
        if (wrote)
            debug_watch_rebase(search ? &search->points : &s->points, *s->m);
        if (live && s->live_keys_new && steps >= s->recorded) {
            s->live_keys_new = false;
            const uint16_t keys = static_cast<uint16_t>(key_bits(s->live_keys) | s->pressed);
            if (keys != key_bits(s->m->keys)) {
                set_key_bits(s->m, keys);
                s->changes.push_back({steps, false, keys, s->pressed, {}, 0});
                // The keys were set above, so the new change is stepped over rather than applied a
                // second time.
                s->next_change = s->changes.size();
                s->history_used += sizeof(DebugChange);
            }
        }
        const uint64_t next_snapshot = s->snapshots.back()->steps + s->interval;
        // Comes before the limits and the goal, which are not lost: next_event stays as it is, so
        // when run_with resumes after the snapshot this function runs again at the same step and
        // reaches them.
        if (live && steps >= next_snapshot) {
            s->halt = DebugHalt::snapshot;
            return true;
        }
        if (steps >= s->settings.max_steps) {
            s->end = DebugEnd::steps;
            s->halt = DebugHalt::ended;
            return true;
        }
        if (s->now_ms >= s->settings.max_ms) {
            s->end = DebugEnd::time;
            s->halt = DebugHalt::ended;
            return true;
        }
        if (steps >= goal.steps) {
            s->halt = DebugHalt::goal;
            return true;
        }
        if (pending != DebugHalt::none) {
            s->halt = pending;
            return true;
        }
        // The nearest due step wins: with a step limit of 10000, a snapshot due at 4000 and a
        // change at 2500, the next event is 2500. Replays take no snapshots, so theirs does not
        // count.
        uint64_t next = std::min({goal.steps, s->settings.max_steps, live ? next_snapshot : debug_no_limit});
        if (s->next_change < s->changes.size())
            next = std::min(next, s->changes[s->next_change].steps);
        if (live && s->live_keys_new)
            next = std::min(next, s->recorded);
        next_event = next;
        return false;
    }

    // A stretch is run forwards, so overwriting the earlier note leaves the latest hit.
    void note(uint64_t at, bool watch)
    {
        search->found = true;
        search->at = at;
        search->watch = watch;
    }

    int step(Machine* m)
    {
        if (steps >= next_event && events())
            return halted;
        const uint16_t at = m->PC;
        [[maybe_unused]] uint16_t word = 0;
        if constexpr (Checked) {
            if (search) {
                // A breakpoint hit is noted with the count before its instruction, a watchpoint
                // hit below with the count after it, each being the step where the session would
                // stand.
                if (steps < search->before && debug_break_at(search->points, at) &&
                    debug_break_match(search->points, *m))
                    note(steps, false);
            } else if (!first) {
                if (at == goal.pc || m->SP < goal.sp_below) {
                    s->halt = DebugHalt::goal;
                    return halted;
                }
                // Asks the form that counts nothing, so this stop leaves hit counts and temporary
                // breakpoints as they were.
                if (debug_break_at(s->points, at) && debug_break_match(s->points, *m)) {
                    s->halt = DebugHalt::breakpoint;
                    return halted;
                }
            }
            first = false;
            // Fetched before the step, because the instruction may overwrite its own bytes.
            machine_fetch(m->memory, at, &word);
        }
        const MachineStep result = machine_step(m);
        ++steps;
        // `steps` already includes this instruction, so a CALL is charged to the caller and a
        // return to the subroutine it leaves.
        if (m->SP != s->profile.depth)
            debug_profile_frame(&s->profile, &s->profile_cache, *m, steps);
        if (present)
            present(live->context, m);
        if (result == machine_step_ended || result == machine_step_undefined) {
            s->end = result == machine_step_ended ? DebugEnd::exit_word : DebugEnd::undefined;
            s->end_address = at;
            s->end_word = 0;
            machine_fetch(m->memory, at, &s->end_word);
            s->halt = DebugHalt::ended;
            return halted;
        }
        if constexpr (Checked) {
            if (search) {
                if (!search->points.watchpoints.empty() && debug_watch_changed(search->points, *m)) {
                    // The change must be taken before the rebase below, which discards the old
                    // values.
                    if (steps == search->capture) {
                        debug_watch_take(&search->points, *m, &search->changes);
                        search->pc = at;
                        search->word = word;
                    }
                    if (steps < search->before)
                        note(steps, true);
                    debug_watch_rebase(&search->points, *m);
                }
            } else if (!s->points.watchpoints.empty() && debug_watch_changed(s->points, *m)) {
                std::vector<DebugWatchChange> changes;
                debug_watch_take(&s->points, *m, &changes);
                s->halt_reason = debug_watch_reason(changes, at, word, s->has_symbols ? &s->symbols : nullptr);
                // The instruction has already run, so its result still goes back to the scheduler
                // and the stop happens at the next slot, through events().
                pending = DebugHalt::watchpoint;
                next_event = steps;
            }
        }
        return result;
    }
};

template <bool Checked>
DebugHalt run_with(DebugSession* s, const DebugGoal& goal, DebugLive* live, Search* search)
{
    // next_event starts at the current step, so the first slot goes through events(). The hooks
    // live outside the loop, which keeps `first` and `pending` across the pauses for snapshots.
    Hooks<Checked> hooks{s, live, goal, search, s->steps, s->steps, goal.skip_first, live ? live->present : nullptr};
    for (;;) {
        s->halt = DebugHalt::none;
        schedule_resume_with(s->m, hooks, &s->schedule);
        // Written back before a snapshot is taken, since that reads the session's step count.
        s->steps = hooks.steps;
        if (s->halt != DebugHalt::snapshot)
            break;
        // Taken between two slots, where the scheduler's state is whole.
        debug_take_snapshot(s);
    }
    debug_profile_settle(&s->profile, s->steps);
    if (live)
        s->recorded = std::max(s->recorded, s->steps);
    return s->halt;
}

// The record after the session's step goes: what it says would happen is no
// longer so.
void cut_history(DebugSession* s)
{
    if (s->steps >= s->recorded)
        return;
    // Changes at the current step have already taken effect and stay; only later ones go.
    const auto after = std::upper_bound(s->changes.begin(), s->changes.end(), s->steps,
                                        [](uint64_t n, const DebugChange& c) { return n < c.steps; });
    s->changes.erase(after, s->changes.end());
    s->next_change = std::min(s->next_change, s->changes.size());
    while (s->snapshots.size() > 1 && s->snapshots.back()->steps > s->steps)
        s->snapshots.pop_back();
    s->recorded = s->steps;
    count_history(s);
}

}  // namespace

void debug_write_operand(Machine* m, const DebugOperand& operand, uint16_t value)
{
    switch (operand.place) {
    case DebugPlace::v: m->V[operand.index & 0xF] = static_cast<uint8_t>(value); break;
    case DebugPlace::i: m->I = value; break;
    case DebugPlace::pc: m->PC = value; break;
    case DebugPlace::sp: break;  // a command cannot name it
    case DebugPlace::dt: m->DT = static_cast<uint8_t>(value); break;
    case DebugPlace::st: m->ST = static_cast<uint8_t>(value); break;
    case DebugPlace::memory:
        // A write beyond the reachable memory is ignored.
        if (operand.index < machine_reachable_memory(*m))
            m->memory[operand.index] = static_cast<uint8_t>(value);
        break;
    }
}

void debug_take_snapshot(DebugSession* s)
{
    debug_profile_settle(&s->profile, s->steps);
    // Skipping a step that already has a snapshot keeps the list strictly ascending, as the binary
    // searches need.
    if (!s->snapshots.empty() && s->snapshots.back()->steps >= s->steps)
        return;
    auto snap =
        std::make_unique<DebugSnapshot>(DebugSnapshot{s->steps, s->now_ms, s->schedule, s->pressed, s->profile, *s->m});
    s->history_used += snapshot_bytes(*snap);
    s->snapshots.push_back(std::move(snap));
    thin_history(s);
}

DebugHalt debug_run(DebugSession* s, const DebugGoal& goal, DebugLive* live)
{
    s->halt_reason.clear();
    live->keys(live->context, s->now_ms, &s->live_keys);
    // Marks the keys as new even if they are unchanged, so that events() compares them with the
    // machine's once the run is past the record.
    s->live_keys_new = true;
    const DebugLiveAnswer answer = live->wait(live->context, s->now_ms);
    if (answer == DebugLiveAnswer::quit)
        return s->halt = DebugHalt::quit;
    if (answer == DebugLiveAnswer::stop)
        return s->halt = DebugHalt::interrupted;
    // A goal given as a step count does not need the checked form, because events() handles it.
    const bool checked = !debug_points_empty(s->points) || goal.pc != debug_no_pc || goal.sp_below != 0;
    return checked ? run_with<true>(s, goal, live, nullptr) : run_with<false>(s, goal, live, nullptr);
}

void debug_go_to(DebugSession* s, uint64_t target)
{
    // Replays from the nearest earlier snapshot: with one at 1000, going to 1500 executes 500
    // instructions. The unchecked form keeps breakpoints from stopping the replay.
    restore(s, snapshot_at_or_before(*s, target));
    DebugGoal goal;
    goal.steps = target;
    goal.skip_first = false;
    run_with<false>(s, goal, nullptr, nullptr);
    // Without this the next run would report the jump itself as a watchpoint change.
    debug_watch_rebase(&s->points, *s->m);
}

bool debug_go_back_to_hit(DebugSession* s)
{
    const uint64_t now = s->steps;
    const DebugSymbols* symbols = s->has_symbols ? &s->symbols : nullptr;
    size_t index = snapshot_at_or_before(*s, now);
    // A snapshot at the present step would give an empty stretch. From step 2500 with snapshots at
    // 0, 1000 and 2000, the stretches searched are 2000 to 2500, 1000 to 2000, then 0 to 1000.
    if (index > 0 && s->snapshots[index]->steps == now)
        --index;
    uint64_t stretch_end = now;
    for (;;) {
        restore(s, index);
        Search search;
        search.points = s->points;
        debug_watch_rebase(&search.points, *s->m);
        search.before = now;
        DebugGoal goal;
        goal.steps = stretch_end;
        goal.skip_first = false;
        run_with<true>(s, goal, nullptr, &search);
        // Stretches are searched newest first, so the last hit in the first stretch that has one
        // is the nearest before `now`.
        if (search.found) {
            const uint64_t at = search.at;
            if (!search.watch) {
                debug_go_to(s, at);
                const int number = debug_break_match(s->points, *s->m);
                bool temporary = false;
                for (const DebugBreakpoint& b : s->points.breakpoints)
                    temporary = temporary || (b.number == number && b.temporary);
                s->halt_reason = debug_break_reason({number, temporary});
                return true;
            }
            // Once more to the hit, taking the change the instruction made.
            restore(s, index);
            Search again;
            again.points = s->points;
            debug_watch_rebase(&again.points, *s->m);
            again.capture = at;
            // A watchpoint's count is the one after its instruction, so stopping at `at` leaves
            // the machine just past the change.
            goal.steps = at;
            run_with<true>(s, goal, nullptr, &again);
            debug_watch_rebase(&s->points, *s->m);
            s->halt_reason = debug_watch_reason(again.changes, again.pc, again.word, symbols);
            return true;
        }
        if (index == 0)
            break;
        // An instruction at the boundary step belongs to the later stretch, already searched,
        // while a change made by the instruction just before it is found in the earlier one.
        stretch_end = s->snapshots[index]->steps;
        --index;
    }
    // With no hit anywhere, the session is left at the oldest point the history still holds.
    debug_go_to(s, s->snapshots.front()->steps);
    return false;
}

void debug_record_set(DebugSession* s, const DebugOperand& operand, uint16_t value)
{
    // Must come first: the later record followed from the old value and would otherwise be
    // replayed over the new one.
    cut_history(s);
    debug_write_operand(s->m, operand, value);
    s->changes.push_back({s->steps, true, 0, 0, operand, value});
    s->next_change = s->changes.size();
    s->history_used += sizeof(DebugChange);
    debug_watch_rebase(&s->points, *s->m);
}

void debug_record_keys(DebugSession* s, uint16_t pressed, DebugLive* live)
{
    cut_history(s);
    live->keys(live->context, s->now_ms, &s->live_keys);
    s->pressed = pressed;
    const uint16_t keys = static_cast<uint16_t>(key_bits(s->live_keys) | pressed);
    set_key_bits(s->m, keys);
    s->changes.push_back({s->steps, false, keys, pressed, {}, 0});
    s->next_change = s->changes.size();
    s->history_used += sizeof(DebugChange);
    // The live keys are already merged into the change above, so events() has nothing new to
    // record.
    s->live_keys_new = false;
}
