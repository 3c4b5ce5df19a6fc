/*
 * Composes the text that a search entry inserts and shortens it to one line for the result list.
 * ComposeEntry picks the composer by the entry's kind and passes on the palette's options; its
 * InsertText carries the encoding that InsertPreview needs to read the bytes.
 */
#include "texts/search/entry_text.h"

#include <cstdio>

#include "app/buttons/tag_buttons.h"
#include "texts/colors.h"
#include "texts/cp932.h"
#include "texts/emoji.h"
#include "texts/search/fold.h"
#include "texts/tag_texts.h"

namespace kazelo {

InsertText ComposeEntry(const SearchEntry& entry, InsertOptions& options) {
    switch (entry.key.kind) {
        case EntryKind::Pictogram:
            // This path marks the text as UTF-8 and can add a note; the InsertText below keeps the
            // default, Cp932.
            if (options.pictogramForm == OutputForm::Emoji)
                return ComposeEmojiPictogram(entry.key.id);
            return InsertText{EncodePictogram(entry.key.id, options.pictogramForm)};
        case EntryKind::Symbol:
            // Lead byte first: 0x819A becomes 81 9A.
            return InsertText{std::string{static_cast<char>(entry.key.id >> 8),
                                          static_cast<char>(entry.key.id & 0xFF)}};
        case EntryKind::Tag: {
            const TagButton* button = FindTagButton(entry.button);
            // The button's handler, not the tag number, tells whether the entry makes a new page.
            if (button && button->handler == TagHandler::OnClickTag_html) {
                return InsertText{ComposeNewPageText(entry.key.id, options.tagForm,
                                                     options.colors[0], options.colors[1],
                                                     options.colors[2], options.colorName)};
            }
            return ComposeTagInsert(entry.key.id, options.tagForm, options.easyFocus,
                                    options.pictogramForm);
        }
    }
    return {};
}

std::string InsertPreview(const SearchEntry& entry, const InsertText& text, std::size_t maxChars) {
    // Two bytes mean the Shift-JIS form, as the numeric form has eight.
    if (entry.key.kind == EntryKind::Pictogram && text.encoding == TextEncoding::Cp932 &&
        text.bytes.size() == 2) {
        char line[32];
        std::snprintf(line, sizeof line, "Shift-JIS %02X %02X",
                      static_cast<unsigned char>(text.bytes[0]),
                      static_cast<unsigned char>(text.bytes[1]));
        return line;
    }
    const std::string utf8 =
        text.encoding == TextEncoding::Cp932 ? Cp932ToUtf8(text.bytes) : text.bytes;
    std::u32string shown;
    for (char32_t c : DecodeUtf8(utf8)) {
        // Dropping CR makes a CRLF pair show as a single "↵".
        if (c == U'\r') continue;
        shown.push_back(c == U'\n' ? U'↵' : c);
    }
    if (shown.size() > maxChars) {
        // Counts code points, so no character is split. At the default of 48, 47 remain before the
        // "…"; maxChars must be at least 1.
        shown.resize(maxChars - 1);
        shown.push_back(U'…');
    }
    return EncodeUtf8(shown);
}

}  // namespace kazelo
