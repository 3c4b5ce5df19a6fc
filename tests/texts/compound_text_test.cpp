/*
 * Checks the conversion of CP932 bytes to Compound Text with a table of input and expected bytes,
 * compared as hex. The cases cover when an escape sequence is written, how line ends are changed
 * and which input turns into a question mark.
 */
#include "texts/compound_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bytes.h"

namespace kazelo {
namespace {

// Each case: CP932 in, Compound Text out (the EUC-JP bytes of JIS X 0208 after its designation).
TEST(CompoundText, JapaneseInTheRightHalf) {
    struct Case {
        const char* what;
        std::string cp932, expected;
    };
    const std::vector<Case> cases = {
        {"ASCII as it is", "<BR>", "<BR>"},
        {"a symbol with the trail byte 5C", "\x81\x5c", "\x1b$)B\xa1\xbd"},
        {"katakana, one designation for the run", "\x83\x52\x83\x81", "\x1b$)B\xa5\xb3\xa5\xe1"},
        {"kanji across the trail byte 9F", "\x96\x7b\x95\xb6", "\x1b$)B\xcb\xdc\xca\xb8"},
        {"back to ASCII needs no switch", "\x82\xa0x\x82\xa2", "\x1b$)B\xa4\xa2x\xa4\xa4"},
        {"half-width katakana, then full width", "\xb1\x83\x41", "\x1b)I\xb1\x1b$)B\xa5\xa2"},
        {"CR LF and a lone CR become LF", "a\r\nb\rc", "a\nb\nc"},
        {"a pictogram has no JIS code", "\xf8\x9f", "?"},
        {"NEC's circled one (row 13)", "\x87\x40", "?"},
        {"IBM's extension kanji", "\xfa\x40", "?"},
        {"a cut-off lead byte", "a\x82", "a?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(testing::Hex(Cp932ToCompoundText(c.cp932)), testing::Hex(c.expected));
    }
}

}  // namespace
}  // namespace kazelo
