#!/usr/bin/python3
"""Kazelo's text-art pictures: check them, compile them to C++, preview them as PNG.

  gen_pictures.py --cpp OUT.cpp FILE.txt...    write the C++ source of kazelo_pictures
  gen_pictures.py --check FILE.txt...          only check the files
  gen_pictures.py --png OUT.png [--scale N] FILE.txt
                                               enlarged preview sheet of one file

Missing input files are skipped, so the build works while some pictures are not drawn yet.
Malformed blocks stop the script with "file:line: message" and exit status 1.

A block is a header "KEY WxH free text" followed by exactly H rows of W pixel characters.
"." is white (15), "#" is black (0), a hexadecimal digit 0-9 a-f is a palette index (only in
16-colour files). Lines starting with "#" outside a block are comments; blank lines separate
blocks.
"""

import os
import re
import struct
import sys
import zlib

PALETTE = [
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
]

PIXEL_CHARS = set(".#0123456789abcdef")
HEADER = re.compile(r"^(\S+)\s+(\d+)x(\d+)(?:\s+(.*))?$")


class PictureError(Exception):
    pass


class Block:
    def __init__(self, path, line, key, width, height, text, rows):
        self.path = path
        self.line = line
        self.key = key
        self.width = width
        self.height = height
        self.text = text
        self.rows = rows  # strings of palette indexes as lower-case hex digits

    def index(self, x, y):
        return int(self.rows[y][x], 16)


def kind_of(path):
    name = os.path.basename(path)
    if name.startswith("pictograms"):
        return "pictogram"
    if name.startswith("tag-pictures"):
        return "tag"
    if name.startswith("icon"):
        return "icon"
    raise PictureError(f"{path}:1: unknown picture file (expected pictograms*.txt, "
                       "tag-pictures*.txt or icon*.txt)")


def check_key(kind, key, width, height, where):
    if kind == "pictogram":
        if not re.fullmatch(r"[0-9A-F]{4}", key):
            raise PictureError(f"{where}: key '{key}' is not a pictogram code in upper-case hex")
        code = int(key, 16)
        if not 0xF89F <= code <= 0xF9B0:
            raise PictureError(f"{where}: code {key} is outside F89F-F9B0")
        if (width, height) not in ((12, 12), (14, 14)):
            raise PictureError(f"{where}: pictogram {key} is {width}x{height}, "
                               "expected 12x12 or 14x14")
    elif kind == "tag":
        if not re.fullmatch(r"BitBtn[1-9][0-9]*", key):
            raise PictureError(f"{where}: key '{key}' is not a button name like BitBtn169")
        if (width, height) != (14, 14):
            raise PictureError(f"{where}: tag picture {key} is {width}x{height}, expected 14x14")
    else:
        sizes = {"icon32": 32, "icon16": 16}
        if key not in sizes:
            raise PictureError(f"{where}: key '{key}' is neither icon32 nor icon16")
        if (width, height) != (sizes[key], sizes[key]):
            raise PictureError(f"{where}: {key} is {width}x{height}, "
                               f"expected {sizes[key]}x{sizes[key]}")


def parse_file(path):
    """Returns the blocks of one picture file; raises PictureError naming file:line."""
    kind = kind_of(path)
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().removeprefix("\ufeff").split("\n")
    except UnicodeDecodeError as e:
        raise PictureError(f"{path}:1: not UTF-8 ({e.reason})")
    blocks = []
    i = 0
    while i < len(lines):
        line = lines[i].rstrip()
        if not line or line.startswith("#"):
            i += 1
            continue
        where = f"{path}:{i + 1}"
        m = HEADER.match(line)
        if not m:
            raise PictureError(f"{where}: expected a header 'KEY WxH text', got '{line}'")
        key, width, height = m.group(1), int(m.group(2)), int(m.group(3))
        if not (1 <= width <= 64 and 1 <= height <= 64):
            raise PictureError(f"{where}: size {width}x{height} is out of range 1-64")
        check_key(kind, key, width, height, where)
        rows = []
        for r in range(height):
            n = i + 1 + r
            row = lines[n].rstrip() if n < len(lines) else ""
            rwhere = f"{path}:{n + 1}"
            if not row or (row.startswith("#") and len(row) != width):
                raise PictureError(f"{rwhere}: block {key} has {r} rows, expected {height}")
            if len(row) != width:
                raise PictureError(f"{rwhere}: row {r + 1} of {key} has {len(row)} pixels, "
                                   f"expected {width}")
            out = []
            for col, ch in enumerate(row):
                if ch == ".":
                    out.append("f")
                elif ch == "#":
                    out.append("0")
                elif kind != "pictogram" and ch in "0123456789abcdef":
                    out.append(ch)
                else:
                    allowed = "'.' and '#'" if kind == "pictogram" else "'.', '#' and 0-9 a-f"
                    raise PictureError(f"{rwhere}: column {col + 1}: pixel '{ch}' in {key}; "
                                       f"only {allowed} are allowed")
            rows.append("".join(out))
        n = i + 1 + height
        after = lines[n].rstrip() if n < len(lines) else ""
        if after and set(after) <= PIXEL_CHARS:
            raise PictureError(f"{path}:{n + 1}: block {key} has more than {height} rows")
        block = Block(path, i + 1, key, width, height, m.group(4) or "", rows)
        if kind == "pictogram" and block.rows[-1][0] != "f":
            raise PictureError(f"{where}: lower-left pixel of {key} must be white '.'")
        blocks.append(block)
        i = n
    return kind, blocks


def parse_all(paths):
    """Parses the existing files; returns {kind: [blocks]} and rejects repeated keys."""
    result = {"pictogram": [], "tag": [], "icon": []}
    seen = {}
    for path in paths:
        if not os.path.exists(path):
            continue
        kind, blocks = parse_file(path)
        for b in blocks:
            k = (kind, b.key)
            if k in seen:
                raise PictureError(f"{b.path}:{b.line}: {b.key} is drawn twice "
                                   f"(first at {seen[k]})")
            seen[k] = f"{b.path}:{b.line}"
        result[kind].extend(blocks)
    return result


def comment(text):
    # A trailing backslash would continue a // comment onto the next line.
    return text.replace("\\", "/")


def cpp_picture(b):
    return f'{{{b.width}, {b.height}, "{"".join(b.rows)}"}}'


def write_cpp(out_path, parsed):
    pictograms = sorted(parsed["pictogram"], key=lambda b: int(b.key, 16))
    tags = sorted(parsed["tag"], key=lambda b: b.key)
    icons = {b.key: b for b in parsed["icon"]}
    lines = [
        "// Generated by scripts/gen_pictures.py from data/*.txt; do not edit.",
        '#include "data/pictures_data.h"',
        "",
        "namespace kazelo::pictures_data {",
        "namespace {",
        "",
    ]
    if pictograms:
        lines.append("constexpr CodedPicture kPictograms[] = {")
        lines += [f"    {{0x{b.key}, {cpp_picture(b)}}},  // {comment(b.text)}" for b in pictograms]
        lines += ["};", ""]
        lines.append("constexpr std::uint16_t kCodes[] = {")
        lines += [f"    0x{b.key}," for b in pictograms]
        lines += ["};", ""]
    if tags:
        lines.append("constexpr NamedPicture kTags[] = {")
        lines += [f'    {{"{b.key}", {cpp_picture(b)}}},  // {comment(b.text)}' for b in tags]
        lines += ["};", ""]
    for key in ("icon32", "icon16"):
        if key in icons:
            lines.append(f"constexpr Picture k_{key} = {cpp_picture(icons[key])};")
    lines += ["", "}  // namespace", ""]
    lines.append("std::span<const CodedPicture> Pictograms() { return "
                 + ("kPictograms" if pictograms else "{}") + "; }")
    lines.append("std::span<const std::uint16_t> PictogramCodes() { return "
                 + ("kCodes" if pictograms else "{}") + "; }")
    lines.append("std::span<const NamedPicture> TagPictures() { return "
                 + ("kTags" if tags else "{}") + "; }")
    for key, fn in (("icon32", "Icon32"), ("icon16", "Icon16")):
        lines.append(f"const Picture* {fn}() {{ return "
                     + (f"&k_{key}" if key in icons else "nullptr") + "; }")
    lines += ["", "}  // namespace kazelo::pictures_data", ""]
    text = "\n".join(lines)
    with open(out_path, "w", encoding="utf-8") as f:
        f.write(text)


def png_from_rows(width, height, byte_rows, color_type):
    """PNG of 8-bit samples from rows of raw pixel bytes; color_type 2 is RGB, 6 is RGBA."""
    raw = b"".join(b"\0" + bytes(row) for row in byte_rows)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def png_bytes(width, height, rgb_rows):
    """PNG (8-bit RGB) from rows of (r, g, b) tuples."""
    return png_from_rows(width, height,
                         (bytes(c for px in row for c in px) for row in rgb_rows), 2)


def write_png(out_path, blocks, scale, columns=8):
    """Sheet of the blocks in file order, each enlarged, on a grey grid."""
    if not blocks:
        raise PictureError("no pictures to preview")
    cell_w = max(b.width for b in blocks) * scale + 2 * scale
    cell_h = max(b.height for b in blocks) * scale + 2 * scale
    cols = min(columns, len(blocks))
    nrows = (len(blocks) + cols - 1) // cols
    gap = 2
    W = cols * (cell_w + gap) + gap
    H = nrows * (cell_h + gap) + gap
    grey = (0xA0, 0xA0, 0xA0)
    img = [[grey] * W for _ in range(H)]
    for n, b in enumerate(blocks):
        ox = gap + (n % cols) * (cell_w + gap)
        oy = gap + (n // cols) * (cell_h + gap)
        for y in range(cell_h):
            img[oy + y][ox:ox + cell_w] = [(0xFF, 0xFF, 0xFF)] * cell_w
        px = ox + (cell_w - b.width * scale) // 2
        py = oy + (cell_h - b.height * scale) // 2
        for y in range(b.height):
            for x in range(b.width):
                c = PALETTE[b.index(x, y)]
                rgb = (c >> 16, (c >> 8) & 0xFF, c & 0xFF)
                for dy in range(scale):
                    img[py + y * scale + dy][px + x * scale:px + (x + 1) * scale] = [rgb] * scale
    with open(out_path, "wb") as f:
        f.write(png_bytes(W, H, img))


def main(argv):
    args = argv[1:]
    try:
        if len(args) >= 2 and args[0] == "--cpp":
            write_cpp(args[1], parse_all(args[2:]))
        elif args and args[0] == "--check":
            parse_all(args[1:])
        elif len(args) >= 3 and args[0] == "--png":
            out, rest, scale = args[1], args[2:], 8
            if len(rest) >= 2 and rest[0] == "--scale":
                scale, rest = int(rest[1]), rest[2:]
            if len(rest) != 1:
                raise PictureError("--png takes one picture file")
            _, blocks = parse_file(rest[0])
            write_png(out, blocks, scale)
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except PictureError as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    except OSError as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
