#!/usr/bin/env bash
# Kazelo's GNOME Shell bridge serves only Kazelo: run in a session of wl_session.sh (gnome) with
# the bridge enabled, this calls every method the bridge's interface lists, with arguments of
# its signature, from gdbus (a program the bridge does not serve), and fails unless each call is
# answered with org.kazelo.Bridge.Error.AccessDenied. The interface has no properties (the bus
# would read them out to any caller).
set -uo pipefail
denied=org.kazelo.Bridge.Error.AccessDenied
xml=$(gdbus introspect --session -d org.kazelo.Bridge -o /org/kazelo/Bridge --xml) ||
    { echo "the bridge gives no introspection"; exit 1; }
# One line per method: its name, then an argument per input (u: 1, i: -1, b: true, s: x).
calls=$(python3 -c '
import sys, xml.etree.ElementTree as ET
iface = ET.fromstring(sys.argv[1]).find("interface[@name=\"org.kazelo.Bridge1\"]")
if iface is None or iface.find("property") is not None:
    sys.exit("no interface org.kazelo.Bridge1, or one with properties")
sample = {"u": "1", "i": "-1", "b": "true", "s": "x"}
for method in iface.findall("method"):
    args = [sample[a.get("type")] for a in method.findall("arg")
            if a.get("direction", "in") == "in"]
    print(method.get("name"), *args)
' "$xml") || { echo "$calls"; exit 1; }
grep -q '^Focus$' <<<"$calls" || { echo "the bridge lists no Focus: $calls"; exit 1; }
failures=0
while read -r method args; do
    # shellcheck disable=SC2086
    answer=$(gdbus call --session -d org.kazelo.Bridge -o /org/kazelo/Bridge \
        -m "org.kazelo.Bridge1.$method" $args 2>&1) && answer="served: $answer"
    if [[ $answer == *"$denied"* ]]; then
        echo "  refused: $method $args"
    else
        echo "  NOT refused: $method $args: $answer"
        failures=$((failures + 1))
    fi
done <<<"$calls"
[[ $failures -eq 0 ]]
