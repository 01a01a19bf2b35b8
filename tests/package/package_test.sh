#!/bin/sh
# Checks the Debian packages that tools/build-deb.sh left in a directory.
#   package_test.sh <check> <source dir> <package dir>
# Checks: lintian, files, depends, tools-alone.
# Nothing is written outside a temporary directory.
set -eu

check=$1
source_dir=$2
deb_dir=$3

unset MAKEFLAGS MFLAGS MAKELEVEL
export LC_ALL=C

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

version=$(sed -n 's/^set(VANTREL_VERSION "\(.*\)")$/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || { echo "FAIL: no VANTREL_VERSION in CMakeLists.txt"; exit 1; }
arch=$(dpkg --print-architecture)

# deb_of <package>: the package's .deb of this version.
deb_of() {
    file=$deb_dir/$1_${version}_$arch.deb
    [ -f "$file" ] || { echo "FAIL: no $file (built: $(ls "$deb_dir"))"; exit 1; }
    echo "$file"
}

# unpack <package>: its files under $scratch/<package>.
unpack() {
    dpkg-deb -x "$(deb_of "$1")" "$scratch/$1"
}

# Every file and link below a directory, as paths relative to it, sorted.
list_files() {
    (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)
}

# The binaries of an unpacked package.
binaries_of() {
    find "$scratch/$1/usr/bin" -type f | sort
}

# The shared libraries that a binary names (DT_NEEDED), one a line.
needed_of() {
    readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'
}

# The package names in a Depends field, one a line (versions and alternatives' bars dropped).
names_of() {
    echo "$1" | tr ',|' '\n\n' | sed 's/(.*//; s/:.*//; s/ //g; /^$/d' | sort -u
}

field_of() {
    dpkg-deb -f "$(deb_of "$1")" "$2"
}

# lintian on everything that was built (the .changes names the source and binary packages):
# no error and no warning. Any override is in debian/, with the reason beside it.
check_lintian() {
    changes=$deb_dir/vantrel_${version}_$arch.changes
    [ -f "$changes" ] || { echo "FAIL: no $changes"; exit 1; }
    for file in "vantrel_$version.dsc" "vantrel_${version}_$arch.deb" "vantrel-tools_${version}_$arch.deb"; do
        grep -q " $file\$" "$changes" || fail "the .changes does not list $file"
    done
    status=0
    lintian --fail-on error,warning --tag-display-limit 0 "$changes" >"$scratch/lintian" 2>&1 || status=$?
    grep -v '^running with root privileges' "$scratch/lintian" || true
    [ "$status" = 0 ] || fail "lintian reports errors or warnings (status $status)"
}

# The two packages hold between them what `make install PREFIX=/usr` installs, the same bytes
# (the manual pages compressed), and beside it only Debian's own files (documents, lintian
# overrides): vantrel-tools the three companions and their pages, vantrel the rest. Their
# copyright is debian/copyright, whose licence texts are those of LICENSE and of the database.
check_files() {
    unpack vantrel
    unpack vantrel-tools
    obj=$(find "$deb_dir/source" -mindepth 2 -maxdepth 2 -type d -name 'obj-*' | head -n 1)
    [ -n "$obj" ] || { echo "FAIL: no build directory of the package build under $deb_dir/source"; exit 1; }
    make --no-print-directory -C "$source_dir" install-files DESTDIR="$scratch/make" PREFIX=/usr \
        BUILD_DIR="$obj" >"$scratch/make.log" 2>&1 || { cat "$scratch/make.log"; echo "FAIL: make install-files"; exit 1; }
    # The database's notice, which make install puts among vantrel's documents, each package
    # carries among its own: that is checked below, with the copyright.
    list_files "$scratch/make" | grep -Ev '^usr/share/doc/' >"$scratch/installed"
    [ "$(grep -c '^usr/bin/' "$scratch/installed")" = 4 ] || fail "make install put other than four programs in usr/bin"
    grep -E '^usr/(bin/vantrel-(asm|dis|run)|share/man/man1/vantrel-(asm|dis|run)\.1)$' "$scratch/installed" \
        >"$scratch/expected-vantrel-tools" || true
    grep -vxF -f "$scratch/expected-vantrel-tools" "$scratch/installed" >"$scratch/expected-vantrel"

    for package in vantrel vantrel-tools; do
        root=$scratch/$package
        list_files "$root" | grep -Ev "^usr/share/(doc|lintian/overrides)/" | sed 's|^\(usr/share/man/.*\)\.gz$|\1|' >"$scratch/packaged"
        diff -u "$scratch/expected-$package" "$scratch/packaged" ||
            fail "$package does not hold the files that make install installs for it"
        for f in $(cat "$scratch/packaged"); do
            case $f in
            usr/bin/*)
                [ -f "$root/$f" ] || continue
                [ "$(stat -c %a "$root/$f")" = 755 ] || fail "$package: $f is not mode 755"
                # The packaged binary is the built one, stripped: the same build id.
                id_packaged=$(readelf -n "$root/$f" | sed -n 's/.*Build ID: //p')
                id_built=$(readelf -n "$scratch/make/$f" | sed -n 's/.*Build ID: //p')
                [ -n "$id_packaged" ] && [ "$id_packaged" = "$id_built" ] ||
                    fail "$package: $f is not the binary of the package build"
                ;;
            usr/share/man/*)
                gzip -dc "$root/$f.gz" | cmp -s - "$scratch/make/$f" || fail "$package: $f.gz is not the installed page"
                [ "$(stat -c %a "$root/$f.gz")" = 644 ] || fail "$package: $f.gz is not mode 644"
                ;;
            *)
                cmp -s "$root/$f" "$scratch/make/$f" || fail "$package: $f is not the installed file"
                [ "$(stat -c %a "$root/$f")" = 644 ] || fail "$package: $f is not mode 644"
                ;;
            esac
        done
        dpkg-deb -c "$(deb_of "$package")" | awk '$2 != "root/root" { print }' >"$scratch/owners"
        [ ! -s "$scratch/owners" ] || fail "$package has files not owned by root: $(cat "$scratch/owners")"

        # The copyright and the database's notice, as they are in the source.
        doc=$root/usr/share/doc/$package
        cmp -s "$doc/copyright" "$source_dir/debian/copyright" || fail "$package: copyright is not debian/copyright"
        cmp -s "$doc/chip-8-database/LICENSE.md" "$source_dir/third_party/chip-8-database/LICENSE.md" ||
            fail "$package: the CHIP-8 database's notice is missing or differs"
        [ -f "$doc/changelog.gz" ] || fail "$package has no changelog"
    done

    # The copyright's licence texts are those of LICENSE and of the database's notice.
    holder=$(sed -n 's/^Copyright //p' "$source_dir/LICENSE")
    [ -n "$holder" ] && grep -qxF "Copyright: $holder" "$source_dir/debian/copyright" ||
        fail "debian/copyright does not give LICENSE's holder, '$holder'"
    words() { tr -d '.' | tr -s ' \n' '\n\n' | sed '/^$/d; s/“/"/g; s/”/"/g' | tr -d '\n'; }
    # The stand-alone Expat paragraph: the one "License: Expat" followed by the text.
    awk '/^License: Expat$/ { body = 1; next } body && /^ / { print; next } { body = 0 }' \
        "$source_dir/debian/copyright" | words >"$scratch/copyright-expat"
    [ -s "$scratch/copyright-expat" ] || fail "debian/copyright has no Expat licence text"
    sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE" | words >"$scratch/licence"
    cmp -s "$scratch/licence" "$scratch/copyright-expat" || fail "the Expat text of debian/copyright is not LICENSE's"
    sed -n '/^Permission is hereby granted/,$p' "$source_dir/third_party/chip-8-database/LICENSE.md" |
        words >"$scratch/database"
    cmp -s "$scratch/database" "$scratch/copyright-expat" || fail "the database is not under the same Expat text"
    grep -q "^Copyright: $(sed -n 's/^Copyright //p' "$source_dir/third_party/chip-8-database/LICENSE.md")\$" \
        "$source_dir/debian/copyright" || fail "debian/copyright does not give the database's copyright holder"
}

# Each package's version is the one version string, and its Depends are what its binaries link:
# every library that a binary needs is brought by a package of Depends (the library's own package,
# or a name that the library's package, or one on top of it, provides), and every package of
# Depends brings one.
check_depends() {
    # Installed packages: name, what it provides, what it depends on (names only).
    dpkg-query -W -f '${db:Status-Abbrev}|${Package}|${Provides}|${Depends}\n' |
        awk -F '|' '$1 ~ /^ii/ { print $2 "|" $3 "|" $4 }' >"$scratch/installed-packages"
    for package in vantrel vantrel-tools; do
        [ "$(field_of "$package" Version)" = "$version" ] || fail "$package is at version $(field_of "$package" Version)"
        unpack "$package"
        depends=$(names_of "$(field_of "$package" Depends)")
        [ -n "$depends" ] || { fail "$package has no Depends"; continue; }
        : >"$scratch/used"
        for lib in $(for b in $(binaries_of "$package"); do needed_of "$b"; done | sort -u); do
            path=$(ldconfig -p | awk -v lib="$lib" '$1 == lib { print $NF; exit }')
            [ -n "$path" ] || { fail "$package needs $lib, which is not installed here"; continue; }
            owner=$( (dpkg -S "$(readlink -f "$path")" 2>/dev/null || dpkg -S "$path" 2>/dev/null) | sed 's/:.*//; q')
            [ -n "$owner" ] || { fail "$package: no package owns $lib ($path)"; continue; }
            # The owner itself, and the names provided by the owner or by a package on top of it
            # (libsdl1.2-compat-shim provides libsdl1.2debian and depends on libsdl1.2-compat).
            bringers=$(awk -F '|' -v owner="$owner" '
                { on_top = ($1 == owner); n = split($3, d, /[,|]/)
                  for (i = 1; i <= n; i++) { sub(/\(.*/, "", d[i]); sub(/:.*/, "", d[i]); gsub(/ /, "", d[i])
                                             if (d[i] == owner) on_top = 1 }
                  if (!on_top) next
                  m = split($2, p, /,/)
                  for (i = 1; i <= m; i++) { sub(/\(.*/, "", p[i]); gsub(/ /, "", p[i]); if (p[i] != "") print p[i] } }
                END { print owner }' "$scratch/installed-packages" | sort -u)
            brought=$(printf '%s\n' "$bringers" | grep -xF "$depends" || true)
            [ -n "$brought" ] || fail "$package needs $lib ($owner) but its Depends bring no package for it: $depends"
            printf '%s\n' "$brought" >>"$scratch/used"
        done
        for name in $depends; do
            grep -qx "$name" "$scratch/used" || fail "$package depends on $name, which brings none of its libraries"
        done
    done
}

# vantrel-tools is for machines without a display: none of its programs needs SDL or X, so its
# Depends pull in neither.
check_tools_alone() {
    unpack vantrel-tools
    display_libs='^lib(SDL|X11|xcb|X[a-z]|GL|EGL|wayland)'
    for binary in $(binaries_of vantrel-tools); do
        offenders=$(needed_of "$binary" | grep -E "$display_libs" || true)
        [ -z "$offenders" ] || fail "$(basename "$binary") needs $(echo "$offenders" | tr '\n' ' ')"
    done
    depends=$(names_of "$(field_of vantrel-tools Depends)")
    for name in $(echo "$depends" | grep -E '^lib(sdl|x11|xcb|xext|gl|egl|wayland)' || true); do
        fail "vantrel-tools depends on $name"
    done
}

case $check in
lintian) check_lintian ;;
files) check_files ;;
depends) check_depends ;;
tools-alone) check_tools_alone ;;
*) echo "unknown check: $check"; exit 2 ;;
esac

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "package $check: all checks passed"
