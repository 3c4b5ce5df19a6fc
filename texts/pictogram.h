#pragma once
// Writing a pictogram code into the text a click inserts.
#include <string>

namespace kazelo {

// Shift-JIS form: the code's two bytes, high byte first. Numeric form: "&#63647;". Emoji form:
// the standard Unicode emoji in UTF-8 (texts/emoji.h), or the numeric form for a pictogram that
// has none.
enum class OutputForm { ShiftJis, Numeric, Emoji };

// `code` is 10000-65535 (callers pass F89F-F9B0). Returns 2 bytes (CP932), 8 bytes (ASCII) or
// the emoji's UTF-8 bytes.
std::string EncodePictogram(int code, OutputForm form);

// A pictogram button's Tag + this offset is its code.
constexpr int kPictogramTagOffset = 63000;

}  // namespace kazelo
