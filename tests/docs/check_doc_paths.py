#!/usr/bin/env python3
"""Checks that the code a document names is there, so that it stays true as code moves.

Every span in backquotes that names a file of the tree, `path/to/file` or `path/to/file:Name`
(`Class::Method`, `Class.method` for JavaScript, qualifiers of any depth), is looked up: the
file must exist; every qualifier must occur in it as a word; the name itself must occur there
where it is defined or called (`Name(`, `Name {`, `Name =`, `class Name`, `const Name`, ...).
A path is a span with a "/" whose first folder is one of the tree's.

  check_doc_paths.py ROOT DOCUMENT...   exit 1 naming each reference that fails
"""

import os
import re
import sys

# The tree's top folders that documents point into.
FOLDERS = ("app", "bench", "cmake", "data", "delivery", "docs", "scripts", "settings", "tests",
           "texts")

SPAN = re.compile(r"`([^`\n]+)`")
REFERENCE = re.compile(
    r"^(?P<path>(?:%s)/[\w@.+/-]*[\w])(?::(?P<name>[A-Za-z_~][\w]*(?:(?:::|\.)[A-Za-z_~]\w*)*))?$"
    % "|".join(FOLDERS))


def references(text):
    """(line number, path, name or None) of each reference in a document's text."""
    found = []
    for number, line in enumerate(text.splitlines(), 1):
        for span in SPAN.findall(line):
            match = REFERENCE.match(span.strip())
            if match:
                found.append((number, match.group("path"), match.group("name")))
    return found


def defines(source, name):
    """Whether `name` is defined or called in `source` (a function, method, class, constant)."""
    word = re.escape(name)
    return re.search(
        r"\b%s\b\s*(\(|\{|=(?!=))|\b(class|struct|enum|const|constexpr|var|let|function)\s+"
        r"(\w+\s+)?%s\b" % (word, word), source) is not None


def problems(root, document):
    """What fails in one document, one line each; empty when all holds."""
    with open(document, encoding="utf-8") as f:
        found = references(f.read())
    if not found:
        return [f"{document}: names no file of the tree"]
    failed = []
    for number, path, name in found:
        where = f"{document}:{number}: `{path}{':' + name if name else ''}`"
        full = os.path.join(root, path)
        if not os.path.exists(full):
            failed.append(f"{where}: no such file")
            continue
        if name is None:
            continue
        if os.path.isdir(full):
            failed.append(f"{where}: a folder has no functions")
            continue
        with open(full, encoding="utf-8", errors="replace") as f:
            source = f.read()
        *qualifiers, last = re.split(r"::|\.", name)
        missing = [q for q in qualifiers if not re.search(r"\b%s\b" % re.escape(q), source)]
        if missing:
            failed.append(f"{where}: {', '.join(missing)} not in {path}")
        elif not defines(source, last):
            failed.append(f"{where}: {last} not defined or called in {path}")
    return failed


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    failed = [line for document in argv[2:] for line in problems(argv[1], document)]
    for line in failed:
        print(line, file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
