#!/bin/sh
# Installs vantrel into a scratch DESTDIR with the Makefile and checks what lands there.
#   install_test.sh <check> <source dir> <vantrel binary> <cmake binary dir>
# Checks: files, manual, dis-manual, desktop, cmake. Nothing is written outside a temporary directory.
set -eu

check=$1
source_dir=$2
binary=$3
binary_dir=$4

# When ctest runs under make, the jobserver settings must not leak into our own make calls.
unset MAKEFLAGS MFLAGS MAKELEVEL
export LC_ALL=C

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# make_in <target> <destdir> [variables...]
make_in() {
    target=$1
    destdir=$2
    shift 2
    make --no-print-directory -C "$source_dir" "$target" DESTDIR="$destdir" VANTREL_BINARY="$binary" "$@" \
        >"$scratch/make.log" 2>&1 || { cat "$scratch/make.log"; echo "FAIL: make $target"; exit 1; }
}

# Every file and link below a directory, as paths relative to it, sorted.
list_files() {
    (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)
}

expected_files() {
    prefix=$1
    printf '%s\n' \
        "$prefix/bin/vantrel" \
        "$prefix/bin/vantrel-dis" \
        "$prefix/share/applications/vantrel.desktop" \
        "$prefix/share/icons/hicolor/scalable/apps/vantrel.svg" \
        "$prefix/share/man/man1/vantrel-dis.1" \
        "$prefix/share/man/man6/vantrel.6" \
        "$prefix/share/mime/packages/vantrel.xml" | sed 's|^/||' | sort
}

mode_of() {
    stat -c %a "$1"
}

check_files() {
    root=$scratch/root
    make_in install-files "$root"
    expected_files /usr/local >"$scratch/expected"
    list_files "$root" >"$scratch/actual"
    if ! diff -u "$scratch/expected" "$scratch/actual"; then
        fail "install put other files than the ones expected under the default prefix"
    fi

    prefix=$root/usr/local
    [ "$(mode_of "$prefix/bin/vantrel")" = 755 ] || fail "the binary is not mode 755"
    [ "$(mode_of "$prefix/bin/vantrel-dis")" = 755 ] || fail "vantrel-dis is not mode 755"
    for f in share/man/man6/vantrel.6 share/man/man1/vantrel-dis.1 share/applications/vantrel.desktop \
        share/mime/packages/vantrel.xml share/icons/hicolor/scalable/apps/vantrel.svg; do
        [ "$(mode_of "$prefix/$f")" = 644 ] || fail "$f is not mode 644"
    done

    # The installed binary is the one that was built, and it runs.
    status=0
    SDL_VIDEODRIVER=dummy "$prefix/bin/vantrel" --help >"$scratch/help" 2>&1 || status=$?
    [ "$status" = 1 ] || fail "installed vantrel --help exited with $status, not 1"
    grep -q '^usage: vantrel ' "$scratch/help" || fail "installed vantrel --help printed no usage line"
    printf '\000\340\022\000\007' >"$scratch/tiny.ch8"
    "$prefix/bin/vantrel-dis" "$scratch/tiny.ch8" >"$scratch/tiny.asm" 2>&1 || fail "installed vantrel-dis failed"
    grep -q '^ *CLS ' "$scratch/tiny.asm" || fail "installed vantrel-dis wrote no CLS: $(cat "$scratch/tiny.asm")"

    # Uninstall removes our files and nothing else that shares their directories.
    echo '[Desktop Entry]' >"$prefix/share/applications/other.desktop"
    echo '.TH OTHER 6' >"$prefix/share/man/man6/other.6"
    make_in uninstall "$root"
    printf '%s\n' usr/local/share/applications/other.desktop usr/local/share/man/man6/other.6 >"$scratch/expected"
    list_files "$root" >"$scratch/actual"
    if ! diff -u "$scratch/expected" "$scratch/actual"; then
        fail "uninstall left our files behind or removed someone else's"
    fi

    # A second uninstall finds nothing to do and still succeeds.
    rm "$prefix/share/applications/other.desktop" "$prefix/share/man/man6/other.6"
    make_in uninstall "$root"
    [ -z "$(list_files "$root")" ] || fail "files left in DESTDIR after uninstall"

    # PREFIX moves everything.
    make_in install-files "$scratch/opt" PREFIX=/opt/vantrel
    expected_files /opt/vantrel >"$scratch/expected"
    list_files "$scratch/opt" >"$scratch/actual"
    diff -u "$scratch/expected" "$scratch/actual" || fail "install with PREFIX=/opt/vantrel"
    make_in uninstall "$scratch/opt" PREFIX=/opt/vantrel
    [ -z "$(list_files "$scratch/opt")" ] || fail "files left after uninstall with PREFIX=/opt/vantrel"
}

# The text of the installed page as man renders it, with runs of white space folded to one space.
check_manual() {
    root=$scratch/root
    make_in install-files "$root"
    page=$root/usr/local/share/man/man6/vantrel.6

    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man -l failed"
    [ -z "$warnings" ] || fail "man reports: $warnings"
    warnings=$(groff -man -ww -z "$page" 2>&1) || fail "groff failed"
    [ -z "$warnings" ] || fail "groff reports: $warnings"

    MANWIDTH=80 man -l "$page" >"$scratch/page.txt" 2>/dev/null
    text=$(tr -s ' \n' '  ' <"$scratch/page.txt")
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS "EXIT STATUS" ENVIRONMENT EXAMPLES; do
        grep -q "^$section\$" "$scratch/page.txt" || fail "the page has no $section section"
    done
    case $text in *SDL_VIDEODRIVER*dummy*) ;; *) fail "the page does not tell how to run headless" ;; esac

    # Every option of the program's own help is documented with its default and with the range
    # that the program itself enforces (taken from its refusal of -1).
    SDL_VIDEODRIVER=dummy "$binary" --help >"$scratch/help" 2>&1 || true
    options=$(sed -n 's/^  --\([a-z]*\)=<int>.*(default \([^)]*\))$/\1 \2/p' "$scratch/help")
    [ "$(echo "$options" | wc -l)" = 4 ] || fail "expected four integer options in --help, found: $options"
    echo "$options" | while read -r name default; do
        refusal=$(SDL_VIDEODRIVER=dummy "$binary" "--$name=-1" 2>&1 || true)
        range=$(echo "$refusal" | sed -n 's/.* is out of range (\(.*\))$/\1/p')
        [ -n "$range" ] || { echo "FAIL: --$name=-1 was not refused with a range: $refusal"; exit 1; }
        case $text in
        *"--$name="*"Default $default; accepted $range."*) ;;
        *) echo "FAIL: the page does not give --$name with 'Default $default; accepted $range.'"; exit 1 ;;
        esac
    done || failures=$((failures + 1))
    case $text in *"--help"*) ;; *) fail "the page does not mention --help" ;; esac

    # The keypad picture: each keyboard row beside the CHIP-8 keys it gives.
    for row in "1 2 3 4 1 2 3 C" "Q W E R 4 5 6 D" "A S D F 7 8 9 E" "Z X C V A 0 B F"; do
        sed -n 's/[|+>-]/ /g; s/  */ /g; s/^ //; s/ $//; p' "$scratch/page.txt" | grep -qx "$row" ||
            fail "the keypad picture has no row '$row'"
    done
}

# The page of vantrel-dis: clean for man and groff, the usual sections, and every option that
# the program's own --help lists.
check_dis_manual() {
    root=$scratch/root
    make_in install-files "$root"
    page=$root/usr/local/share/man/man1/vantrel-dis.1

    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man -l failed"
    [ -z "$warnings" ] || fail "man reports: $warnings"
    warnings=$(groff -man -ww -z "$page" 2>&1) || fail "groff failed"
    [ -z "$warnings" ] || fail "groff reports: $warnings"
    MANWIDTH=80 man -l "$page" >"$scratch/page.txt" 2>/dev/null
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES; do
        grep -q "^$section\$" "$scratch/page.txt" || fail "the page has no $section section"
    done
    text=$(tr -s ' \n' '  ' <"$scratch/page.txt")
    "$root/usr/local/bin/vantrel-dis" --help >"$scratch/help" || fail "vantrel-dis --help failed"
    options=$(sed -n 's/^  \(-[-a-z]*\).*/\1/p' "$scratch/help")
    [ -n "$options" ] || fail "vantrel-dis --help lists no options"
    for option in $options; do
        case $text in *"$option"*) ;; *) fail "the page does not describe $option" ;; esac
    done
    for name in sub_ label_ data_ 3584; do
        case $text in *"$name"*) ;; *) fail "the page does not mention $name" ;; esac
    done
}

check_desktop() {
    root=$scratch/root
    make_in install-files "$root"
    share=$root/usr/local/share
    entry=$share/applications/vantrel.desktop

    report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects the entry"
    [ -z "$report" ] || fail "desktop-file-validate reports: $report"

    value() { sed -n "s/^$1=//p" "$entry"; }
    [ "$(value Type)" = Application ] || fail "Type is not Application"
    [ "$(value Categories)" = "Game;Emulator;" ] || fail "Categories is '$(value Categories)'"
    [ "$(value Exec)" = "vantrel %f" ] || fail "Exec is '$(value Exec)'"
    [ -x "$root/usr/local/bin/$(value Exec | cut -d' ' -f1)" ] || fail "Exec does not name the installed binary"
    [ -f "$share/icons/hicolor/scalable/apps/$(value Icon).svg" ] || fail "Icon does not name the installed icon"

    xmllint --noout "$share/icons/hicolor/scalable/apps/vantrel.svg" || fail "the icon is not well-formed XML"
    [ "$(xmllint --xpath 'local-name(/*)' "$share/icons/hicolor/scalable/apps/vantrel.svg")" = svg ] ||
        fail "the icon is not an SVG image"

    # The MIME type of the entry is the one our MIME package gives to *.ch8 files.
    mime_type=$(value MimeType | tr -d ';')
    [ -n "$mime_type" ] || fail "the entry declares no MimeType"
    cp -r "$share/mime" "$scratch/mime"
    # It warns that the scratch directory is not on the XDG search path, which is the point.
    update-mime-database "$scratch/mime" >"$scratch/mime.log" 2>&1 ||
        fail "update-mime-database rejects our MIME package: $(cat "$scratch/mime.log")"
    grep -qx "[0-9]*:$mime_type:\*\.ch8" "$scratch/mime/globs2" ||
        fail "*.ch8 is not mapped to $mime_type: $(cat "$scratch/mime/globs2")"

    cp -r "$share/applications" "$scratch/applications"
    update-desktop-database "$scratch/applications" || fail "update-desktop-database failed"
    grep -qx "$mime_type=vantrel.desktop;" "$scratch/applications/mimeinfo.cache" ||
        fail "the desktop database does not open $mime_type with vantrel"
}

# `cmake --install` puts the same files in the same places as `make install`. The generated
# install script records its manifest in the build directory; a copy pointed at the scratch
# directory keeps the build directory untouched.
check_cmake() {
    make_in install-files "$scratch/make" PREFIX=/usr
    script=$scratch/cmake_install.cmake
    sed "s|file(WRITE \"$binary_dir/|file(WRITE \"$scratch/|" "$binary_dir/cmake_install.cmake" >"$script"
    grep -q "file(WRITE \"$scratch/" "$script" || { echo "FAIL: cannot redirect the install manifest"; exit 1; }
    (cd "$scratch" && DESTDIR="$scratch/cmake" cmake -DCMAKE_INSTALL_PREFIX=/usr -P "$script") \
        >"$scratch/cmake.log" 2>&1 || { cat "$scratch/cmake.log"; fail "cmake install script failed"; }
    list_files "$scratch/make" >"$scratch/from-make"
    list_files "$scratch/cmake" >"$scratch/from-cmake"
    diff -u "$scratch/from-make" "$scratch/from-cmake" || fail "cmake --install and make install disagree"
    for f in $(cat "$scratch/from-make"); do
        cmp -s "$scratch/make/$f" "$scratch/cmake/$f" || fail "$f differs between make and cmake installs"
    done
}

case $check in
files) check_files ;;
manual) check_manual ;;
dis-manual) check_dis_manual ;;
desktop) check_desktop ;;
cmake) check_cmake ;;
*) echo "unknown check: $check"; exit 2 ;;
esac

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "install $check: all checks passed"
