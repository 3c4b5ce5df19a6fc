#pragma once
// Text as the search window compares it: names, readings and the query all go through
// FoldForSearch, so that what the user types and what the tables hold meet whatever the width,
// the case or the kana.
#include <string>
#include <string_view>

namespace kazelo {

// UTF-8 to code points; an invalid sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view points);

// - full-width ASCII (！ to ～) as ASCII, the ideographic space as a blank;
// - half-width katakana as full-width, a half-width voiced mark joined to its kana (ｶﾞ is ガ);
// - katakana as hiragana (ハレ is はれ; ヴ is ゔ);
// - ASCII letters in lower case;
// - vowels with a macron as the plain vowel (taifū is taifu);
// - the variation selectors U+FE0E and U+FE0F left out (a pasted ☀️ is ☀);
// - runs of blanks as one blank, none at either end.
// Everything else is kept as it is.
std::string FoldForSearch(std::string_view utf8);

}  // namespace kazelo
