/*
 * Runs TitleToCp932 over a table of window titles and compares the exact CP932 bytes, from
 * character conversion to the cut at 34 bytes.
 */
#include "delivery/x11/x11_title.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kazelo::x11 {
namespace {

TEST(X11Title, ConvertsAndCutsOnCharacterBoundaries) {
    struct Case {
        const char* name;
        std::string bytes;
        // False has the bytes read as Latin-1, one character each: A7 becomes the pair 81 98, E9 a
        // question mark.
        bool utf8;
        std::string cp932;
    };
    // Padding that sets the last character against the limit: 33 plus a two-byte あ makes 35, so
    // the whole character goes and 33 bytes remain, not 34.
    const std::string a32(32, 'a'), a33(33, 'a'), a34(34, 'a');
    const std::vector<Case> cases = {
        {"kanji", "メモ帳", true, "\x83\x81\x83\x82\x92\xa0"},
        {"half-width katakana are single bytes", "ｶﾅ", true, "\xb6\xc5"},
        {"pictogram from the private use area", "\xee\x98\xbe", true, "\xf8\x9f"},
        {"no CP932 code", "caf\xc3\xa9 \xe2\x82\xac", true, "caf? ?"},
        {"WM_NAME is Latin-1", "\xa7 caf\xe9", false, "\x81\x98 caf?"},
        {"a zero byte ends the title", std::string("ab\0cd", 5), true, "ab"},
        {"exactly 34 bytes", a32 + "あ", true, a32 + "\x82\xa0"},
        {"35 bytes lose the last", a34 + "b", true, a34},
        {"a double-byte character across the cut goes", a33 + "あ", true, a33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TitleToCp932(c.bytes, c.utf8), c.cp932);
    }
}

}  // namespace
}  // namespace kazelo::x11
