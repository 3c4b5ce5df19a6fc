#pragma once
// A click's text together with its encoding, on its way to the clipboard.
#include <string>

namespace kazelo {

enum class TextEncoding {
    Cp932,  // offered as the Shift-JIS bytes and as Unicode text
    Utf8,   // offered as Unicode text only (the standard emoji have no Shift-JIS bytes)
};

struct InsertText {
    std::string bytes;
    TextEncoding encoding = TextEncoding::Cp932;
    // UTF-8, for the status line once the text has been delivered; empty: nothing to say.
    std::string note{};
};

}  // namespace kazelo
