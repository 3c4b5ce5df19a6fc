#!/usr/bin/env bash
# A test of today's desktops in a test bed: makes (or reuses) the root of the suite and runs
# inside.sh there. Environment variables the end-to-end tests read (EDITOR_KIND) go along.
#   bed.sh <trixie|sid> build | e2e <sway|kwin|gnome>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
suite=${1:?suite}
shift
"$here/root.sh" make "$suite" >/dev/null
exec "$here/root.sh" run "$suite" /usr/bin/env EDITOR_KIND="${EDITOR_KIND:-featherpad}" \
    /src/tests/current/inside.sh "$@"
