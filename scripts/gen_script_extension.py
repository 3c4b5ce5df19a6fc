#!/usr/bin/env python3
"""Writes the script-format copies of GNOME Shell extension files from their module sources.

GNOME Shell 45 and later load an extension's files as ES modules, GNOME 43 and 44 as scripts
(`imports`, where a file's top-level `var`s and functions are what it offers). The logic is
written once, as a module without imports; this turns each source into its script copy:
`export const X` becomes `var X`, `export function f` becomes `function f`. Any other
`import` or `export` is refused with its line number, as the script format has none.

  gen_script_extension.py          writes every copy
  gen_script_extension.py --check  exit 1 when a committed copy differs from what it writes
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# (module source, script copy), relative to the repository's root.
PAIRS = [
    ("data/gnome-shell/kazelo-bridge@kazelo/bridge.js",
     "data/gnome-shell/kazelo-bridge-legacy@kazelo/bridge.js"),
    ("tests/e2e/wayland/gnome-test/module/hooks.js",
     "tests/e2e/wayland/gnome-test/script/hooks.js"),
]


class ConversionError(Exception):
    pass


def convert(source_text, source_name):
    lines = [f"// Written by scripts/gen_script_extension.py from {source_name}: edit that "
             "file, not this one.\n"]
    for number, line in enumerate(source_text.splitlines(keepends=True), 1):
        exported = re.match(r"export (const|function) ", line)
        if exported:
            line = ("var " if exported.group(1) == "const" else "function ") + \
                line[exported.end():]
        elif re.match(r"\s*(import|export)\b", line):
            raise ConversionError(f"{source_name}:{number}: only `export const` and "
                                  f"`export function` have a script form: {line.strip()}")
        lines.append(line)
    return "".join(lines)


def main(argv):
    check = argv[1:] == ["--check"]
    if argv[1:] and not check:
        print(__doc__, file=sys.stderr)
        return 2
    stale = []
    for source, copy in PAIRS:
        with open(os.path.join(ROOT, source), encoding="utf-8") as f:
            try:
                text = convert(f.read(), source)
            except ConversionError as error:
                print(f"gen_script_extension: {error}", file=sys.stderr)
                return 1
        path = os.path.join(ROOT, copy)
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    current = f.read()
            except FileNotFoundError:
                current = None
            if current != text:
                stale.append(copy)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        print("gen_script_extension: not what its module source gives (run "
              "scripts/gen_script_extension.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
