#!/bin/sh
# Installs vantrel into a scratch DESTDIR with the Makefile and checks what lands there.
#   install_test.sh <check> <source dir> <vantrel binary> <cmake binary dir>
# Checks: files, manual, asm-manual, dis-manual, run-manual, desktop, metainfo, licence, cmake. The binaries
# are taken from the cmake binary dir. Nothing is written outside a temporary directory.
set -eu

check=$1
source_dir=$2
binary=$3
binary_dir=$4
app_id=io.github.vantrel.Vantrel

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
    make --no-print-directory -C "$source_dir" "$target" DESTDIR="$destdir" BUILD_DIR="$binary_dir" "$@" \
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
        "$prefix/bin/vantrel-asm" \
        "$prefix/bin/vantrel-dis" \
        "$prefix/bin/vantrel-run" \
        "$prefix/share/applications/vantrel.desktop" \
        "$prefix/share/doc/vantrel/chip-8-database/LICENSE.md" \
        "$prefix/share/icons/hicolor/scalable/apps/vantrel.svg" \
        "$prefix/share/man/man1/vantrel-asm.1" \
        "$prefix/share/man/man1/vantrel-dis.1" \
        "$prefix/share/man/man1/vantrel-run.1" \
        "$prefix/share/man/man6/vantrel.6" \
        "$prefix/share/metainfo/$app_id.metainfo.xml" \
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
        fail "install put other files than the expected ones under the default prefix"
    fi

    prefix=$root/usr/local
    for f in $(cd "$prefix" && find . -type f | sed 's|^\./||'); do
        case $f in bin/*) want=755 ;; *) want=644 ;; esac
        [ "$(mode_of "$prefix/$f")" = $want ] || fail "$f is not mode $want"
    done

    # The program database's notice, as it came.
    cmp -s "$source_dir/third_party/chip-8-database/LICENSE.md" "$prefix/share/doc/vantrel/chip-8-database/LICENSE.md" ||
        fail "the program database's notice is not installed as it came"
    grep -q "under the MIT license" "$prefix/share/doc/vantrel/chip-8-database/LICENSE.md" ||
        fail "the program database's notice is not its MIT licence"

    # The installed binary is the one that was built, and it runs.
    status=0
    SDL_VIDEODRIVER=dummy "$prefix/bin/vantrel" --help >"$scratch/help" 2>&1 || status=$?
    [ "$status" = 1 ] || fail "installed vantrel --help exited with $status, not 1"
    grep -q '^usage: vantrel ' "$scratch/help" || fail "installed vantrel --help printed no usage line"
    printf '\000\340\022\000\007' >"$scratch/tiny.ch8"
    "$prefix/bin/vantrel-dis" "$scratch/tiny.ch8" >"$scratch/tiny.asm" 2>&1 || fail "installed vantrel-dis failed"
    grep -q '^ *CLS ' "$scratch/tiny.asm" || fail "installed vantrel-dis wrote no CLS: $(cat "$scratch/tiny.asm")"
    "$prefix/bin/vantrel-run" --state "$scratch/tiny.ch8" >"$scratch/tiny.json" 2>&1 || fail "installed vantrel-run failed"
    grep -q '"ended":"time"' "$scratch/tiny.json" || fail "installed vantrel-run: $(cat "$scratch/tiny.json")"

    # The assembler turns a source into the program's bytes.
    printf 'start: LD V1, 0x2A\n  JP start\n' >"$scratch/source.asm"
    "$prefix/bin/vantrel-asm" "$scratch/source.asm" "$scratch/program.ch8" >"$scratch/asm.log" 2>&1 ||
        fail "installed vantrel-asm failed: $(cat "$scratch/asm.log")"
    [ "$(od -An -tx1 "$scratch/program.ch8" 2>/dev/null | tr -d ' \n')" = 612a1200 ] ||
        fail "installed vantrel-asm wrote the wrong bytes"

    # Uninstall removes our files and nothing else that shares their directories.
    others="bin/other share/applications/other.desktop share/man/man1/other.1 share/man/man6/other.6
        share/metainfo/other.metainfo.xml"
    for f in $others; do echo other >"$prefix/$f"; done
    make_in uninstall "$root"
    for f in $others; do echo "usr/local/$f"; done | sort >"$scratch/expected"
    list_files "$root" >"$scratch/actual"
    if ! diff -u "$scratch/expected" "$scratch/actual"; then
        fail "uninstall left our files behind or removed someone else's"
    fi

    # A second uninstall finds nothing to do and still succeeds.
    for f in $others; do rm "$prefix/$f"; done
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

# Every profile and quirk that a program's --help names (its "Profiles:" and "Quirks:"
# paragraphs, in $1) has an entry of its own in the page rendered in $scratch/page.txt.
check_profiles_on_page() {
    names=$(awk '/^(Profiles|Quirks): /{ on = 1; line = "" } on && /^$/{ print line; on = 0 } on { line = line " " $0 }
        END { if (on) print line }' "$1" |
        sed 's/^ *Profiles://; s/^ *Quirks://; s/, or auto:.*//; s/\. *$//; s/,/ /g')
    [ "$(echo $names | wc -w)" -ge 14 ] || fail "--help names too few profiles and quirks: $names"
    for name in $names auto; do
        grep -Eq "^ +$name( |\$)" "$scratch/page.txt" || grep -q -- "--profile=$name" "$scratch/page.txt" ||
            fail "the page has no entry for $name"
    done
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
    [ "$(echo "$options" | wc -l)" = 5 ] || fail "expected five integer options in --help, found: $options"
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
    for option in $(sed -n 's/^  \(--[a-z]*\).*/\1/p' "$scratch/help"); do
        case $text in *"$option"*) ;; *) fail "the page does not describe $option" ;; esac
    done
    check_profiles_on_page "$scratch/help"

    # The keypad picture: each keyboard row beside the CHIP-8 keys it gives.
    for row in "1 2 3 4 1 2 3 C" "Q W E R 4 5 6 D" "A S D F 7 8 9 E" "Z X C V A 0 B F"; do
        sed -n 's/[|+>-]/ /g; s/  */ /g; s/^ //; s/ $//; p' "$scratch/page.txt" | grep -qx "$row" ||
            fail "the keypad picture has no row '$row'"
    done
}

# The instruction forms of the assembler's own tables ({"SE", {reg, byte}, 0x3000}), one
# "MNEMONIC pattern" a line with the word's fields written as letters ("SE 3xkk"), sorted.
# XO-CHIP's plane mask stands in x ("PLANE Fn01").
forms_of_assembler() {
    sed -n 's/^ *{"\([A-Z][A-Z0-9]*\)", *{\([^}]*\)}, *0x\([0-9A-F]\{4\}\)},.*/\1 \2 \3/p' \
        "$source_dir"/src/asm/*.cpp "$source_dir"/src/asm/*.h |
        awk '{
            word = $NF; regs = 0
            for (i = 1; i <= 4; i++) d[i] = substr(word, i, 1)
            for (i = 2; i < NF; i++) {
                slot = $i; gsub(/,/, "", slot)
                if (slot == "reg") { if (regs++ == 0) d[2] = "x"; else d[3] = "y" }
                else if (slot == "addr") { d[2] = "n"; d[3] = "n"; d[4] = "n" }
                else if (slot == "byte") { d[3] = "k"; d[4] = "k" }
                else if (slot == "nibble") d[4] = "n"
                else if (slot == "plane") d[2] = "n"
            }
            print $1, d[1] d[2] d[3] d[4]
        }' | sort -u
}

# The entries of one section of a page's source: each .TP tag's words joined as the reader sees
# them, a tab, and the first word of the line after the tag.
entries_of_page() {
    awk -v section="$2" '
        /^\.SH / { inside = ($0 == ".SH " section); next }
        !inside { next }
        /^\.TP/ { tag = 1; next }
        tag == 1 { text = $0; sub(/^\.[A-Z]+ /, "", text); gsub(/" "/, "", text); gsub(/"/, "", text)
                   gsub(/ +/, " ", text); tag = 2; next }
        tag == 2 { split($0, w, " "); print text "\t" w[1]; tag = 0 }
    ' "$1"
}

check_asm_manual() {
    root=$scratch/root
    make_in install-files "$root"
    page=$root/usr/local/share/man/man1/vantrel-asm.1
    assembler=$root/usr/local/bin/vantrel-asm

    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man -l failed"
    [ -z "$warnings" ] || fail "man reports: $warnings"
    warnings=$(groff -man -ww -z "$page" 2>&1) || fail "groff failed"
    [ -z "$warnings" ] || fail "groff reports: $warnings"
    MANWIDTH=80 man -l "$page" >"$scratch/page.txt" 2>/dev/null
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS SYNTAX INSTRUCTIONS DIRECTIVES "EXIT STATUS" EXAMPLES; do
        grep -q "^$section\$" "$scratch/page.txt" || fail "the page has no $section section"
    done
    text=$(tr -s ' \n' '  ' <"$scratch/page.txt")
    for usage in "vantrel-asm [-o FILE] [--symbols=FILE] source.asm" "vantrel-asm [--symbols=FILE] source.asm program.ch8"; do
        case $text in *"$usage"*) ;; *) fail "the page does not give '$usage'" ;; esac
    done
    "$assembler" --help >"$scratch/help" || fail "vantrel-asm --help failed"
    options=$(sed -n 's/^  \(-[-a-z]*\).*/\1/p' "$scratch/help")
    [ -n "$options" ] || fail "vantrel-asm --help lists no options"
    for option in $options; do
        case $text in *"$option"*) ;; *) fail "the page does not describe $option" ;; esac
    done

    # Every form of the assembler's tables has its entry, "CLS" then "00E0: ...", and no other:
    # XO-CHIP's in a section of their own.
    forms_of_assembler >"$scratch/forms"
    [ "$(wc -l <"$scratch/forms")" -ge 47 ] || fail "found only $(wc -l <"$scratch/forms") forms in src/asm"
    entries_of_page "$page" INSTRUCTIONS >"$scratch/entries"
    entries_of_page "$page" 'XO\-CHIP INSTRUCTIONS' >"$scratch/xo-entries"
    [ "$(wc -l <"$scratch/xo-entries")" -ge 7 ] || fail "the page has no XO-CHIP INSTRUCTIONS with their entries"
    cat "$scratch/entries" "$scratch/xo-entries" |
        awk -F '\t' '{ split($1, w, " "); print w[1], substr($2, 1, 4) }' | sort -u >"$scratch/documented"
    diff -u "$scratch/forms" "$scratch/documented" || fail "the instructions of the page are not the assembler's"

    # Each entry's operands, filled in, assemble to the word it names.
    sed 's/\t.*//; s/\<Vx\>/V1/g; s/\<Vy\>/V2/g; s/\<addr\>/0x345/g; s/\<kk\>/0x67/g; s/\<n\>/8/g' \
        "$scratch/entries" >"$scratch/entries.asm"
    cut -f2 "$scratch/entries" | sed 's/:$//; s/nnn/345/; s/kk/67/; s/x/1/; s/y/2/; s/n/8/' |
        tr 'A-F' 'a-f' | tr -d '\n' >"$scratch/expected.hex"
    "$assembler" "$scratch/entries.asm" "$scratch/entries.ch8" >"$scratch/asm.log" 2>&1 ||
        fail "the page's instructions do not assemble: $(cat "$scratch/asm.log")"
    [ "$(od -An -tx1 "$scratch/entries.ch8" | tr -d ' \n')" = "$(cat "$scratch/expected.hex")" ] ||
        fail "the page's instructions do not assemble to the words it gives: $(paste -d' ' "$scratch/entries.asm" -)"

    # And XO-CHIP's, after PROFILE xo-chip, with a plane mask of 2 and the four-byte load's
    # word after its F000.
    { echo "PROFILE xo-chip"
      sed 's/\t.*//; s/\<Vx\>/V1/g; s/\<Vy\>/V2/g; s/\<addr\>/0x1345/g; s/\<n\>/2/g' "$scratch/xo-entries"
    } >"$scratch/xo.asm"
    cut -f2 "$scratch/xo-entries" | sed 's/:$//; s/^F000$/F0001345/; s/x/1/; s/y/2/; s/n/2/' |
        tr 'A-F' 'a-f' | tr -d '\n' >"$scratch/xo-expected.hex"
    "$assembler" "$scratch/xo.asm" "$scratch/xo.ch8" >"$scratch/asm.log" 2>&1 ||
        fail "the page's XO-CHIP instructions do not assemble: $(cat "$scratch/asm.log")"
    [ "$(od -An -tx1 "$scratch/xo.ch8" | tr -d ' \n')" = "$(cat "$scratch/xo-expected.hex")" ] ||
        fail "the page's XO-CHIP instructions do not assemble to the words it gives: $(cat "$scratch/xo.asm")"

    # Every directive the assembler knows has its entry.
    for directive in $(grep -ho '== "[A-Z]*"' "$source_dir"/src/asm/*.cpp | tr -d '=" ' | sort -u); do
        entries_of_page "$page" DIRECTIVES | cut -f1 | grep -qw "$directive" ||
            fail "the page does not describe the directive $directive"
    done
}

# The AppStream metadata passes the validator and names what was installed.
check_metainfo() {
    root=$scratch/root
    make_in install-files "$root"
    share=$root/usr/local/share
    file=$share/metainfo/$app_id.metainfo.xml
    [ -f "$file" ] || { echo "FAIL: no $file"; exit 1; }

    report=$(appstreamcli validate --no-net --no-color "$file" 2>&1) ||
        fail "appstreamcli validate rejects the metadata: $report"

    xpath() { xmllint --xpath "$1" "$file" 2>/dev/null; }
    [ "$(xpath 'string(/component/id)')" = "$app_id" ] || fail "the id is not $app_id, the file's name"
    [ "$(xpath 'string(/component/@type)')" = desktop-application ] || fail "not a desktop application"
    [ -n "$(xpath 'string(/component/metadata_license)')" ] || fail "no licence for the metadata"
    [ "$(xpath 'string(/component/project_license)')" = MIT ] || fail "the project's licence is not given as MIT"
    [ -n "$(xpath 'string(/component/summary)')" ] || fail "no summary"
    launchable=$(xpath 'string(/component/launchable[@type="desktop-id"])')
    [ -f "$share/applications/$launchable" ] || fail "the launchable '$launchable' is not the installed desktop entry"
    mime_type=$(xmllint --xpath 'string(//*[local-name()="mime-type"]/@type)' "$share/mime/packages/vantrel.xml")
    [ "$(xpath 'string(/component/provides/mediatype)')" = "$mime_type" ] ||
        fail "the metadata does not provide $mime_type"

    # It provides exactly the installed programs.
    xpath '/component/provides/binary/text()' | tr -s ' \n' '\n' | sed '/^$/d' | sort >"$scratch/provided"
    ls "$root/usr/local/bin" | sort >"$scratch/installed"
    diff -u "$scratch/installed" "$scratch/provided" || fail "the metadata does not provide exactly the installed binaries"

    # Each screenshot has its caption.
    shots=$(xpath 'count(/component/screenshots/screenshot)')
    captions=$(xpath 'count(/component/screenshots/screenshot[normalize-space(caption) != ""])')
    [ "$shots" -ge 2 ] || fail "expected the two screenshots of the demo, found $shots"
    [ "$captions" = "$shots" ] || fail "$((shots - captions)) screenshot(s) without a caption"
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

# The page of vantrel-run: clean for man and groff, the usual sections, every option that the
# program's own --help lists, and its exit statuses.
check_run_manual() {
    root=$scratch/root
    make_in install-files "$root"
    page=$root/usr/local/share/man/man1/vantrel-run.1

    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man -l failed"
    [ -z "$warnings" ] || fail "man reports: $warnings"
    warnings=$(groff -man -ww -z "$page" 2>&1) || fail "groff failed"
    [ -z "$warnings" ] || fail "groff reports: $warnings"
    MANWIDTH=80 man -l "$page" >"$scratch/page.txt" 2>/dev/null
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES; do
        grep -q "^$section\$" "$scratch/page.txt" || fail "the page has no $section section"
    done
    text=$(tr -s ' \n' '  ' <"$scratch/page.txt")
    "$root/usr/local/bin/vantrel-run" --help >"$scratch/help" || fail "vantrel-run --help failed"
    options=$(sed -n 's/^  \(--[-a-z]*\).*/\1/p' "$scratch/help")
    [ "$(echo "$options" | wc -l)" -ge 17 ] || fail "vantrel-run --help lists too few options: $options"
    for option in $options; do
        case $text in *"$option"*) ;; *) fail "the page does not describe $option" ;; esac
    done
    for status in 0 1 3; do
        grep -Eq "^ +$status +[A-Z]" "$scratch/page.txt" || fail "the page does not explain exit status $status"
    done
    check_profiles_on_page "$scratch/help"
}

# Every installed manual page states the copyright and the licence of the file LICENSE.
check_licence() {
    root=$scratch/root
    make_in install-files "$root"
    licence=$source_dir/LICENSE
    [ "$(head -n 1 "$licence")" = "MIT License" ] || fail "LICENSE is not the MIT licence"
    notice=$(grep '^Copyright ' "$licence") || { echo "FAIL: LICENSE has no copyright line"; exit 1; }
    [ "$notice" = "Copyright 2026 the vantrel authors" ] || fail "LICENSE says '$notice'"
    pages=$(cd "$root/usr/local/share/man" && find . -type f | sort)
    [ "$(echo "$pages" | wc -l)" = 4 ] || fail "expected four installed pages: $pages"
    for page in $pages; do
        MANWIDTH=80 man -l "$root/usr/local/share/man/$page" 2>/dev/null |
            sed -n '/^COPYRIGHT$/,/^[A-Z]/p' | tr -s ' \n' '  ' >"$scratch/copyright"
        case $(cat "$scratch/copyright") in
        *"$notice."*"MIT licence"*) ;;
        *) fail "$page: its COPYRIGHT section does not give '$notice' and the MIT licence" ;;
        esac
    done
}

case $check in
files) check_files ;;
manual) check_manual ;;
asm-manual) check_asm_manual ;;
dis-manual) check_dis_manual ;;
run-manual) check_run_manual ;;
metainfo) check_metainfo ;;
licence) check_licence ;;
desktop) check_desktop ;;
cmake) check_cmake ;;
*) echo "unknown check: $check"; exit 2 ;;
esac

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "install $check: all checks passed"
