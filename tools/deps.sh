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

# Without dpkg nothing can be known to be installed.
if command -v dpkg-query >/dev/null 2>&1; then
    missing=""
    for pkg in $wanted; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing="$missing $pkg"
    done
else
    missing=$wanted
fi
[ -n "$missing" ] || exit 0

case $action in
check)
    echo "note: Debian packages missing for this:$missing ('make deps' installs them)"
    exit 0 ;;
install) ;;
*) echo "usage: deps.sh install|check <list>..."; exit 2 ;;
esac

if ! command -v apt-get >/dev/null 2>&1; then
    echo "deps: apt-get not found; install these packages (Debian names) by hand:$missing"
    exit 1
fi
echo "installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q || true
# shellcheck disable=SC2086
$sudo apt-get install -y -q --no-install-recommends $missing
