#!/bin/sh
# How long vantrel takes to end after its X server dies. Each run starts a
# fresh Xvfb, runs vantrel in it for 1.5 s, then stops the server, by SIGKILL
# (a crash) or SIGTERM (an orderly shutdown, as at the end of a session), and
# takes the time from that signal to vantrel's end. Every run must end with
# status 1 and vantrel's line about the lost display.
# Usage: tools/bench-lost-display.sh [build directory, default build-bench] [runs, default 10]
set -eu

build=${1:-build-bench}
runs=${2:-10}
vantrel=$build/vantrel
[ -x "$vantrel" ] || { echo "vantrel: $vantrel is missing; build $build first"; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
vantrel_pid=""
cleanup() {
    for pid in $vantrel_pid $xvfb_pid; do
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# The two loads: a sprite drawn on every third instruction (the window is
# pushed to the server all the time), and a jump to itself (nothing drawn).
printf '\242\010\320\025\160\001\022\002\360\220\360\220\360' >"$work/draw.ch8"
printf '\022\000' >"$work/loop.ch8"

now_ns() { date +%s%N; }

. "$(dirname "$0")/xvfb.sh"

# Prints the microseconds from the signal to the server to vantrel's end, one
# run a line (the clock readings themselves add about a millisecond).
one_case() {  # <program.ch8> <signal>
    i=0
    while [ "$i" -lt "$runs" ]; do
        i=$((i + 1))
        start_xvfb
        # A vantrel that spins or hangs is stopped after 12 s and shows as status 137.
        timeout -s KILL 12 env -u SDL_VIDEODRIVER DISPLAY="$display" "$vantrel" "$1" >"$work/out" 2>"$work/err" &
        vantrel_pid=$!
        sleep 1.5
        t0=$(now_ns)
        kill -s "$2" "$xvfb_pid"
        status=0
        wait "$vantrel_pid" || status=$?
        t1=$(now_ns)
        vantrel_pid=""
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
        if [ "$status" -ne 1 ] || ! grep -q '^vantrel: lost the connection to the display' "$work/out"; then
            echo "vantrel: run $i ended with status $status:" >&2; cat "$work/out" "$work/err" >&2; exit 1
        fi
        echo $(((t1 - t0) / 1000))
    done
}

summary() {  # <label> <program.ch8> <signal>
    one_case "$2" "$3" >"$work/times"
    sort -n "$work/times" | awk -v label="$1" '
        { t[NR] = $1 / 1000 }
        END { printf "lost  %-36s %2d runs: median %6.1f ms, min %6.1f, max %6.1f\n", label, NR, (t[int((NR + 1) / 2)] + t[int(NR / 2) + 1]) / 2, t[1], t[NR] }'
}

summary "drawing, server killed (SIGKILL)" "$work/draw.ch8" KILL
summary "drawing, server stopped (SIGTERM)" "$work/draw.ch8" TERM
summary "looping, server killed (SIGKILL)" "$work/loop.ch8" KILL
summary "looping, server stopped (SIGTERM)" "$work/loop.ch8" TERM
