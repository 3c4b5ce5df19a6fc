#pragma once
// Kazelo's text in X11's Compound Text encoding, which X programs outside a UTF-8 locale (xterm
// in an EUC-JP locale, older Motif and Xaw programs) ask the clipboard for: ASCII in the left
// half, JIS X 0208 and the half-width katakana of JIS X 0201 in the right half, each switched
// to by its ISO 2022 designation.
#include <string>
#include <string_view>

namespace kazelo {

// CP932 -> Compound Text. Line ends become LF (the encoding allows no CR). A character that
// JIS X 0208 lacks (the pictograms, NEC's and IBM's extensions) becomes "?", as in the
// clipboard's other 8-bit offers.
std::string Cp932ToCompoundText(std::string_view cp932);

}  // namespace kazelo
