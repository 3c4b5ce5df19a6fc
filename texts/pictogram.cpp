#include "texts/pictogram.h"

#include "texts/emoji.h"

namespace kazelo {

std::string EncodePictogram(int code, OutputForm form) {
    if (form == OutputForm::ShiftJis) {
        // The raw bytes, lead byte first; no conversion, the handset reads them as they are.
        return std::string{static_cast<char>((code >> 8) & 0xFF), static_cast<char>(code & 0xFF)};
    }
    if (form == OutputForm::Emoji) {
        if (const StandardEmoji* emoji = FindStandardEmoji(code)) return StandardEmojiUtf8(*emoji);
    }
    return "&#" + std::to_string(code) + ";";
}

}  // namespace kazelo
