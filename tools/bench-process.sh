#!/bin/sh
# Whole-process figures for vantrel in a real window of a private Xvfb server:
#   - CPU time per wall second over 10 s (vantrel and Xvfb) and how often the
#     window is written: a game-like program and one that draws on every
#     instruction at the default rate, one that hardly draws at 30000/s, and
#     sprites across the screen's edge at 60000/s;
#   - the instruction rate achieved over about 10 s against 200 * (rate / 200),
#     at 800/s and 1100/s and for the two fast loads, and against the rate
#     itself on two frame-based profiles;
#   - the highest rate with --freq=1000000000, next to what the window's input poll alone
#     manages on the same display;
#   - how long vantrel takes to end when its X server dies
#     (tools/bench-lost-display.sh, each run on a server of its own);
#   - what the sound costs: CPU time per wall second of a program that keeps
#     the buzzer on at 800/s, with --sound=off and --sound=on in turn.
# Usage: tools/bench-process.sh [build directory, default build-bench]
# The build directory must hold vantrel, vantrel-asm, vantrel-poll-rate and
# vantrel-window-updates.
set -eu

build=${1:-build-bench}
vantrel=$build/vantrel
assembler=$build/vantrel-asm
poll_rate=$build/vantrel-poll-rate
window_updates=$build/vantrel-window-updates
programs=$(dirname "$0")/../bench/process
for tool in "$vantrel" "$assembler" "$poll_rate" "$window_updates"; do
    [ -x "$tool" ] || { echo "vantrel: $tool is missing; build $build first"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

. "$(dirname "$0")/xvfb.sh"
start_xvfb
DISPLAY=$display
export DISPLAY
unset SDL_VIDEODRIVER

now_ns() { date +%s%N; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
ticks_per_second=$(getconf CLK_TCK)

assemble() {  # <source> <output>
    "$assembler" "$1" "$2" >/dev/null
}

# CPU share of vantrel and of Xvfb over 10 s, after 2 s for start-up, and the
# writes of the window per second, counted by the X server over the same 10 s.
cpu_share() {  # <label> <program.asm> <freq> [VAR=value ...]
    label=$1; source=$2; freq=$3; shift 3
    assemble "$source" "$work/cpu.ch8"
    env "$@" "$vantrel" "--freq=$freq" "$work/cpu.ch8" >/dev/null &
    pid=$!
    sleep 2
    "$window_updates" 10 >"$work/writes" &
    writes_pid=$!
    t0=$(now_ns); c0=$(cpu_ticks "$pid"); x0=$(cpu_ticks "$xvfb_pid")
    sleep 10
    t1=$(now_ns); c1=$(cpu_ticks "$pid"); x1=$(cpu_ticks "$xvfb_pid")
    wait "$writes_pid" || true
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk -v label="$label" -v c="$((c1 - c0))" -v x="$((x1 - x0))" -v t="$((t1 - t0))" -v hz="$ticks_per_second" \
        -v w="$(cat "$work/writes")" \
        'BEGIN { printf "cpu   %-46s vantrel %5.2f %% of one core, Xvfb %5.2f %%, window writes %s/s\n", label, 100 * c / hz / (t / 1e9), 100 * x / hz / (t / 1e9), w }'
}

# CPU time of all of a process's threads so far, in ns (each thread's own
# count, finer than the clock ticks of /proc/<pid>/stat).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'; }

# What the sound costs in the window: the buzzer held on at <freq>, three
# pairs of runs with --sound=off and --sound=on in turn, each measured over
# 10 s after 2 s for start-up. SDL's disk driver writing to /dev/null stands
# in for a sound card: it takes the samples at a device's pace, so the
# callback, SDL's audio thread and its mixing all run as they would.
sound_cost() {  # <label> <program.asm> <freq>
    label=$1
    assemble "$2" "$work/sound.ch8"
    : >"$work/sound"
    for _ in 1 2 3; do
        for sound in off on; do
            SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
                "$vantrel" "--freq=$3" "--sound=$sound" "$work/sound.ch8" >/dev/null 2>&1 &
            pid=$!
            sleep 2
            t0=$(now_ns); c0=$(cpu_ns "$pid")
            sleep 10
            t1=$(now_ns); c1=$(cpu_ns "$pid")
            kill "$pid"
            wait "$pid" 2>/dev/null || true
            awk -v c="$((c1 - c0))" -v t="$((t1 - t0))" 'BEGIN { printf "%.3f\n", 100 * c / t }' >>"$work/sound"
        done
    done
    # Lines alternate off, on: the medians of each and of the pairs' differences.
    awk -v label="$label" '
        function median(a, n,   i, j, x) {
            for (i = 2; i <= n; i++) { x = a[i]; for (j = i - 1; j > 0 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
            return a[int((n + 1) / 2)]
        }
        NR % 2 == 1 { off[++n] = $1 }
        NR % 2 == 0 { on[n] = $1; d[n] = on[n] - off[n]; pairs = pairs sprintf(" %+.3f", d[n]) }
        END { printf "sound %-46s vantrel %5.3f %% of one core with --sound=off, %5.3f %% with --sound=on; on - off %+.3f %% (pairs%s)\n", label, median(off, n), median(on, n), median(d, n), pairs }' "$work/sound"
}

# The count program with its three loop counts; prints its instruction count.
count_program() {  # <rounds1> <rounds2> <rounds3> <output>
    sed -e "s/^rounds1 EQU .*/rounds1 EQU $1/" -e "s/^rounds2 EQU .*/rounds2 EQU $2/" \
        -e "s/^rounds3 EQU .*/rounds3 EQU $3/" "$programs/count.asm" >"$work/count.asm"
    assemble "$work/count.asm" "$4"
    b=$1; c=$2; d=$3
    [ "$b" -ne 0 ] || b=256
    [ "$c" -ne 0 ] || c=256
    [ "$d" -ne 0 ] || d=256
    echo $((3 * d * (c * (b + 1) + 1) + 1))
}

# Wall time in ns of one whole run, start-up included; it must end by EXIT.
run_ns() {  # <program.ch8> <options...>
    program=$1; shift
    t0=$(now_ns)
    status=0
    "$vantrel" "$@" "$program" >/dev/null || status=$?
    t1=$(now_ns)
    [ "$status" -eq 0 ] || { echo "vantrel: $program ended with status $status" >&2; exit 1; }
    echo $((t1 - t0))
}

# The rate over the difference of a short and a long run, so that start-up
# and shut-down cancel out; three pairs, after one run to warm the caches.
# With a profile (one of the frame-based ones that have 00FD), the rate is
# spread over the frames of a second and is expected exactly.
achieved_rate() {  # <freq> [profile]
    expected=$((200 * ($1 / 200)))
    profile_option=""
    if [ -n "${2:-}" ]; then
        expected=$1
        profile_option=--profile=$2
    fi
    n1=$(count_program 132 1 1 "$work/short.ch8")
    n2=$(count_program 132 $((10 * expected / 399)) 1 "$work/long.ch8")
    # shellcheck disable=SC2086
    run_ns "$work/short.ch8" "--freq=$1" $profile_option >/dev/null
    rates=""
    for _ in 1 2 3; do
        # shellcheck disable=SC2086
        t1=$(run_ns "$work/short.ch8" "--freq=$1" $profile_option)
        # shellcheck disable=SC2086
        t2=$(run_ns "$work/long.ch8" "--freq=$1" $profile_option)
        rates="$rates $(awk -v n="$((n2 - n1))" -v t="$((t2 - t1))" 'BEGIN { printf "%.3f", n / (t / 1e9) }')"
    done
    echo "$rates" | tr ' ' '\n' | grep . | sort -n | tr '\n' ' ' | awk -v f="$1" -v e="$expected" -v n="$((n2 - n1))" -v p="${2:+ --profile=$2}" \
        '{ printf "rate  --freq=%-5s%s %5d instructions over ~10 s: %8.2f/s against %d (%+.2f %%; pairs %.2f to %.2f)\n", f, p, n, $2, e, 100 * ($2 / e - 1), $1, $3 }'
}

# The rate of a load that ends after a number of rounds set by its
# "rounds  EQU" line, each of a known number of instructions: a short and a
# long run, three pairs after one warm-up run, as above.
load_rate() {  # <label> <program.asm> <freq> <instructions per round> <short rounds> <long rounds>
    label=$1; source=$2; freq=$3; per_round=$4
    sed -e "s/^rounds  EQU .*/rounds  EQU $5/" "$source" >"$work/load.asm"
    assemble "$work/load.asm" "$work/short.ch8"
    sed -e "s/^rounds  EQU .*/rounds  EQU $6/" "$source" >"$work/load.asm"
    assemble "$work/load.asm" "$work/long.ch8"
    expected=$((200 * (freq / 200)))
    n=$(( (${6} - ${5}) * per_round ))
    run_ns "$work/short.ch8" "--freq=$freq" >/dev/null
    rates=""
    for _ in 1 2 3; do
        t1=$(run_ns "$work/short.ch8" "--freq=$freq")
        t2=$(run_ns "$work/long.ch8" "--freq=$freq")
        rates="$rates $(awk -v n="$n" -v t="$((t2 - t1))" 'BEGIN { printf "%.3f", n / (t / 1e9) }')"
    done
    echo "$rates" | tr ' ' '\n' | grep . | sort -n | tr '\n' ' ' | awk -v l="$label" -v e="$expected" -v n="$n" \
        '{ printf "rate  %-22s %7d instructions: %9.1f/s against %d (%.1f %%; pairs %.1f to %.1f)\n", l, n, $2, e, 100 * $2 / e, $1, $3 }'
}

# vantrel asks SDL to present the window through its own pixel copies (XShm);
# for comparison, the OpenGL texture path it would take otherwise, which under
# Xvfb is Mesa's software renderer.
opengl_present="SDL_RENDER_DRIVER=opengl SDL_FRAMEBUFFER_ACCELERATION=1"

cpu_share "game: 4 sprites redrawn every timer step" "$programs/game.asm" 800
cpu_share "a sprite drawn on every instruction" "$programs/draw_every.asm" 800
cpu_share "hardly drawing, 30000/s" "$programs/sparse.asm" 30000
cpu_share "sprites across the edge, 60000/s" "$programs/wrapping.asm" 60000
# shellcheck disable=SC2086
cpu_share "game, OpenGL present (*)" "$programs/game.asm" 800 $opengl_present
# shellcheck disable=SC2086
cpu_share "a sprite every instruction, OpenGL present (*)" "$programs/draw_every.asm" 800 $opengl_present
echo "      (*) with $opengl_present"
achieved_rate 800
achieved_rate 1100
achieved_rate 800 schip-modern
achieved_rate 1100 schip-1.0
load_rate "hardly drawing" "$programs/sparse.asm" 30000 1541 10 205
load_rate "sprites across the edge" "$programs/wrapping.asm" 60000 7170 4 88

# The highest rate: a calibration run of 197380 instructions, then a run of
# about five seconds.
max=1000000000
n1=$(count_program 0 0 1 "$work/short.ch8")
t1=$(run_ns "$work/short.ch8" "--freq=$max")
rounds=$(awk -v n="$n1" -v t="$t1" 'BEGIN { d = int(5 * n / (t / 1e9) / n) + 1; if (d < 2) d = 2; if (d > 255) d = 255; print d }')
n2=$(count_program 0 0 "$rounds" "$work/long.ch8")
t2=$(run_ns "$work/long.ch8" "--freq=$max")
polls=$("$poll_rate")
awk -v n="$((n2 - n1))" -v t="$((t2 - t1))" -v p="$polls" \
    'BEGIN { r = n / (t / 1e9); printf "max   --freq=1000000000 %d instructions in %.3f s: %.0f/s; input poll alone: %.0f/s; %.1f %% of it\n", n, t / 1e9, r, p, 100 * r / p }'

sh "$(dirname "$0")/bench-lost-display.sh" "$build"

sound_cost "the buzzer held on, 800/s" "$programs/buzzer.asm" 800
