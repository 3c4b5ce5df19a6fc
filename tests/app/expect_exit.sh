#!/bin/sh
# Usage: expect_exit.sh <status> <text> <command> [<argument>...]
# Runs the command; it must end with exit status <status> and say <text> on stdout or stderr.
# When it does not, says what was expected and what came (the status and the output's start).
want_status=$1
want_text=$2
shift 2
out=$("$@" 2>&1)
status=$?
if [ "$status" -eq "$want_status" ] && printf '%s\n' "$out" | grep -qF -- "$want_text"; then
    exit 0
fi
echo "FAIL $*"
echo "  expected: exit status $want_status, output containing '$want_text'"
echo "  got:      exit status $status, output:"
printf '%s\n' "$out" | head -n 20 | sed 's/^/    /'
exit 1
