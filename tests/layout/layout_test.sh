#!/bin/sh
# The architecture as the build must keep it:
#   core        src/machine and src/display include no SDL, Xlib or argtable2
#               and call nothing that ends the process or touches the
#               environment or a terminal
#   companions  vantrel-run, vantrel-asm and vantrel-dis load neither libSDL
#               nor libX11
# Usage: layout_test.sh core|companions <source dir> <build dir>
set -u
check=$1
source_dir=$2
build_dir=$3
fail() { echo "layout.$check: $*"; exit 1; }

case $check in
core)
    found=$(grep -nE '#include *[<"](SDL|X11/|argtable2)' "$source_dir"/src/machine/* "$source_dir"/src/display/*)
    [ -z "$found" ] || fail "the core includes a front end's library: $found"
    found=$(grep -nE '\b(exit|_exit|abort|atexit|getenv|setenv|printf|puts|fputs|fprintf|isatty)\(' \
        "$source_dir"/src/machine/* "$source_dir"/src/display/*)
    [ -z "$found" ] || fail "the core ends the process, reads the environment or writes text: $found"
    ;;
companions)
    for program in vantrel-run vantrel-asm vantrel-dis; do
        [ -x "$build_dir/$program" ] || fail "$build_dir/$program is missing"
        libraries=$(ldd "$build_dir/$program") || fail "ldd $program failed"
        if echo "$libraries" | grep -qiE 'libSDL|libX11'; then
            fail "$program loads SDL or Xlib: $(echo "$libraries" | grep -iE 'libSDL|libX11')"
        fi
    done
    ;;
*) fail "no such check" ;;
esac
