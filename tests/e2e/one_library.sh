#!/usr/bin/env bash
# The end-to-end scripts keep to their one library, tests/e2e/lib:
#  - every test script (a script with #! under tests/e2e, and any other test script that sources
#    the library) sources it, and ends with e2e_finish: its verdict is the one of check.sh;
#  - no script that uses the library reports past it: no ok or fail of its own, no counter of
#    failures, no "FAIL" printed by hand, no EXIT trap of its own (which would drop the library's
#    cleanups and summary);
#  - every file of the library leads to check.sh, and no function is defined in two of them (a
#    later definition silently replaces the earlier one for every script that sources both).
# Usage: one_library.sh <source tree>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/check.sh"
tree=$(cd "${1:-$here/../..}" && pwd)
cd "$tree" || e2e_abort "no source tree at $tree"
lib=tests/e2e/lib

# The library's files, and which of them each one sources.
# (in the library itself as "$(dirname "${BASH_SOURCE[0]}")/<file>").
sources_of() {  # <file>: the library files it sources, by name
    grep -oE '^[[:space:]]*source ".*(lib|\))/[a-z0-9_]+\.sh"$' "$1" | grep -oE '[a-z0-9_]+\.sh"$' |
        tr -d '"'
}
declare -A leads=([check.sh]=1)
for round in 1 2 3 4 5 6 7 8; do
    for file in "$lib"/*.sh; do
        name=${file##*/}
        [[ -z ${leads[$name]:-} ]] || continue
        for dep in $(sources_of "$file"); do
            [[ -z ${leads[$dep]:-} ]] || { leads[$name]=1; break; }
        done
    done
done
bad=()
for file in "$lib"/*.sh; do
    [[ -n ${leads[${file##*/}]:-} ]] || bad+=("$file")
done
if ((${#bad[@]} == 0)); then ok "every file of the library sources check.sh"; else
    fail "files of the library that do not lead to check.sh: ${bad[*]}"
fi

duplicates=$(grep -hoE '^[a-z_][a-z0-9_]*\(\) *\{' "$lib"/*.sh | tr -d '(){ ' | sort | uniq -d)
if [[ -z $duplicates ]]; then ok "no function is defined in two files of the library"; else
    for name in $duplicates; do
        fail "$name is defined in $(grep -lE "^$name\(\) *\{" "$lib"/*.sh | tr '\n' ' ')"
    done
fi

# The test scripts: with #! under tests/e2e, and the other tests' scripts that use the library.
tests=()
while IFS= read -r file; do
    [[ $(head -c 2 "$file") == '#!' ]] && tests+=("$file")
done < <(find tests/e2e -name '*.sh' -not -path "$lib/*" | sort)
while IFS= read -r file; do
    [[ $file == tests/e2e/* ]] || tests+=("$file")
done < <(grep -rlE 'source "[^"]*e2e/lib/[a-z0-9_]+\.sh"' tests --include='*.sh' | sort)
# Every script that uses the library: the tests, and the demo and benches.
users=("${tests[@]}")
while IFS= read -r file; do
    users+=("$file")
done < <(grep -rlE 'source "[^"]*e2e/lib/[a-z0-9_]+\.sh"' scripts bench --include='*.sh' | sort)

bad=()
for file in "${tests[@]}"; do
    last=$(grep -vE '^[[:space:]]*(#|$)' "$file" | tail -n1)
    [[ -n $(sources_of "$file") && $last == e2e_finish ]] || bad+=("$file")
done
if ((${#bad[@]} == 0)); then ok "every test script sources the library and ends with e2e_finish"
else
    fail "test scripts that do not source tests/e2e/lib or do not end with e2e_finish: ${bad[*]}"
fi

# What a script must not do beside the library. (The patterns are written so that they do not
# find this file.)
rules=(
    '^[[:space:]]*(ok|fail|pass|check|check_eq|check_bytes|missed)\(\) *\{ :: defines an ok or fail of its own'
    '[f]ailures=\$\(\( :: counts failures by hand'
    'echo "?(FAIL|ok  ) :: prints a result by hand'
    '^[[:space:]]*trap .*EXIT :: sets an EXIT trap of its own'
)
for rule in "${rules[@]}"; do
    pattern=${rule%% :: *}
    what=${rule##* :: }
    found=$(grep -nE "$pattern" "${users[@]}" "$lib"/*.sh | grep -v "^$lib/check.sh:")
    if [[ -z $found ]]; then ok "no script $what"; else
        fail "a script $what:"
        sed 's/^/  /' <<<"$found"
    fi
done

e2e_finish
