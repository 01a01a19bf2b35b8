#!/bin/sh
# Retakes the README's picture: runs a program in vantrel on a virtual X server and saves the
# window as a PNG.
#
#   tools/screenshot.sh [binary [program [output]]]
#       defaults: build/vantrel build/programs/demo.ch8 docs/demo.png
#   SCREENSHOT_WAIT     seconds the program runs before the picture is taken (default 3)
#   SCREENSHOT_KEYS     keys pressed (with xdotool) before that wait, e.g. "1" for the demo's
#                       128x64 scene (default: none)
#   SCREENSHOT_OPTIONS  extra vantrel options, e.g. "--scale=2" (default: none)
#   SCREENSHOT_DISPLAY  the X display to use (default :77)
#
# The README's two pictures of the demo, the 64x32 scene and, after key 1, the 128x64 one:
#   tools/screenshot.sh
#   SCREENSHOT_KEYS=1 tools/screenshot.sh build/vantrel build/programs/demo.ch8 docs/demo-hires.png
#
# Needs Xvfb, xwd, xwininfo, xdpyinfo, xwdtopnm, ppmhist and pnmtopng (apt-get install xvfb x11-apps x11-utils
# netpbm) and xdotool when SCREENSHOT_KEYS is set. Only this script uses them.
set -eu

binary=${1:-build/vantrel}
program=${2:-build/programs/demo.ch8}
output=${3:-docs/demo.png}
wait_seconds=${SCREENSHOT_WAIT:-3}
keys=${SCREENSHOT_KEYS:-}
options=${SCREENSHOT_OPTIONS:-}
display=${SCREENSHOT_DISPLAY:-:77}

need="Xvfb xwd xwininfo xdpyinfo xwdtopnm ppmhist pnmtopng"
[ -z "$keys" ] || need="$need xdotool"
for tool in $need; do
    command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing (see the top of $0)"; exit 1; }
done
[ -x "$binary" ] || { echo "screenshot: no binary at $binary (run make build)"; exit 1; }
[ -f "$program" ] || { echo "screenshot: no program file at $program"; exit 1; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-screenshot.XXXXXX")
xvfb_pid=""
vantrel_pid=""
cleanup() {
    if [ -n "$vantrel_pid" ]; then
        kill "$vantrel_pid" 2>/dev/null || true
        tries=0
        while kill -0 "$vantrel_pid" 2>/dev/null && [ "$tries" -lt 20 ]; do
            tries=$((tries + 1))
            sleep 0.1
        done
        kill -KILL "$vantrel_pid" 2>/dev/null || true
    fi
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT INT TERM

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
tries=0
until xwininfo -display "$display" -root >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -gt 50 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "screenshot: Xvfb did not start on $display:"
        cat "$scratch/xvfb.log"
        exit 1
    fi
    sleep 0.1
done

# SDL would otherwise pick Xvfb's DirectColor visual, whose colour map xwd records as it stands
# (black comes out blue); the default TrueColor visual shows the pixels as they are.
visual=$(xdpyinfo -display "$display" | sed -n 's/^ *default visual id: *//p')
# shellcheck disable=SC2086  # the options are meant to be split into words
DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_VIDEO_X11_VISUALID=$visual "$binary" $options "$program" >"$scratch/vantrel.log" 2>&1 &
vantrel_pid=$!

# The window is ours once it carries the caption.
tries=0
until xwininfo -display "$display" -name Vantrel >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -gt 50 ] || ! kill -0 "$vantrel_pid" 2>/dev/null; then
        echo "screenshot: no vantrel window appeared:"
        cat "$scratch/vantrel.log"
        exit 1
    fi
    sleep 0.1
done

# The program gets a second to draw its first picture before any key; each key is then held
# for a moment: a press and release that reach vantrel together leave no trace.
[ -z "$keys" ] || sleep 1
for key in $keys; do
    DISPLAY=$display xdotool search --name '^Vantrel$' windowfocus --sync keydown "$key"
    sleep 0.3
    DISPLAY=$display xdotool search --name '^Vantrel$' keyup "$key"
done
sleep "$wait_seconds"
kill -0 "$vantrel_pid" 2>/dev/null || { echo "screenshot: vantrel ended before the picture was taken"; exit 1; }

# Programs move a sprite by erasing it and drawing it again, so one capture can fall between the
# two. Of a few captures a frame apart, keep the one with the fewest pixels in its commonest
# colour (the background), that is with the most drawn.
best=""
best_background=""
for shot in 1 2 3 4 5; do
    xwd -display "$display" -name Vantrel -nobdrs -silent >"$scratch/window.xwd"
    xwdtopnm "$scratch/window.xwd" 2>/dev/null >"$scratch/shot$shot.ppm"
    background=$(ppmhist -noheader -sort=frequency "$scratch/shot$shot.ppm" | awk 'NR == 1 { print $5 }')
    if [ -z "$best" ] || [ "$background" -lt "$best_background" ]; then
        best=$shot
        best_background=$background
    fi
    sleep 0.05
done
pnmtopng "$scratch/shot$best.ppm" >"$scratch/window.png" 2>/dev/null
mkdir -p "$(dirname "$output")"
mv "$scratch/window.png" "$output"
echo "screenshot: wrote $output"
