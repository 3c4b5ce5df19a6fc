#!/usr/bin/env bash
# A test of today's desktops in a test bed: makes (or reuses) the root of the suite and runs
# inside.sh there. Environment variables the end-to-end tests read (EDITOR_KIND) go along.
#   bed.sh <trixie|sid> build | e2e <sway|kwin|gnome> | package
#   bed.sh bookworm package <build folder>
# package: the release's Debian package (made in its root; Debian 12's in this machine's build
# folder), then installed in a fresh root of the release that holds nothing else (and Xvfb),
# and started there (started.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
suite=${1:?suite}
shift
if [[ $suite == bookworm ]]; then
    [[ ${1:-} == package && -n ${2:-} ]] || { echo "usage: bed.sh bookworm package <build folder>" >&2; exit 2; }
    scratch=$(mktemp -d /tmp/kazelo-deb.XXXXXX)
    trap 'rm -rf "$scratch"' EXIT
    cpack --config "$2/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
        { cat "$scratch/cpack.log"; exit 1; }
    "$here/root.sh" fresh "$suite" "$(ls "$scratch"/*.deb),xvfb,xauth" \
        /bin/bash /src/tests/current/started.sh
    exit
fi
root=$("$here/root.sh" make "$suite")
if [[ ${1:-} == package ]]; then
    "$here/root.sh" run "$suite" /src/tests/current/inside.sh package
    exec "$here/root.sh" fresh "$suite" "$(ls "$root"/build/deb/*.deb),xvfb,xauth" \
        /bin/bash /src/tests/current/started.sh
fi
exec "$here/root.sh" run "$suite" /usr/bin/env EDITOR_KIND="${EDITOR_KIND:-featherpad}" \
    /src/tests/current/inside.sh "$@"
