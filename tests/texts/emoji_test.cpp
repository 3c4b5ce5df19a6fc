// The emoji form of a click: the UTF-8 bytes of a pictogram and of an access-key link, the
// numeric stand-in with its note, and the hints.
#include "texts/emoji.h"

#include <gtest/gtest.h>

#include "bytes.h"
#include "texts/cp932.h"
#include "texts/tag_texts.h"

namespace kazelo {
namespace {

using testing::Hex;

TEST(EmojiForm, PictogramClicks) {
    const struct {
        int code;
        std::string bytes;
        std::string note;
    } cases[] = {
        {0xF89F, "\xE2\x98\x80\xEF\xB8\x8F", ""},      // 晴れ U+2600 U+FE0F
        {0xF8A4, "\xF0\x9F\x8C\x80", ""},              // 台風 U+1F300
        {0xF987, "1\xEF\xB8\x8F\xE2\x83\xA3", ""},     // １ keycap
        {0xF975, "&#63861;", "絵文字なし: &#63861;"},  // ｉモード: none
    };
    for (const auto& c : cases) {
        const InsertText text = ComposeEmojiPictogram(c.code);
        EXPECT_EQ(Hex(text.bytes), Hex(c.bytes)) << std::hex << c.code;
        EXPECT_EQ(text.encoding, TextEncoding::Utf8) << std::hex << c.code;
        EXPECT_EQ(text.note, c.note) << std::hex << c.code;
    }
}

TEST(EmojiForm, Hints) {
    EXPECT_EQ(PictogramHint("晴れ", 0xF89F), "晴れ  U+2600 U+FE0F BLACK SUN WITH RAYS");
    EXPECT_EQ(PictogramHint("１", 0xF987), "１  U+0031 U+FE0F U+20E3 KEYCAP DIGIT ONE");
    EXPECT_EQ(PictogramHint("台風", 0xF8A4), "台風  U+1F300 CYCLONE");
    EXPECT_EQ(PictogramHint("ｉモード", 0xF975), "ｉモード  Unicodeの絵文字なし");
}

// Only an access-key link with easy focus on carries a pictogram: it alone turns UTF-8, keycap
// included; every other tag text stays the CP932 text of the other forms.
TEST(EmojiForm, TagTexts) {
    const std::string head49 =
        "<!-- ボタン1を押してリンク -->\r\n<A HREF=\"URL・画像\" ACCESSKEY=\"1\">";
    const struct {
        int tag, form, easyFocus;
        std::string utf8;
        TextEncoding encoding;
    } cases[] = {
        {49, 1, 1, head49 + "1\xEF\xB8\x8F\xE2\x83\xA3文字</A><BR>\r\n", TextEncoding::Utf8},
        {59, 0, 1, "<A HREF=\"\" ACCESSKEY=\"0\">0\xEF\xB8\x8F\xE2\x83\xA3</A><BR>\r\n",
         TextEncoding::Utf8},
        {58, 0, 1, "<A HREF=\"\" ACCESSKEY=\"*\">＊</A><BR>\r\n", TextEncoding::Utf8},
        {49, 0, 0, "<A HREF=\"\" ACCESSKEY=\"1\">1.</A><BR>\r\n", TextEncoding::Cp932},
        {81, 1, 1, "<BR><!-- 改行 -->", TextEncoding::Cp932},
    };
    for (const auto& c : cases) {
        const InsertText text = ComposeTagInsert(c.tag, c.form, c.easyFocus, OutputForm::Emoji);
        const std::string expected =
            c.encoding == TextEncoding::Utf8 ? c.utf8 : Utf8ToCp932(c.utf8);
        EXPECT_EQ(Hex(text.bytes), Hex(expected)) << "tag " << c.tag;
        EXPECT_EQ(text.encoding, c.encoding) << "tag " << c.tag;
        EXPECT_TRUE(text.note.empty()) << "tag " << c.tag;
    }
}

}  // namespace
}  // namespace kazelo
