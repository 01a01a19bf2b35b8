# Sourced by the benchmark scripts: start_xvfb starts a private Xvfb server and
# waits until it accepts clients. Xvfb picks a free display itself and writes
# its number to fd 3 once it is ready. Needs $work (a scratch directory); sets
# $xvfb_pid and $display (":N").
start_xvfb() {
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    tries=0
    while [ ! -s "$work/display" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 200 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
            echo "vantrel: Xvfb did not start:"; cat "$work/xvfb.log"; exit 1
        fi
        sleep 0.1
    done
    display=:$(head -n 1 "$work/display")
}
