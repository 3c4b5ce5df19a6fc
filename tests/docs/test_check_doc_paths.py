#!/usr/bin/env python3
"""The document checker on a small tree of its own: it must name each reference that no longer
holds (a file gone, a function moved out of its file, a class renamed) and pass the ones that
do, whatever the language; otherwise the check of docs/architecture.md would pass vacuously.

  test_check_doc_paths.py CHECKER
"""

import os
import sys
import tempfile
import unittest

CHECKER = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "check_doc_paths.py")
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(CHECKER)))
import check_doc_paths as check  # noqa: E402

FILES = {
    "delivery/paste_frame.cpp":
        "PasteFrame::Next PasteFrame::Start() {\n    input_.ActivateTarget(t, o);\n}\n",
    "delivery/x11/x11_input.cpp":
        "class X11Input : public InputTarget {\n  public:\n"
        "    void ActivateTarget(WindowId target, WindowId own) override {}\n};\n",
    "delivery/evdev_keys.h": "inline constexpr KeyTable<int> kEvdevKeyCodes{{29, 42}};\n",
    "data/gnome-shell/kazelo-bridge@kazelo/bridge.js":
        "const KAZELO_PASTE_KEYS = [29];\nexport const KazeloBridge = class {\n"
        "    Key(code, down) {\n    }\n};\n",
}

DOCUMENT = """# Test
1. `delivery/paste_frame.cpp:PasteFrame::Start` and `delivery/x11/x11_input.cpp:X11Input::ActivateTarget`.
2. `delivery/evdev_keys.h:kEvdevKeyCodes`, `data/gnome-shell/kazelo-bridge@kazelo/bridge.js:KazeloBridge.Key`,
   `data/gnome-shell/kazelo-bridge@kazelo/bridge.js:KAZELO_PASTE_KEYS`, the folder `delivery/x11/`.
3. `delivery/wake_event.h` is gone; `delivery/paste_frame.cpp:PasteFrame::Finish` moved away.
4. `delivery/x11/x11_input.cpp:X11Keys::ActivateTarget` was renamed; `delivery/paste_frame.cpp:Run`
   is only a word in a comment here: Run.
5. Not references: `Ctrl+V`, `kazelo.ini`, `/usr/bin/kazelo`, `PasteFrame::Start`.
"""


class CheckDocPaths(unittest.TestCase):
    def setUp(self):
        self.tree = tempfile.TemporaryDirectory()
        for path, text in FILES.items():
            full = os.path.join(self.tree.name, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        self.document = os.path.join(self.tree.name, "doc.md")

    def tearDown(self):
        self.tree.cleanup()

    def run_on(self, text):
        with open(self.document, "w", encoding="utf-8") as f:
            f.write(text)
        return check.problems(self.tree.name, self.document)

    def test_names_each_broken_reference_and_only_those(self):
        failed = self.run_on(DOCUMENT)
        expected = [
            ("doc.md:5: `delivery/wake_event.h`", "no such file"),
            ("doc.md:5: `delivery/paste_frame.cpp:PasteFrame::Finish`", "Finish not defined"),
            ("doc.md:6: `delivery/x11/x11_input.cpp:X11Keys::ActivateTarget`", "X11Keys not in"),
            ("doc.md:6: `delivery/paste_frame.cpp:Run`", "Run not defined"),
        ]
        self.assertEqual(len(failed), len(expected), "\n".join(failed))
        for line, (where, why) in zip(failed, expected):
            self.assertIn(where, line)
            self.assertIn(why, line)

    def test_a_document_that_names_nothing_fails(self):
        self.assertTrue(self.run_on("# Nothing\nOnly `Ctrl+V` here.\n"))


if __name__ == "__main__":
    unittest.main()
