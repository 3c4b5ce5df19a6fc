#pragma once
// Conversion of a profile value to an integer, as the settings file is read.
#include <string_view>

namespace kazelo {

// The integer that text stands for, or fallback when it stands for none.
//
// Leading blanks (space, tab) are skipped. After them, "$", "0x", "0X", "x" or "X" starts a
// hexadecimal number of one to eight digits, taken as a 32-bit pattern ("$FFFFFFFF" is -1).
// More than eight digits give fallback, leading zeros included: a longer number does not fit the
// pattern, and cutting it would turn a typo into some unrelated value. Any other text is a decimal
// number with an optional "+" or "-". Empty text, a prefix or sign without digits, any character
// after the digits, and a decimal number outside the 32-bit signed range all give fallback.
int ProfileInteger(std::string_view text, int fallback);

}  // namespace kazelo
