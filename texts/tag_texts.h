#pragma once
// The tag snippet table and the composition of a tag click.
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

}  // namespace kazelo
