#!/usr/bin/env bash
# Checks of the program's sources that no compiler makes: the program names no fixed path under
# /tmp (a name another user can create first, to read what is written there or to fill the disk
# through it); temporary files go under $XDG_RUNTIME_DIR or through mkstemp.
set -euo pipefail
cd "$(dirname "$0")/.."
found=$(grep -rnE '"/tmp(/|")' app delivery settings texts --include='*.cpp' --include='*.h' \
    --include='*.inc' || true)
if [[ -n $found ]]; then
    echo "check-sources: the program must not name a fixed path under /tmp:" >&2
    echo "$found" >&2
    exit 1
fi
echo "check-sources: ok"
