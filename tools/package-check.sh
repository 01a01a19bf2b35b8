#!/bin/sh
# package-check.sh ROOT [PACKAGE DIR]: installs vantrel's Debian packages on a minimal Debian 12
# and takes them off again, as a user of a fresh machine would, with apt-get alone.
#
# It makes a minimal system once (debootstrap, which needs the Debian mirror: ROOT.base is kept
# for the next run) and copies it to ROOT for each run. There it installs ./vantrel-tools_*.deb
# alone and runs the bundled demo (assembled there by vantrel-asm) with
# `vantrel-run --seconds=1 --screen`, then installs ./vantrel_*.deb and runs `vantrel --help`,
# then removes and purges both with what they pulled in, and checks that the system has the same
# packages and files as before. PACKAGE DIR (default build/deb, `make deb`) holds the packages.
# PACKAGE_CHECK_WITH="pkg ..." installs those packages first, as part of the machine (for example
# libsdl1.2-compat-shim, so that SDL 1.2 is sdl12-compat rather than the classic library).
# Run as root; prints what it does and ends with "package check: passed" or "... failed".
set -eu
root=${1:?usage: package-check.sh ROOT [PACKAGE DIR]}
top=$(cd "$(dirname "$0")/.." && pwd)
debs=$(cd "${2:-$top/build/deb}" && pwd)
base=$root.base
sh "$top/tools/deps.sh" install package-check

tools_deb=$(ls "$debs"/vantrel-tools_*.deb)
player_deb=$(ls "$debs"/vantrel_*.deb)

if [ ! -x "$base/usr/bin/apt-get" ]; then
    mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
    echo "debootstrap: a minimal Debian 12 in $base"
    debootstrap --variant=minbase bookworm "$base" ${mirror:+"$mirror"} >"$base.log" 2>&1 ||
        { tail -n 20 "$base.log"; echo "package check: failed (debootstrap)"; exit 1; }
    cp /etc/apt/sources.list.d/debian.sources "$base/etc/apt/sources.list.d/" 2>/dev/null || true
fi

mounts="proc dev dev/pts"
unmount() {
    for m in dev/pts dev proc; do
        if mountpoint -q "$root/$m"; then umount -l "$root/$m"; fi
    done
}
for m in $mounts; do
    if mountpoint -q "$root/$m"; then echo "package check: $root/$m is still mounted"; exit 1; fi
done
rm -rf "$root"
cp -a "$base" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
trap unmount EXIT
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"

in_root() {
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# What is on the system: its packages, and its files and directories but for the ones that
# apt-get and dpkg keep for themselves (lists, caches, logs, their own database) and the backups
# of the user and group files that adding a system user (dbus's, on the way to SDL) leaves.
snapshot() {
    in_root dpkg-query -W -f '${db:Status-Abbrev} ${Package} ${Version}\n' >"$root.$1.packages"
    in_root find / -xdev \( -path /proc -o -path /dev -o -path /tmp -o -path /run -o -path /var/cache \
        -o -path /var/log -o -path /var/lib/apt -o -path /var/lib/dpkg \) -prune -o -print |
        grep -vx '/etc/\(passwd\|group\|shadow\|gshadow\)-' | sort >"$root.$1.files"
}

echo "apt-get update"
in_root apt-get update -q >"$root.apt.log" 2>&1 || { tail "$root.apt.log"; echo "package check: failed"; exit 1; }
if [ -n "${PACKAGE_CHECK_WITH:-}" ]; then
    echo "apt-get install -y $PACKAGE_CHECK_WITH (the machine's own)"
    # shellcheck disable=SC2086  # one word per package
    in_root apt-get install -y -q $PACKAGE_CHECK_WITH >"$root.apt.log" 2>&1 ||
        { tail "$root.apt.log"; echo "package check: failed"; exit 1; }
fi
snapshot before

mkdir -p "$root/tmp/check"
cp "$tools_deb" "$player_deb" "$top/programs/demo.asm" "$root/tmp/check/"

# apt-get install of a file, with the list of what it installed.
install_file() {
    echo "\$ apt-get install -y ./$1"
    if ! in_root sh -c "cd /tmp/check && apt-get install -y ./$1" >"$root.install.log" 2>&1; then
        cat "$root.install.log"
        fail "apt-get install ./$1"
        return 1
    fi
    sed -n '/^The following NEW packages will be installed:/,/^[^ ]/p' "$root.install.log" | sed '$d'
    grep -E '^[0-9]+ upgraded, [0-9]+ newly installed' "$root.install.log"
}

install_file "$(basename "$tools_deb")" || true
# What the tools brought: the packages that were not there before.
in_root dpkg-query -W -f '${Package}\n' | sort >"$root.tools.packages"
awk '{ print $2 }' "$root.before.packages" | sort | comm -13 - "$root.tools.packages" >"$root.tools.new"
display=$(grep -E '^lib(sdl|x11|xcb|xext|gl|egl|wayland)' "$root.tools.new" || true)
if [ -n "$display" ]; then
    fail "vantrel-tools brought packages for a display: $(echo "$display" | tr '\n' ' ')"
else
    echo "vantrel-tools brought no SDL and no X"
fi

echo "\$ vantrel-asm demo.asm demo.ch8 && vantrel-run --seconds=1 --screen demo.ch8"
if in_root sh -c 'cd /tmp/check && vantrel-asm demo.asm demo.ch8 && vantrel-run --seconds=1 --screen demo.ch8' \
    >"$root.screen" 2>"$root.screen.err"; then
    sed -n '1,6p' "$root.screen"
    echo "... ($(wc -l <"$root.screen") lines)"
    cat "$root.screen.err"
    [ "$(grep -cx '[#.]\{128\}' "$root.screen")" = 64 ] || fail "vantrel-run --screen did not print 64 lines of 128 # and ."
    grep -q '#' "$root.screen" || fail "the demo's screen is dark after a second"
else
    cat "$root.screen" "$root.screen.err"
    fail "vantrel-asm or vantrel-run failed"
fi
echo "\$ vantrel-dis demo.ch8 | vantrel-asm - | cmp - demo.ch8"
if in_root sh -c "cd /tmp/check && vantrel-dis demo.ch8 | vantrel-asm - | cmp - demo.ch8"; then echo "the same bytes"; else fail "the round trip"; fi

install_file "$(basename "$player_deb")" || true
echo "\$ vantrel --help"
status=0
in_root vantrel --help >"$root.help" 2>&1 || status=$?
cat "$root.help"
echo "(exit status $status)"
grep -q '^usage: vantrel ' "$root.help" || fail "vantrel --help printed no usage line"

# apt-get forgets packages that came from files once they are removed, so dpkg purges them.
echo "\$ apt-get remove -y vantrel vantrel-tools && dpkg --purge vantrel vantrel-tools && apt-get autoremove --purge -y"
in_root apt-get remove -y vantrel vantrel-tools >"$root.remove.log" 2>&1 || { cat "$root.remove.log"; fail "apt-get remove"; }
grep -E '^[0-9]+ upgraded' "$root.remove.log" || true
in_root dpkg --purge vantrel vantrel-tools >"$root.remove.log" 2>&1 || { cat "$root.remove.log"; fail "dpkg --purge"; }
in_root apt-get autoremove --purge -y >"$root.remove.log" 2>&1 || { cat "$root.remove.log"; fail "apt-get autoremove"; }
grep -E '^[0-9]+ upgraded' "$root.remove.log" || true
rm -rf "$root/tmp/check"
snapshot after
if diff -u "$root.before.packages" "$root.after.packages"; then
    echo "the same $(wc -l <"$root.after.packages") packages as before"
else
    fail "the packages differ from those before the install"
fi
if diff -u "$root.before.files" "$root.after.files"; then
    echo "the same $(wc -l <"$root.after.files") files and directories as before"
else
    fail "files were left behind or taken away"
fi
in_root dpkg-query -W -f '${db:Status-Abbrev} ${Package}\n' 2>/dev/null | grep ' vantrel' &&
    fail "dpkg still knows vantrel's packages"

if [ "$failures" = 0 ]; then echo "package check: passed"; else echo "package check: failed ($failures)"; exit 1; fi
