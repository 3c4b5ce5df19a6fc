#!/usr/bin/env bash
# Runs the permission cases of the settings tests as an unprivileged user. Root ignores file
# permissions, so under root (as in CI) those cases would only skip themselves; here a read-only
# file and a read-only folder really refuse the write.
set -euo pipefail
binary="$1"
if [ "$(id -u)" -ne 0 ]; then
    exec "$binary" --gtest_filter='*Permission*:*ReadOnly*'
fi
# The build tree may sit in a folder the other user cannot enter: run a copy from a scratch folder.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp "$binary" "$scratch/tests"
chmod 755 "$scratch" "$scratch/tests"
cd "$scratch"
out="$(setpriv --reuid=65534 --regid=65534 --clear-groups env TMPDIR=/tmp \
    ./tests --gtest_filter='*Permission*:*ReadOnly*' 2>&1)" || { echo "$out"; exit 1; }
echo "$out"
# The cases must have run, not skipped, as the other user.
if grep -q '\[  SKIPPED \]' <<<"$out"; then
    echo "run_as_user.sh: permission cases skipped as user 65534" >&2
    exit 1
fi
grep -q '\[  PASSED  \]' <<<"$out"
