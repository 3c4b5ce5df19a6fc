#pragma once
// The pictograms as the standard Unicode emoji that Unicode 6.0 added for them: lookup, UTF-8,
// hints, and a click's text in the emoji form.
#include <string>
#include <string_view>

#include "texts/emoji_table.h"
#include "texts/insert_text.h"

namespace kazelo {

// Said in the hint of a pictogram that has no standard emoji.
inline constexpr char kNoEmojiHint[] = "Unicodeの絵文字なし";
// The status line's note after such a pictogram went in the numeric form: this, then the text.
inline constexpr char kNoEmojiNote[] = "絵文字なし: ";

// nullptr when the pictogram `code` (0xF89F) has no exact equivalent.
const StandardEmoji* FindStandardEmoji(int code);

std::string StandardEmojiUtf8(const StandardEmoji& emoji);

// "晴れ  U+2600 U+FE0F BLACK SUN WITH RAYS"; "ｉモード  Unicodeの絵文字なし" without an emoji.
std::string PictogramHint(std::string_view name, int code);

// One click of a pictogram in the emoji form: the emoji as UTF-8; without one the numeric form
// "&#63861;", with a note that says so ("絵文字なし: &#63861;").
InsertText ComposeEmojiPictogram(int code);

}  // namespace kazelo
