#!/bin/sh
# build-deb.sh <output dir> [jobs]: builds vantrel's Debian packages, the binary packages
# vantrel and vantrel-tools (with their -dbgsym packages) and the native source package, and
# leaves them with their .changes and .buildinfo in <output dir>; the build's log is
# <output dir>/build.log.
#
# dpkg-buildpackage writes its results beside the tree it builds, so it builds a copy of this
# one under <output dir>/source, and the checkout stays as it was. The copy holds the files that
# git knows (tracked, or new and not ignored) as they are in the working tree, so uncommitted
# changes are built too; outside a git checkout, every file but the build directories.
set -eu
out=${1:?usage: build-deb.sh <output dir> [jobs]}
jobs=${2:-$(nproc)}
top=$(cd "$(dirname "$0")/.." && pwd)

version=$(cd "$top" && dpkg-parsechangelog -S Version)
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -rf "$out/source"
rm -f "$out"/*.deb "$out"/*.dsc "$out"/*.tar.* "$out"/*.changes "$out"/*.buildinfo "$out/build.log"
tree=$out/source/vantrel-$version
mkdir -p "$tree"

if git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Files deleted but not yet committed are still listed; only those that exist are copied.
    (cd "$top" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 sh -c 'for f; do if [ -e "$f" ] || [ -L "$f" ]; then printf "%s\0" "$f"; fi; done' sh |
        tar --null --files-from=- -cf -) | tar -xf - -C "$tree"
else
    (cd "$top" && tar --exclude='./build*' --exclude='./obj-*' -cf - .) | tar -xf - -C "$tree"
fi

# debian/rules leaves the tests out of the build; nocheck tells every helper so too.
(cd "$tree" && DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc -J"$jobs") \
    >"$out/build.log" 2>&1 || {
    tail -n 40 "$out/build.log"
    echo "build-deb: dpkg-buildpackage failed (the whole log is $out/build.log)"
    exit 1
}
for f in "$out/source"/*.deb "$out/source"/*.dsc "$out/source"/*.tar.* "$out/source"/*.changes \
    "$out/source"/*.buildinfo; do
    mv "$f" "$out/"
done
ls "$out"/*.deb
