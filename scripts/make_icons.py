#!/usr/bin/python3
"""Kazelo's desktop icon set, made from the text-art icon in data/icon.txt.

  make_icons.py [--icon data/icon.txt] [--out data/icons]   write the PNG set
  make_icons.py --check [--icon ...] [--out ...]             exit 1 when a PNG is missing or
                                                             does not show the current icon

Writes <out>/hicolor/<N>x<N>/apps/kazelo.png as 8-bit RGBA. The small sizes are the 16 and 32
pixel drawings themselves; the larger ones enlarge the nearer drawing by a whole factor (no
smoothing, so the pixel art stays crisp). The colour of the lower-left pixel is transparent,
as on the window's own icon.
"""

import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_pictures  # noqa: E402  (shared parser and palette of the text-art files)

# size -> (drawing, whole enlargement factor)
SIZES = {16: ("icon16", 1), 32: ("icon32", 1), 48: ("icon16", 3), 64: ("icon32", 2),
         128: ("icon32", 4), 256: ("icon32", 8)}


def rgba_rows(block, scale):
    """Rows of RGBA bytes of one drawing enlarged by scale."""
    transparent = block.index(0, block.height - 1)
    rows = []
    for y in range(block.height):
        row = bytearray()
        for x in range(block.width):
            i = block.index(x, y)
            c = gen_pictures.PALETTE[i]
            px = bytes((c >> 16, (c >> 8) & 0xFF, c & 0xFF, 0 if i == transparent else 0xFF))
            row += px * scale
        rows += [bytes(row)] * scale
    return rows


def encode_png(size, rows):
    return gen_pictures.png_from_rows(size, size, rows, 6)


def decode_png(data):
    """(width, height, rows) of a PNG written by encode_png; None for anything else."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    pos, idat, head = 8, b"", None
    while pos + 8 <= len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    if head is None or head[2:] != (8, 6, 0, 0, 0):
        return None
    width, height = head[0], head[1]
    try:
        raw = zlib.decompress(idat)
    except zlib.error:
        return None
    stride = 1 + 4 * width
    if len(raw) != stride * height or any(raw[y * stride] != 0 for y in range(height)):
        return None
    return width, height, [raw[y * stride + 1:(y + 1) * stride] for y in range(height)]


def icon_path(out, size):
    return os.path.join(out, "hicolor", f"{size}x{size}", "apps", "kazelo.png")


def main(argv):
    args = argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    opts = {"--icon": None, "--out": None}
    while args:
        if args[0] in opts and len(args) > 1:
            opts[args[0]] = args[1]
            args = args[2:]
        else:
            print(__doc__, file=sys.stderr)
            return 2
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    icon = opts["--icon"] or os.path.join(root, "data", "icon.txt")
    out = opts["--out"] or os.path.join(root, "data", "icons")
    try:
        _, blocks = gen_pictures.parse_file(icon)
    except (gen_pictures.PictureError, OSError) as e:
        print(f"make_icons: {e}", file=sys.stderr)
        return 1
    drawings = {b.key: b for b in blocks}
    stale = []
    for size, (key, scale) in sorted(SIZES.items()):
        if key not in drawings:
            print(f"make_icons: {icon}: no {key} drawing", file=sys.stderr)
            return 1
        rows = rgba_rows(drawings[key], scale)
        path = icon_path(out, size)
        if check:
            try:
                with open(path, "rb") as f:
                    current = decode_png(f.read())
            except OSError:
                current = None
            if current != (size, size, rows):
                stale.append(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(encode_png(size, rows))
    if stale:
        for path in stale:
            print(f"make_icons: {path} is missing or out of date", file=sys.stderr)
        print("make_icons: run scripts/make_icons.py", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
