#!/bin/sh
# Builds the contact-sheet tool and renders every pictogram picture into docs/pictograms.png.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-pictures}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target contact_sheet --parallel 2
mkdir -p "$root/docs"
QT_QPA_PLATFORM=offscreen "$build/tools/contact_sheet/contact_sheet" "${1:-$root/docs/pictograms.png}"
