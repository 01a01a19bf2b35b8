#!/bin/sh
# run-tests.sh <make> <target>...: runs each test target (a leg) to its end, even after a
# failing one, and ends with one line that sums them all: "N passed, M failed".
# A leg counts the tests that ctest reports; a leg without a ctest summary (the fuzz run,
# or a build that failed) counts as one test, passed when its target succeeded. A test that
# ctest skipped is not counted as passed: the legs' lines and a line of their own count them.
set -u
make=$1
shift

log=$(mktemp "${TMPDIR:-/tmp}/vantrel-tests.XXXXXX")
trap 'rm -f "$log" "$log.status"' EXIT

passed=0
failed=0
skipped=0
summary=""
for leg in "$@"; do
    { "$make" --no-print-directory "$leg"; echo $? >"$log.status"; } 2>&1 | tee "$log"
    status=$(cat "$log.status")
    # ctest: "100% tests passed, 0 tests failed out of 737"
    counts=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\)$/\1 \2/p' "$log")
    leg_passed=0
    leg_failed=0
    # ctest: "	802 - package.tools-alone (Skipped)" under "The following tests did not run:"
    leg_skipped=$(grep -c '^[[:space:]]*[0-9]* - .* (Skipped)$' "$log" || true)
    if [ -n "$counts" ]; then
        while read -r f total; do
            leg_passed=$((leg_passed + total - f))
            leg_failed=$((leg_failed + f))
        done <<EOT
$counts
EOT
        leg_passed=$((leg_passed - leg_skipped))
        # A target that failed with every counted test passed failed elsewhere (a build).
        [ "$status" = 0 ] || [ "$leg_failed" -gt 0 ] || leg_failed=1
    elif [ "$status" = 0 ]; then
        leg_passed=1
    else
        leg_failed=1
    fi
    [ -n "$counts" ] || leg_skipped=0
    passed=$((passed + leg_passed))
    failed=$((failed + leg_failed))
    skipped=$((skipped + leg_skipped))
    if [ "$leg_skipped" -gt 0 ]; then
        summary="$summary$leg: $leg_passed passed, $leg_failed failed, $leg_skipped skipped
"
    else
        summary="$summary$leg: $leg_passed passed, $leg_failed failed
"
    fi
done

echo
printf '%s' "$summary"
[ "$skipped" = 0 ] || echo "$skipped skipped (see the legs above for why)"
echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
