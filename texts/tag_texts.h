#pragma once
// The tag snippet table, the tag buttons, and the composition of a tag click.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "insert_text.h"
#include "pictogram.h"

namespace kazelo {

constexpr int kTagSlots = 200;

// CP932 texts; slot = tag number * 2 + form (0 plain, 1 annotated).
using TagTextTable = std::array<std::string, kTagSlots>;

// Fills the 132 slots of the filled pairs of `table`, in ascending slot order; the other slots
// are left as they are.
void BuildTagTexts(TagTextTable& table);

// The table every tag click reads: built by BuildTagTexts from empty slots on the first call
// (FormCreat makes it at start-up), read-only afterwards.
const TagTextTable& TagTexts();

// Slot 2t + f of TagTexts; the empty text for a tag number outside 0-99.
const std::string& TagText(int tagNumber, int form);

// The text one click of a tag button inserts: the slot's text, and for the access-key links
// (49-60) the key label and the link closing. CP932, except for an access-key link with easy
// focus on in the emoji form: UTF-8 with the keycap emoji (ComposeTagInsert says which).
std::string ComposeTagText(int tagNumber, int form, int easyFocus, OutputForm outputForm);
InsertText ComposeTagInsert(int tagNumber, int form, int easyFocus, OutputForm outputForm);

enum class ButtonClass { BitBtn, Button };
enum class TagHandler { OnClickTag, OnClickTag_html };

struct TagButton {
    std::string_view name;  // "BitBtn169"
    ButtonClass cls;
    std::string_view caption;  // UTF-8, trailing blanks included
    std::string_view hint;     // UTF-8 tooltip
    int tag;                   // tag number 1-99
    TagHandler handler;
};

// The 66 buttons of the tag page (new-page button included), grouped as on screen:
// "リスト...", "右寄せ...", "リンク...", the Panel29 row, the colour grid.
std::span<const TagButton> TagButtons();
const TagButton* FindTagButton(std::string_view name);  // nullptr when unknown

}  // namespace kazelo
