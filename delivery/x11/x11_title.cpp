/*
 * Brings the title to UTF-8 first, whichever encoding it came in, so that one cut at the zero byte
 * and one CP932 conversion serve both.
 */
#include "x11_title.h"

#include "texts/cp932.h"

namespace kazelo::x11 {

std::string TitleToCp932(std::string_view bytes, bool utf8) {
    std::string unicode;
    if (utf8) {
        unicode = bytes;
    } else {
        for (unsigned char c : bytes) {
            if (c < 0x80) {
                unicode += static_cast<char>(c);
            } else {
                // Latin-1 0xE9 becomes the two UTF-8 bytes 0xC3 0xA9.
                unicode += static_cast<char>(0xC0 | (c >> 6));
                unicode += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
    }
    // Stop at a zero byte, as a C string would.
    if (auto zero = unicode.find('\0'); zero != std::string::npos) unicode.resize(zero);
    return std::string(Cp932Prefix(Utf8ToCp932(unicode), kTitleBytes));
}

}  // namespace kazelo::x11
