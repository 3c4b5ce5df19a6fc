/*
 * Turns a pictogram code into its standard emoji, as a table row, UTF-8, hint text or a click's
 * text. Everything starts from the binary search in FindStandardEmoji, and a null result there
 * selects the fallback wording. ComposeEmojiPictogram leaves the bytes to EncodePictogram, which
 * does the same lookup, so the note and the bytes agree.
 */
#include "texts/emoji.h"

#include <algorithm>
#include <cstdio>

#include "texts/pictogram.h"

namespace kazelo {

namespace {

// The point's range decides the length: U+2600 falls in the third branch and gives E2 98 80.
void AppendUtf8(std::string& out, char32_t point) {
    const auto add = [&out](unsigned value) { out += static_cast<char>(value); };
    const auto p = static_cast<unsigned>(point);
    if (p < 0x80) {
        add(p);
    } else if (p < 0x800) {
        add(0xC0 | (p >> 6));
        add(0x80 | (p & 0x3F));
    } else if (p < 0x10000) {
        add(0xE0 | (p >> 12));
        add(0x80 | ((p >> 6) & 0x3F));
        add(0x80 | (p & 0x3F));
    } else {
        add(0xF0 | (p >> 18));
        add(0x80 | ((p >> 12) & 0x3F));
        add(0x80 | ((p >> 6) & 0x3F));
        add(0x80 | (p & 0x3F));
    }
}

}  // namespace

const StandardEmoji* FindStandardEmoji(int code) {
    const auto table = StandardEmojiTable();
    // Needs the table in ascending code order; a row out of place could be missed.
    const auto it = std::lower_bound(table.begin(), table.end(), code,
                                     [](const StandardEmoji& e, int c) { return e.code < c; });
    return it != table.end() && it->code == code ? &*it : nullptr;
}

std::string StandardEmojiUtf8(const StandardEmoji& emoji) {
    std::string out;
    for (char32_t point : emoji.points) {
        // Zeros only fill the unused places of the array.
        if (point != 0) AppendUtf8(out, point);
    }
    return out;
}

std::string PictogramHint(std::string_view name, int code) {
    std::string hint(name);
    hint += "  ";
    const StandardEmoji* emoji = FindStandardEmoji(code);
    if (emoji == nullptr) return hint + kNoEmojiHint;
    for (char32_t point : emoji->points) {
        if (point == 0) continue;
        char cell[16];
        std::snprintf(cell, sizeof cell, "U+%04X ", static_cast<unsigned>(point));
        hint += cell;
    }
    // Each cell ends with a blank, so the name can follow directly.
    return hint.append(emoji->name);
}

InsertText ComposeEmojiPictogram(int code) {
    InsertText text{EncodePictogram(code, OutputForm::Emoji), TextEncoding::Utf8};
    if (FindStandardEmoji(code) == nullptr) {
        text.note = kNoEmojiNote + text.bytes;
    }
    return text;
}

}  // namespace kazelo
