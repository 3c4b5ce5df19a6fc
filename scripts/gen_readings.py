#!/usr/bin/env python3
"""Writes texts/search/readings_table.cpp: the readings in hiragana of the Japanese names the
search window looks through, and the hand-written words of the symbols and tags.

The names come from Kazelo's own tables:
  app/buttons/pictogram_catalogue.cpp   the pictograms' names and their group captions
  app/buttons/tag_buttons.cpp           the tag buttons' captions
  texts/tag_texts.cpp                   the comments of the annotated tag texts
  texts/search/symbol_words.txt         Japanese words for symbols (hand-written)
  texts/search/tag_words.txt            more Japanese words for tags (hand-written)

The readings are KAKASI's (Debian's kakasi and kakasi-dic: `kakasi -JH`, kanji to hiragana
with its dictionary kanwadict), run on each run of kanji and hiragana of a name that has kanji;
katakana are turned into hiragana, every other character is kept. Names without kanji are not
listed: the program folds katakana to hiragana itself. KAKASI reads a few names wrongly
for their sense here; OVERRIDES below sets those by hand. The program derives romaji from these
readings; none is written here.

Usage: scripts/gen_readings.py          rewrites the file (needs kakasi: apt-get install kakasi)
       scripts/gen_readings.py --check  exits 1 when the file differs from what it would write,
                                        77 when kakasi is not installed
"""
import pathlib
import re
import shutil
import subprocess
import sys
import unicodedata

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "texts/search/readings_table.cpp"

# Readings set by hand where KAKASI's dictionary reads the word otherwise than its sense here
# (a whole name, or a run of kanji and hiragana within one).
OVERRIDES = {
    "セダン車": "せだんしゃ",
    "ＲＶ車": "ＲＶしゃ",
    "半月": "はんげつ",
    "欠けた月": "かけたつき",
    "怒った": "おこった",
    "背景の色": "はいけいのいろ",
    "文字色": "もじいろ",
    "回込み": "まわりこみ",
    "左右回込み解除": "さゆうまわりこみかいじょ",
    "文章左回込み": "ぶんしょうひだりまわりこみ",
    "文章右回込み": "ぶんしょうみぎまわりこみ",
    "右寄せ": "みぎよせ",
    "太": "ふと",
    "月": "つき",
    "ひし形": "ひしがた",
    "八分音符": "はちぶんおんぷ",
    "井桁": "いげた",
    "緑青": "ろくしょう",
    "明紫": "あかむらさき",
    "中点": "なかてん",
    "丸括弧": "まるかっこ",
    "角括弧": "かくかっこ",
    "波括弧": "なみかっこ",
    "山括弧": "やまかっこ",
    "二重山括弧": "にじゅうやまかっこ",
    "亀甲括弧": "きっこうかっこ",
    "隅付き括弧": "すみつきかっこ",
    "鉤括弧": "かぎかっこ",
    "二重鉤括弧": "にじゅうかぎかっこ",
    "米": "こめ",
    "分": "ふん",
    "度": "ど",
    "円": "えん",
    "上": "うえ",
    "中": "なか",
    "下": "した",
    "左": "ひだり",
    "右": "みぎ",
    "角": "かく",
    "締め": "しめ",
    "同じ": "おなじ",
    "下駄": "げた",
    "丸1": "まる1",
}


def hiragana(text):
    """Katakana (full and half width) as hiragana; everything else as it is."""
    if any("\uff61" <= c <= "\uff9f" for c in text):
        text = unicodedata.normalize("NFKC", text)  # ﾋﾟ -> ピ
    return "".join(chr(ord(c) - 0x60) if "\u30a1" <= c <= "\u30f6" else c for c in text)


def is_kanji_or_hiragana(ch):
    return ("\u4e00" <= ch <= "\u9fff" or "\u3041" <= ch <= "\u3096" or ch in "々〆ヶ")


def kakasi(text):
    done = subprocess.run(["kakasi", "-JH", "-i", "utf8", "-o", "utf8"], input=text.encode() + b"\n",
                          capture_output=True, check=True)
    return done.stdout.decode("utf-8").rstrip("\n")


def reading(text):
    if text in OVERRIDES:
        return OVERRIDES[text]
    out, run = [], ""
    for ch in text + "\0":
        if ch != "\0" and is_kanji_or_hiragana(ch):
            run += ch
            continue
        if run:
            if run in OVERRIDES:
                out.append(OVERRIDES[run])
            elif any("\u4e00" <= c <= "\u9fff" for c in run):
                out.append(kakasi(run))
            else:
                out.append(run)
            run = ""
        if ch != "\0":
            out.append(ch)
    return hiragana("".join(out))


def word_lines(path):
    for line in path.read_text(encoding="utf-8").splitlines():
        line = line.split("#", 1)[0].split()
        if line:
            yield line[0], line[1:]


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    check = "--check" in sys.argv[1:]
    if shutil.which("kakasi") is None:
        print("gen_readings.py: kakasi is not installed (apt-get install kakasi)", file=sys.stderr)
        sys.exit(77)
    pictograms = (ROOT / "app/buttons/pictogram_catalogue.cpp").read_text(encoding="utf-8")
    names = re.findall(r'\{"BitBtn\d+", \d+, "([^"]*)"', pictograms)
    groups = re.findall(r'\{"Panel\d+", "([^"]*)"', pictograms)
    buttons = (ROOT / "app/buttons/tag_buttons.cpp").read_text(encoding="utf-8")
    captions = [c.replace('\\"', '"').strip() for c in re.findall(
        r'\{"\w+", ButtonClass::\w+, "((?:[^"\\]|\\.)*)"', buttons)]
    pairs = (ROOT / "texts/tag_texts.cpp").read_text(encoding="utf-8")
    comments = re.findall(r"<!-- (.+?) -->", pairs)
    symbols = (ROOT / "app/buttons/symbol_catalogue.cpp").read_text(encoding="utf-8")
    symbol_codes = {int(c, 16) for c in re.findall(r"0x(8[0-9A-F]{3})", symbols)}
    tag_numbers = {int(t) for t in re.findall(r'", (\d+), TagHandler::', buttons)}

    symbol_words, tag_words = [], []
    for code, words in word_lines(ROOT / "texts/search/symbol_words.txt"):
        if int(code, 16) not in symbol_codes:
            sys.exit(f"symbol_words.txt: {code} is no symbol of the catalogue")
        symbol_words += [(int(code, 16), w) for w in words]
    for tag, words in word_lines(ROOT / "texts/search/tag_words.txt"):
        if int(tag) not in tag_numbers:
            sys.exit(f"tag_words.txt: {tag} is no tag button's number")
        tag_words += [(int(tag), w) for w in words]

    texts = set(names) | set(groups) | set(captions) | set(comments)
    texts |= {w for _, w in symbol_words} | {w for _, w in tag_words}
    rows = []
    for text in sorted(texts, key=lambda t: t.encode("utf-8")):
        if not any("\u4e00" <= c <= "\u9fff" for c in text):
            continue  # kana and the rest: the program folds them itself
        rows.append("        {%s, %s}," % (c_string(text), c_string(reading(text))))

    version = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", "kakasi-dic"],
                             capture_output=True, text=True).stdout or "unknown"
    out = [
        "// Generated by scripts/gen_readings.py; do not edit. The readings are KAKASI's",
        f"// (Debian's kakasi and kakasi-dic {version}: kakasi -JH, its dictionary kanwadict),",
        "// with the overrides the script lists; the symbol and tag words are hand-written",
        "// (texts/search/symbol_words.txt, texts/search/tag_words.txt).",
        '#include "texts/search/readings_table.h"',
        "",
        "namespace kazelo {",
        "",
        "// clang-format off",
        "std::span<const Reading> ReadingTable() {",
        "    // text, reading; sorted by the text's bytes",
        "    static constexpr Reading kRows[] = {",
    ] + rows + [
        "    };",
        "    return kRows;",
        "}",
        "",
        "std::span<const SymbolWord> SymbolWords() {",
        "    static constexpr SymbolWord kRows[] = {",
    ] + ["        {0x%04X, %s}," % (code, c_string(w)) for code, w in symbol_words] + [
        "    };",
        "    return kRows;",
        "}",
        "",
        "std::span<const TagWord> TagWords() {",
        "    static constexpr TagWord kRows[] = {",
    ] + ["        {%d, %s}," % (tag, c_string(w)) for tag, w in tag_words] + [
        "    };",
        "    return kRows;",
        "}",
        "// clang-format on",
        "",
        "}  // namespace kazelo",
        "",
    ]
    text = "\n".join(out)
    if check:
        if OUT.read_text(encoding="utf-8") != text:
            print(f"{OUT} differs from what scripts/gen_readings.py writes", file=sys.stderr)
            sys.exit(1)
        return
    OUT.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
