#!/bin/sh
# Checks the package set-up and the test summary with stand-ins for apt-get, dpkg-query and make.
#   setup_test.sh <check> <source dir>
# Checks: deps, targets, summary, debian. Nothing is written outside a temporary directory.
set -eu

check=$1
source_dir=$2
unset MAKEFLAGS MFLAGS MAKELEVEL
export LC_ALL=C

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-setup.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The packages of one list, one a line.
packages_of() {
    sed 's/#.*//' "$source_dir/tools/packages-$1.txt" | tr -s ' \t' '\n\n' | sed '/^$/d'
}

# A directory of stand-ins: dpkg-query reports the packages in $scratch/installed as installed,
# apt-get and sudo record their arguments in $scratch/calls. The real tools the scripts need
# are linked in, so nothing else of the system is on the PATH.
stand_ins() {
    bin=$scratch/bin
    mkdir -p "$bin"
    for tool in sh sed tr grep id dirname cat; do ln -sf "$(command -v "$tool")" "$bin/$tool"; done
    cat >"$bin/dpkg-query" <<EOT
#!/bin/sh
for pkg; do :; done
grep -qx "\$pkg" "$scratch/installed" && printf 'install ok installed'
exit 0
EOT
    cat >"$bin/apt-get" <<EOT
#!/bin/sh
echo "apt-get \$*" >>"$scratch/calls"
EOT
    chmod +x "$bin/dpkg-query" "$bin/apt-get"
    : >"$scratch/installed"
    : >"$scratch/calls"
}

deps() {
    PATH=$scratch/bin sh "$source_dir/tools/deps.sh" "$@" >"$scratch/out" 2>&1
}

check_deps() {
    stand_ins
    packages_of build >"$scratch/build"
    packages_of test >"$scratch/test"
    [ "$(wc -l <"$scratch/build")" -ge 5 ] || fail "the build list is nearly empty"
    grep -qx llvm "$scratch/test" || fail "the test list lacks llvm (llvm-symbolizer for sanitizer reports)"
    grep -qx appstream "$scratch/test" || fail "the test list lacks appstream (appstreamcli)"
    packages_of deb >"$scratch/deb"
    common=$(sort "$scratch/build" "$scratch/test" "$scratch/deb" | uniq -d)
    [ -z "$common" ] || fail "packages in two lists: $common"

    # A check names what is missing of its list, installs nothing and succeeds.
    head -n 2 "$scratch/build" >"$scratch/installed"
    status=0
    deps check build || status=$?
    [ "$status" = 0 ] || fail "deps.sh check exited with $status"
    [ ! -s "$scratch/calls" ] || fail "deps.sh check called: $(cat "$scratch/calls")"
    for pkg in $(tail -n +3 "$scratch/build"); do
        grep -q -- " $pkg\\( \\|\$\\)" "$scratch/out" || fail "deps.sh check does not name $pkg: $(cat "$scratch/out")"
    done
    for pkg in $(head -n 2 "$scratch/build"); do
        ! grep -q -- " $pkg " "$scratch/out" || fail "deps.sh check names the installed $pkg"
    done

    # With nothing missing it is silent.
    cat "$scratch/build" >"$scratch/installed"
    deps check build || fail "deps.sh check failed with nothing missing"
    [ ! -s "$scratch/out" ] || fail "deps.sh check with nothing missing printed: $(cat "$scratch/out")"

    # An install asks apt-get for exactly the missing packages of its lists.
    cat "$scratch/build" >"$scratch/installed"
    deps install build test || fail "deps.sh install failed: $(cat "$scratch/out")"
    grep '^apt-get install' "$scratch/calls" | tr ' ' '\n' | grep -v '^-' | tail -n +3 | sort >"$scratch/asked"
    sort "$scratch/test" >"$scratch/wanted"
    diff -u "$scratch/wanted" "$scratch/asked" || fail "apt-get install was not asked for exactly the missing packages"

    # Without apt-get: the packages are named and the status is 1.
    rm "$scratch/bin/apt-get"
    : >"$scratch/installed"
    status=0
    deps install build || status=$?
    [ "$status" = 1 ] || fail "deps.sh install without apt-get exited with $status, not 1"
    for pkg in $(cat "$scratch/build"); do
        grep -q -- " $pkg\\( \\|\$\\)" "$scratch/out" || fail "without apt-get, $pkg is not named: $(cat "$scratch/out")"
    done
}

# Which Makefile targets may install packages: make -n prints every command a target would run.
check_targets() {
    for target in all build install; do
        make --no-print-directory -n -C "$source_dir" "$target" >"$scratch/plan" 2>&1 ||
            fail "make -n $target failed: $(cat "$scratch/plan")"
        ! grep -q 'deps.sh install\|apt-get' "$scratch/plan" || fail "make $target would install packages"
        grep -q 'deps.sh check build' "$scratch/plan" || fail "make $target does not say what is missing"
    done
    for target in deps run test bench fuzz deb; do
        make --no-print-directory -n -C "$source_dir" "$target" >"$scratch/plan" 2>&1 ||
            fail "make -n $target failed: $(cat "$scratch/plan")"
        grep -q 'deps.sh install' "$scratch/plan" || fail "make $target does not install what is missing"
    done
    # make run builds what it runs and no test.
    make --no-print-directory -n -C "$source_dir" run >"$scratch/plan" 2>&1
    grep -q -- '--target vantrel program_demo' "$scratch/plan" || fail "make run builds more than vantrel and the demo"
    ! grep -q 'VANTREL_TESTS=ON' "$scratch/plan" || fail "make run turns the tests on"
}

# tools/run-tests.sh with a stand-in make whose legs print ctest summaries.
check_summary() {
    cat >"$scratch/legs.mk" <<'EOT'
good:
	@echo "100% tests passed, 0 tests failed out of 5"
two-runs:
	@echo "90% tests passed, 1 test failed out of 10"; echo "100% tests passed, 0 tests failed out of 3"; exit 1
with-skip:
	@echo "100% tests passed, 0 tests failed out of 4"; echo "The following tests did not run:"; printf '\t 7 - a.b (Skipped)\n\t 9 - a.c (Skipped)\n'
broken:
	@echo "error: the build stopped"; exit 2
plain:
	@echo "fuzzing done"
plain-bad:
	@exit 1
EOT
    printf '#!/bin/sh\nexec make -f "%s" "$@"\n' "$scratch/legs.mk" >"$scratch/make"
    chmod +x "$scratch/make"
    # legs | last line | status
    while IFS='|' read -r legs want want_status; do
        status=0
        # shellcheck disable=SC2086  # the legs are words
        sh "$source_dir/tools/run-tests.sh" "$scratch/make" $legs >"$scratch/out" 2>&1 || status=$?
        got=$(tail -n 1 "$scratch/out")
        [ "$got" = "$want" ] || fail "legs '$legs' end with '$got', not '$want'"
        [ "$status" = "$want_status" ] || fail "legs '$legs' exit with $status, not $want_status"
    done <<'EOT'
good|5 passed, 0 failed|0
good plain|6 passed, 0 failed|0
good two-runs plain|18 passed, 1 failed|1
broken good|5 passed, 1 failed|1
good plain-bad|5 passed, 1 failed|1
good with-skip|7 passed, 0 failed|0
EOT
    sh "$source_dir/tools/run-tests.sh" "$scratch/make" good with-skip >"$scratch/out" 2>&1 || true
    grep -qx 'with-skip: 2 passed, 0 failed, 2 skipped' "$scratch/out" || fail "the skipped tests are not counted apart: $(tail -n 4 "$scratch/out")"
    grep -qx '2 skipped (see the legs above for why)' "$scratch/out" || fail "no line counts the skipped tests"
    # Every leg runs, even after one that failed.
    sh "$source_dir/tools/run-tests.sh" "$scratch/make" broken plain >"$scratch/out" 2>&1 || true
    grep -q 'fuzzing done' "$scratch/out" || fail "a failing leg stopped the ones after it"
}

# The packages that build-essential brings, which Debian packages never list in Build-Depends.
build_essential="make g++ gcc libc6-dev dpkg-dev"

# debian/control agrees with the set-up: it builds with the build list, the package build's own
# tools are in the deb list, the packages' Depends are only what their binaries link
# (${shlibs:Depends}), and the package version is the programs' one version string.
check_debian() {
    control=$source_dir/debian/control
    # The names of one field of the source stanza or of every binary stanza, one a line.
    field() {
        awk -v name="$1" '
            /^#/ { next }
            /^[^ \t]/ { inside = (index($0, name ":") == 1); if (inside) print substr($0, length(name) + 2); next }
            inside && /^[ \t]/ { print; next }
        ' "$control" | tr ',' '\n' | sed 's/(.*//; s/\[.*//; s/^[ \t]*//; s/[ \t]*$//; /^$/d'
    }
    field Build-Depends | grep -v '^debhelper-compat$' | sort >"$scratch/build-depends"
    packages_of build | grep -vxF "$(echo "$build_essential" | tr ' ' '\n')" | sort >"$scratch/build"
    diff -u "$scratch/build" "$scratch/build-depends" ||
        fail "Build-Depends of debian/control and tools/packages-build.txt (less build-essential's) differ"
    field Build-Depends | grep -qx debhelper-compat || fail "Build-Depends does not give the debhelper compatibility level"
    for pkg in build-essential debhelper dpkg-dev lintian; do
        packages_of deb | grep -qx "$pkg" || fail "tools/packages-deb.txt lacks $pkg"
    done

    [ "$(grep -c '^Package:' "$control")" = 2 ] || fail "debian/control does not build exactly two packages"
    depends=$(field Depends | sort | tr '\n' ' ')
    [ "$depends" = '${misc:Depends} ${misc:Depends} ${shlibs:Depends} ${shlibs:Depends} ' ] ||
        fail "each package's Depends should be \${shlibs:Depends}, \${misc:Depends} and no more: $depends"

    version=$(sed -n 's/^set(VANTREL_VERSION "\(.*\)")$/\1/p' "$source_dir/CMakeLists.txt")
    [ -n "$version" ] || fail "no VANTREL_VERSION in CMakeLists.txt"
    changelog=$(sed -n '1s/^vantrel (\([^)]*\)) .*/\1/p' "$source_dir/debian/changelog")
    [ "$changelog" = "$version" ] || fail "debian/changelog is at '$changelog', the programs at '$version'"
    [ "$(cat "$source_dir/debian/source/format")" = "3.0 (native)" ] || fail "the source format is not native"
}

case $check in
deps) check_deps ;;
debian) check_debian ;;
targets) check_targets ;;
summary) check_summary ;;
*) echo "unknown check: $check"; exit 2 ;;
esac

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "setup $check: all checks passed"
