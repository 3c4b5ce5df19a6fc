#!/usr/bin/python3
"""gen_pictures.py: malformed picture files are rejected with file:line, good ones compile."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "scripts", "gen_pictures.py")

SUN = "F89F 12x12 晴れ\n" + "\n".join(["....##......"] * 11 + ["............"]) + "\n"


def rows(n, row="............"):
    return "".join(row + "\n" for _ in range(n))


class GenPictures(unittest.TestCase):
    def run_script(self, files, *args):
        with tempfile.TemporaryDirectory() as d:
            paths = []
            for name, text in files.items():
                path = os.path.join(d, name)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
                paths.append(path)
            out = os.path.join(d, "out")
            if args[0] == "--cpp":
                paths.append(os.path.join(d, "pictograms-9.txt"))  # missing: skipped
            r = subprocess.run([sys.executable, SCRIPT, *args, out, *paths],
                               capture_output=True, text=True)
            body = open(out, "rb").read() if r.returncode == 0 and os.path.exists(out) else b""
            return r, body

    def test_malformed_blocks_name_file_and_line(self):
        black = "############\n"
        cases = [
            # (name, file text, line reported, words in the message)
            ("row too short", "F89F 12x12 x\n" + rows(3) + "...........\n" + rows(8), 5,
             "has 11 pixels"),
            ("too few rows", "# c\nF89F 12x12 x\n" + rows(11) + "\nF8A0 12x12 y\n", 14,
             "has 11 rows"),
            ("too many rows", "F89F 12x12 x\n" + rows(12) + black, 14, "more than 12 rows"),
            ("colour in a pictogram", "F89F 12x12 x\n" + rows(2) + "....9.......\n" + rows(9),
             4, "column 5"),
            ("black lower-left", "F89F 12x12 x\n" + rows(11) + black, 1, "lower-left"),
            ("wrong size", "F89F 13x13 x\n" + rows(13, "............."), 1, "13x13"),
            ("not a square size", "F89F 12x14 x\n" + rows(14), 1, "12x14"),
            ("lower-case key", "f89f 12x12 x\n" + rows(12), 1, "upper-case hex"),
            ("code out of range", "F9B1 12x12 x\n" + rows(12), 1, "outside"),
            ("no size", "F89F sun\n" + rows(12), 1, "expected a header"),
            ("repeated key", SUN + "\n" + SUN, 15, "drawn twice"),
        ]
        for name, text, line, words in cases:
            with self.subTest(name):
                r, _ = self.run_script({"pictograms-1.txt": text}, "--cpp")
                self.assertEqual(r.returncode, 1, r.stderr)
                self.assertIn(f"pictograms-1.txt:{line}:", r.stderr)
                self.assertIn(words, r.stderr)

    def test_key_repeated_across_files(self):
        r, _ = self.run_script({"pictograms-1.txt": SUN, "pictograms-2.txt": SUN}, "--cpp")
        self.assertEqual(r.returncode, 1)
        self.assertIn("pictograms-2.txt:1:", r.stderr)

    def test_colour_files(self):
        tag = "BitBtn169 14x14 list\n" + rows(13, "88889abcdef.#0") + rows(1, "8" * 14)
        icon16 = "icon16 16x16\n" + rows(16, "b" * 16)
        r, body = self.run_script({"tag-pictures.txt": tag, "icon.txt": icon16}, "--cpp")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn(b'"BitBtn169"', body)
        self.assertIn(b"88889abcdeff0", body)  # "." -> f, "#" -> 0
        self.assertIn(b"Icon32() { return nullptr; }", body)
        for name, text, words in [
            ("tag-pictures.txt", "BitBtn169 12x12 x\n" + rows(12), "expected 14x14"),
            ("tag-pictures.txt", "Button1 14x14 x\n" + rows(14, "." * 14), "button name"),
            ("tag-pictures.txt", "BitBtn169 14x14 x\n" + rows(13, "." * 14) + "A" * 14 + "\n",
             "pixel 'A'"),
            ("icon.txt", "icon32 16x16\n" + rows(16, "." * 16), "expected 32x32"),
            ("icon.txt", "icon48 48x48\n" + rows(48, "." * 48), "neither"),
        ]:
            with self.subTest(words):
                r, _ = self.run_script({name: text}, "--cpp")
                self.assertEqual(r.returncode, 1)
                self.assertIn(f"{name}:", r.stderr)
                self.assertIn(words, r.stderr)

    def test_good_file_compiles_to_hex_pixels(self):
        # Also as saved by a Windows editor: byte-order mark and CR LF line ends.
        for text in ("# sun\n\n" + SUN, "\ufeff# sun\r\n\r\n" + SUN.replace("\n", "\r\n")):
            r, body = self.run_script({"pictograms-1.txt": text}, "--cpp")
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertIn(b'{0xF89F, {12, 12, "ffff00ffffff', body)
            self.assertIn(b"TagPictures() { return {}; }", body)

    def test_png_preview(self):
        r, body = self.run_script({"pictograms-1.txt": SUN}, "--png")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertTrue(body.startswith(b"\x89PNG\r\n\x1a\n"))
        self.assertIn(b"IEND", body[-12:])


if __name__ == "__main__":
    unittest.main()
