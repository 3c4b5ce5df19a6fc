#!/usr/bin/env bash
# Kazelo with the X11 backend alone (KAZELO_WITH_WAYLAND and KAZELO_WITH_GNOME off), built in a
# fresh Debian 12 root that holds only what that build and its unit and gui tests need: the
# lists build-core, build-x11 and test-quick of scripts/packages. None of the Wayland and GNOME
# backends' packages may be there; inside.sh then builds with warnings as errors and runs the
# unit and gui tests.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
packages=$("$here/../../scripts/install-deps.sh" --list build-core build-x11 test-quick | paste -sd,)
exec "$here/root.sh" fresh bookworm "$packages" /bin/bash -c '
    present=$(dpkg-query -W -f="\${db:Status-Abbrev} \${Package}\n" libwayland-dev \
        plasma-wayland-protocols libsystemd-dev qt6-wayland-dev 2>/dev/null | grep "^ii" || true)
    if [[ -n $present ]]; then
        echo "x11_only.sh: the root holds packages of the other backends:"
        echo "$present"
        exit 1
    fi
    exec /src/tests/current/inside.sh build -DKAZELO_WITH_WAYLAND=OFF -DKAZELO_WITH_GNOME=OFF
'
