#pragma once
// What an entry of the search inserts: the same composition as a click on its button, with the
// options the palette shows at the moment.
#include <array>
#include <string>

#include "texts/insert_text.h"
#include "texts/pictogram.h"
#include "texts/search/catalogue.h"

namespace kazelo {

// The palette's options that a click reads.
struct InsertOptions {
    OutputForm pictogramForm = OutputForm::ShiftJis;  // the radios and the emoji item
    int tagForm = 1;                                  // 1: annotated (CheckBox1 ticked)
    int easyFocus = 0;
    std::array<int, 3> colors{15, 0, 9};  // the new page's three colour boxes
    std::string colorName;                // ColorName; the new page updates it
};

// The text a click on the entry's button would insert now.
InsertText ComposeEntry(const SearchEntry& entry, InsertOptions& options);

// The text as one line for the result list (UTF-8): a pictogram in the Shift-JIS form as
// "Shift-JIS F8 9F" (its character has no face outside the handset), line ends as "↵", cut
// to `maxChars` characters with "…".
std::string InsertPreview(const SearchEntry& entry, const InsertText& text,
                          std::size_t maxChars = 48);

}  // namespace kazelo
