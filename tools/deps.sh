#!/bin/sh
# The Debian packages listed in tools/packages-<list>.txt.
#   deps.sh install <list>...  installs those that are missing with apt-get (through sudo when
#                              not root); without apt-get, names them and exits with status 1
#   deps.sh check <list>...    names those that are missing and installs nothing; exits 0,
#                              since the packages may have come another way
set -eu
here=$(dirname "$0")
action=${1:?usage: deps.sh install|check <list>...}
shift

wanted=""
for list in "$@"; do
    file=$here/packages-$list.txt
    [ -f "$file" ] || { echo "deps: no package list $file"; exit 2; }
    wanted="$wanted $(sed 's/#.*//' "$file" | tr -s ' \t\n' ' ')"
done

case $action in
check | install) ;;
*) echo "usage: deps.sh install|check <list>..."; exit 2 ;;
esac

# Without dpkg nothing can be known to be installed: a check says nothing, an install
# asks for every package.
if command -v dpkg-query >/dev/null 2>&1; then
    missing=""
    for pkg in $wanted; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing="$missing $pkg"
    done
else
    [ "$action" = install ] || exit 0
    missing=$wanted
fi
# shellcheck disable=SC2086  # one word per package
set -- $missing
missing="$*"
[ -n "$missing" ] || exit 0

if [ "$action" = check ]; then
    echo "note: Debian packages missing: $missing ('make deps' installs them)"
    exit 0
fi
if ! command -v apt-get >/dev/null 2>&1; then
    echo "deps: apt-get not found; install these packages (Debian names) by hand: $missing"
    exit 1
fi
echo "installing: $missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q || true
# shellcheck disable=SC2086
$sudo apt-get install -y -q --no-install-recommends $missing
