// The tag snippet table: the 66 filled pairs written in UTF-8, converted to CP932 once by
// BuildTagTexts, and the composition of a tag click (access-key links get a key label and a
// link closing).
#include "texts/tag_texts.h"

#include "texts/cp932.h"

namespace kazelo {

namespace {

// One row of the table: a tag number and its two snippets in UTF-8. The views point at string
// literals, so they stay valid for the whole run. The rows for 49-60 stop after the opening <A
// ...>; ComposeTagInsert adds the label and the closing.
struct TagPair {
    // Must stay below kTagSlots / 2, since BuildTagTexts uses it as an index without a check.
    int tag;
    std::string_view plain;      // slot 2 * tag
    std::string_view annotated;  // slot 2 * tag + 1
};

// clang-format off
constexpr TagPair kTagPairs[] = {
    // Page "リスト..." (Mtab3Sub1)
    {1, "<HTML><HEAD>\r\n<TITLE></TITLE></HEAD>\r\n<BODY",
         "<HTML><HEAD>\r\n<TITLE>ここへタイトルを記入</TITLE></HEAD>\r\n<!-- BGCOLOR:背景の色 TEXT:文字色 LINK:リンク文字色 -->\r\n<BODY"},
    {2, "<!--  -->\r\n",
         "<!-- コメント -->\r\n"},
    {3, "<DL><DT>\r\n<DD>\r\n<DD>\r\n<DD>\r\n</DT></DL>\r\n",
         "<!-- 左空きリスト -->\r\n<DL><DT>\r\n<DD>1行目\r\n<DD>2行目\r\n<DD>3行目\r\n</DT></DL>\r\n"},
    {4, "<UL>\r\n<LI>\r\n<LI>\r\n<LI>\r\n</UL>\r\n",
         "<!-- 黒丸リスト -->\r\n<UL>\r\n<LI>1行目\r\n<LI>2行目\r\n<LI>3行目\r\n</UL>\r\n"},
    {5, "<OL>\r\n<LI>\r\n<LI>\r\n<LI>\r\n</OL>\r\n",
         "<!-- 番号リスト -->\r\n<OL>\r\n<LI>1行目\r\n<LI>2行目\r\n<LI>3行目\r\n</OL>\r\n"},
    {6, "<OL TYPE=\"A\">\r\n<LI>\r\n<LI>\r\n<LI>\r\n</OL>\r\n",
         "<!-- 英字Aリスト -->\r\n<OL TYPE=\"A\">\r\n<LI>1行目\r\n<LI>2行目\r\n<LI>3行目\r\n</OL>\r\n"},
    {7, "<OL TYPE=\"a\">\r\n<LI>\r\n<LI>\r\n<LI>\r\n</OL>\r\n",
         "<!-- 英字aリスト -->\r\n<OL TYPE=\"a\">\r\n<LI>1行目\r\n<LI>2行目\r\n<LI>3行目\r\n</OL>\r\n"},
    {8, "<MARQUEE></MARQUEE>\r\n",
         "<!-- 左スクロール -->\r\n<MARQUEE>文字</MARQUEE>\r\n"},
    {9, "<MARQUEE DIRECTION=\"RIGHT\"></MARQUEE>\r\n",
         "<!-- 右スクロール -->\r\n<MARQUEE DIRECTION=\"RIGHT\">文字</MARQUEE>\r\n"},
    {10, "<BLINK></BLINK>\r\n",
         "<!-- 点滅 -->\r\n<BLINK>文字</BLINK>\r\n"},
    // Page "右寄せ..." (Mtab3Sub2)
    {21, "<DIV ALIGN=\"RIGHT\">\r\n</DIV>\r\n",
         "<!-- 右寄せ -->\r\n<DIV ALIGN=\"RIGHT\">\r\n文字・画像\r\n</DIV>\r\n"},
    {22, "<DIV ALIGN=\"CENTER\">\r\n</DIV>\r\n",
         "<!-- 中央寄せ -->\r\n<DIV ALIGN=\"CENTER\">\r\n文字・画像\r\n</DIV>\r\n"},
    {23, "<BLOCKQUOTE>\r\n</BLOCKQUOTE>\r\n",
         "<!-- 両端揃え -->\r\n<BLOCKQUOTE>\r\n文字\r\n</BLOCKQUOTE>\r\n"},
    {24, "<IMG SRC=\"\" ALIGN=\"LEFT\">\r\n<BR CLEAR=\"LEFT\">\r\n",
         "<!-- 画像左・文章右回込み -->\r\n<IMG SRC=\"画像\" ALIGN=\"LEFT\">\r\n文章\r\n<BR CLEAR=\"LEFT\">\r\n"},
    {25, "<IMG SRC=\"\" ALIGN=\"RIGHT\">\r\n<BR CLEAR=\"RIGHT\">\r\n",
         "<!-- 画像右・文章左回込み -->\r\n<IMG SRC=\"画像\" ALIGN=\"RIGHT\">\r\n文章\r\n<BR CLEAR=\"RIGHT\">\r\n"},
    {26, "<BR CLEAR=\"ALL\">\r\n",
         "<!-- 文章左右回り込み解除 -->\r\n<BR CLEAR=\"ALL\">\r\n"},
    {27, "<IMG SRC=\"\" ALIGN=\"TOP\">\r\n<BR>\r\n",
         "<!-- 画像左・文字右上 -->\r\n<IMG SRC=\"画像\" ALIGN=\"TOP\">文字\r\n<BR>\r\n"},
    {28, "<IMG SRC=\"\" ALIGN=\"MIDDLE\">\r\n<BR>\r\n",
         "<!-- 画像左・文字右中央 -->\r\n<IMG SRC=\"画像\" ALIGN=\"MIDDLE\">文字\r\n<BR>\r\n"},
    {29, "<IMG SRC=\"\" ALIGN=\"BOTTOM\">\r\n<BR>\r\n",
         "<!-- 画像左・文字右下 -->\r\n<IMG SRC=\"画像\" ALIGN=\"BOTTOM\">文字\r\n<BR>\r\n"},
    {30, "<FONT SIZE=\"1\"></FONT>\r\n",
         "<!-- 文字サイズ最小1/7 -->\r\n<FONT SIZE=\"1\">文字</FONT>\r\n"},
    {31, "<FONT SIZE=\"2\"></FONT>\r\n",
         "<!-- 文字サイズ小2/7 -->\r\n<FONT SIZE=\"2\">文字</FONT>\r\n"},
    {32, "<FONT SIZE=\"3\"></FONT>\r\n",
         "<!-- 文字サイズデフォルト3/7 -->\r\n<FONT SIZE=\"3\">文字</FONT>\r\n"},
    {33, "<FONT SIZE=\"4\"></FONT>\r\n",
         "<!-- 文字サイズやや大4/7 -->\r\n<FONT SIZE=\"4\">文字</FONT>\r\n"},
    {34, "<FONT SIZE=\"5\"></FONT>\r\n",
         "<!-- 文字サイズ大5/7 -->\r\n<FONT SIZE=\"5\">文字</FONT>\r\n"},
    {35, "<FONT SIZE=\"6\"></FONT>\r\n",
         "<!-- 文字サイズかなり大6/7 -->\r\n<FONT SIZE=\"6\">文字</FONT>\r\n"},
    {36, "<FONT SIZE=\"7\"></FONT>\r\n",
         "<!-- 文字サイズ最大7/7 -->\r\n<FONT SIZE=\"7\">文字</FONT>\r\n"},
    {37, "<B></B>\r\n",
         "<!-- 太文字 -->\r\n<B>文字</B>\r\n"},
    // Page "リンク..." (Mtab3Sub3); 49-60 are the access-key openers
    {41, "<A HREF=\"\"></A>\r\n",
         "<!-- URL・画像へリンク -->\r\n<A HREF=\"URL・画像\">文字・画像</A>\r\n"},
    {42, "<A HREF=\"MAILTO:\"></A>\r\n",
         "<!-- メールへリンク -->\r\n<A HREF=\"MAILTO:メールアドレス\">文字・画像</A>\r\n"},
    {43, "<A HREF=\"TEL:\"></A>\r\n",
         "<!-- 電話番号へリンク -->\r\n<A HREF=\"TEL:電話番号\">文字・画像</A>\r\n"},
    {44, "<A HREF=\"#\"></A>\r\n",
         "<!-- マーカーへリンク -->\r\n<A HREF=\"#マーカー名\">文字・画像</A>\r\n"},
    {45, "<A NAME=\"\"></A>\r\n",
         "<!-- マーカー -->\r\n<A NAME=\"マーカー名\"></A>\r\n"},
    {46, "<HR SIZE=\"5\">\r\n",
         "<HR SIZE=\"5\"><!-- 水平線 太さ5ピクセル -->\r\n"},
    {47, "<HR WIDTH=\"80%\">\r\n",
         "<HR WIDTH=\"80%\"><!-- 水平線 幅80% -->\r\n"},
    {48, "<HR SIZE=\"5\" WIDTH=\"80%\">\r\n",
         "<HR SIZE=\"5\" WIDTH=\"80%\"><!-- 水平線 太さ5ピクセル 幅80% -->\r\n"},
    {49, "<A HREF=\"\" ACCESSKEY=\"1\">",
         "<!-- ボタン1を押してリンク -->\r\n<A HREF=\"URL・画像\" ACCESSKEY=\"1\">"},
    {50, "<A HREF=\"\" ACCESSKEY=\"2\">",
         "<!-- ボタン2を押してリンク -->\r\n<A HREF=\"URL・画像\" ACCESSKEY=\"2\">"},
    {51, "<A HREF=\"\" ACCESSKEY=\"3\">",
         "<!-- ボタン3を押してリンク -->\r\n<A HREF=\"URL・画像\" ACCESSKEY=\"3\">"},
    {52, "<A HREF=\"\" ACCESSKEY=\"4\">",
         "<!-- ボタン4を押してリンク -->\r\n<A HREF=\"URL・画像\" ACCESSKEY=\"4\">"},
    {53, "<A HREF=\"\" ACCESSKEY=\"5\">",
         "<!-- ボタン5を押してリンク -->\r\n<A HREF=\"URL・画像\" ACCESSKEY=\"5\">"},
    {54, "<A HREF=\"\" ACCESSKEY=\"6\">",
         "<!-- ボタン6を押してリンク -->\r\n<A HREF=\"URL・画像\" ACCESSKEY=\"6\">"},
    {55, "<A HREF=\"\" ACCESSKEY=\"7\">",
         "<!-- ボタン7を押してリンク -->\r\n<A HREF=\"URL・画像\" ACCESSKEY=\"7\">"},
    {56, "<A HREF=\"\" ACCESSKEY=\"8\">",
         "<!-- ボタン8を押してリンク -->\r\n<A HREF=\"URL・画像\" ACCESSKEY=\"8\">"},
    {57, "<A HREF=\"\" ACCESSKEY=\"9\">",
         "<!-- ボタン9を押してリンク -->\r\n<A HREF=\"URL・画像\" ACCESSKEY=\"9\">"},
    {58, "<A HREF=\"\" ACCESSKEY=\"*\">",
         "<!-- ボタン*を押してリンク -->\r\n<A HREF=\"URL・画像\" ACCESSKEY=\"*\">"},
    {59, "<A HREF=\"\" ACCESSKEY=\"0\">",
         "<!-- ボタン0を押してリンク -->\r\n<A HREF=\"URL・画像\" ACCESSKEY=\"0\">"},
    {60, "<A HREF=\"\" ACCESSKEY=\"#\">",
         "<!-- ボタン#を押してリンク -->\r\n<A HREF=\"URL・画像\" ACCESSKEY=\"#\">"},
    // Row Panel29
    {81, "<BR>",
         "<BR><!-- 改行 -->"},
    {82, "<HR>",
         "<HR><!-- 水平線 -->"},
    {83, "<IMG SRC=\"\">",
         "<IMG SRC=\"画像\">"},
    // Colour grid Panel27
    {84, "<FONT COLOR=\"BLACK\"></FONT>",
         "<FONT COLOR=\"BLACK\">文字</FONT>"},
    {85, "<FONT COLOR=\"MAROON\"></FONT>",
         "<FONT COLOR=\"MAROON\">文字</FONT>"},
    {86, "<FONT COLOR=\"GREEN\"></FONT>",
         "<FONT COLOR=\"GREEN\">文字</FONT>"},
    {87, "<FONT COLOR=\"OLIVE\"></FONT>",
         "<FONT COLOR=\"OLIVE\">文字</FONT>"},
    {88, "<FONT COLOR=\"NAVY\"></FONT>",
         "<FONT COLOR=\"NAVY\">文字</FONT>"},
    {89, "<FONT COLOR=\"PURPLE\"></FONT>",
         "<FONT COLOR=\"PURPLE\">文字</FONT>"},
    {90, "<FONT COLOR=\"TEAL\"></FONT>",
         "<FONT COLOR=\"TEAL\">文字</FONT>"},
    {91, "<FONT COLOR=\"GRAY\"></FONT>",
         "<FONT COLOR=\"GRAY\">文字</FONT>"},
    {92, "<FONT COLOR=\"SILVER\"></FONT>",
         "<FONT COLOR=\"SILVER\">文字</FONT>"},
    {93, "<FONT COLOR=\"RED\"></FONT>",
         "<FONT COLOR=\"RED\">文字</FONT>"},
    {94, "<FONT COLOR=\"LIME\"></FONT>",
         "<FONT COLOR=\"LIME\">文字</FONT>"},
    {95, "<FONT COLOR=\"YELLOW\"></FONT>",
         "<FONT COLOR=\"YELLOW\">文字</FONT>"},
    {96, "<FONT COLOR=\"BLUE\"></FONT>",
         "<FONT COLOR=\"BLUE\">文字</FONT>"},
    {97, "<FONT COLOR=\"FUCHSIA\"></FONT>",
         "<FONT COLOR=\"FUCHSIA\">文字</FONT>"},
    {98, "<FONT COLOR=\"AQUA\"></FONT>",
         "<FONT COLOR=\"AQUA\">文字</FONT>"},
    {99, "<FONT COLOR=\"WHITE\"></FONT>",
         "<FONT COLOR=\"WHITE\">文字</FONT>"},
};
// clang-format on

constexpr int kFirstAccessKeyTag = 49;
// The range is inclusive: twelve tags, one for each character of kKeys in PlainKeyLabel.
constexpr int kLastAccessKeyTag = 60;
// The keys run 1-9, *, 0, #, so the star stands between 9 and 0 and these three tags need cases of
// their own.
constexpr int kStarKeyTag = 58;
constexpr int kZeroKeyTag = 59;
constexpr int kHashKeyTag = 60;
// Keys 1-9 use the digit pictograms F987-F98F (tag + 63830); key 0 uses F990, the one after 9.
constexpr int kDigitPictogramOffset = 63830;
// 0xF990. The offset alone would turn tag 59 into 63889 (F991), because the star's tag 58 takes
// the number after key 9.
constexpr int kZeroPictogram = 63888;

// Two slots a tag make 100 valid numbers, 0 to 99. A valid number may still have no row in
// kTagPairs, such as 11, and its slots are then empty in TagTexts.
bool IsTagNumber(int tagNumber) {
    return tagNumber >= 0 && tagNumber < kTagSlots / 2;
}

// Key label of an access-key link while easy focus is off: "1." ... "9.", "*.", "0.", "#.".
std::string PlainKeyLabel(int tagNumber) {
    // The tag must be within 49-60, which ComposeTagInsert checks before it calls: 49 takes index
    // 0, "1", and 60 takes index 11, "#".
    static constexpr std::string_view kKeys = "123456789*0#";
    return std::string{kKeys[static_cast<std::size_t>(tagNumber - kFirstAccessKeyTag)], '.'};
}

// Key label of an access-key link while easy focus is on. The star and the number sign come back
// as CP932 whatever the form, so a caller that builds UTF-8 has to convert these two but not the
// digits.
std::string EasyFocusKeyLabel(int tagNumber, OutputForm outputForm) {
    if (tagNumber == kStarKeyTag) return "\x81\x96";  // full-width asterisk in either output form
    if (tagNumber == kHashKeyTag) return "\x81\x94";  // full-width number sign
    // Tag 49 gives 49 + 63830 = 63879, which is F987, the pictogram of key 1.
    const int code = tagNumber == kZeroKeyTag ? kZeroPictogram : tagNumber + kDigitPictogramOffset;
    return EncodePictogram(code, outputForm);
}

// Ends the link that the snippets of tags 49-60 leave open. The annotated form also puts the
// placeholder text between the key label and </A>. Both strings are CP932 and live in statics, so
// the returned reference stays valid.
const std::string& LinkClosing(bool annotated) {
    static const std::string plain = "</A><BR>\r\n";
    static const std::string withPlaceholder = Utf8ToCp932("文字</A><BR>\r\n");
    return annotated ? withPlaceholder : plain;
}

}  // namespace

// Writes only the slots that have a row and clears nothing, so the caller must pass empty strings
// if the others are to read as empty.
void BuildTagTexts(TagTextTable& table) {
    // The table is in ascending tag order, so the slots are written in ascending order.
    for (const TagPair& pair : kTagPairs) {
        // The highest tag, 99, fills slots 198 and 199, the last two of the array.
        table[static_cast<std::size_t>(2 * pair.tag)] = Utf8ToCp932(pair.plain);
        table[static_cast<std::size_t>(2 * pair.tag + 1)] = Utf8ToCp932(pair.annotated);
    }
}

const TagTextTable& TagTexts() {
    // A function-local static is initialised once, even when several threads make the first call
    // together, and the references that TagText hands out stay valid afterwards.
    static const TagTextTable table = [] {
        // No braces are needed: std::string's default constructor leaves each slot empty.
        TagTextTable built;
        BuildTagTexts(built);
        return built;
    }();
    return table;
}

// Any non-zero form selects the annotated text, as a ticked check box does; a tag number outside
// the table yields the empty text, like an empty pair.
const std::string& TagText(int tagNumber, int form) {
    // Static, because the function returns a reference and a local string would be gone by then.
    static const std::string kEmpty;
    if (!IsTagNumber(tagNumber)) return kEmpty;
    // Form is reduced to 0 or 1 before it is added. For tag 81, form 0 reads slot 162 and forms 1
    // and 2 both read 163; adding 2 as it is would reach slot 164, the plain text of tag 82.
    return TagTexts()[static_cast<std::size_t>(2 * tagNumber + (form != 0 ? 1 : 0))];
}

// Drops the encoding that ComposeTagInsert reports. A caller that has to tell UTF-8 from CP932
// must call that one instead.
std::string ComposeTagText(int tagNumber, int form, int easyFocus, OutputForm outputForm) {
    return ComposeTagInsert(tagNumber, form, easyFocus, outputForm).bytes;
}

// Builds the inserted text in up to three parts: the snippet, the key label and the link closing.
// Any easyFocus other than 0 counts as on. Only the last return marks the result as UTF-8.
InsertText ComposeTagInsert(int tagNumber, int form, int easyFocus, OutputForm outputForm) {
    std::string text = TagText(tagNumber, form);
    // Ordinary tags are complete as they stand. A tag number outside the table leaves here too,
    // with an empty text.
    if (tagNumber < kFirstAccessKeyTag || tagNumber > kLastAccessKeyTag) return {text};
    // Here the output form plays no part, as the label is plain ASCII. Tag 49 in plain form gives
    // <A HREF="" ACCESSKEY="1">1.</A><BR> and a line break.
    if (easyFocus == 0) return {text + PlainKeyLabel(tagNumber) + LinkClosing(form != 0)};
    // In the other forms the label is joined to the CP932 snippet without conversion.
    if (outputForm != OutputForm::Emoji) {
        return {text + EasyFocusKeyLabel(tagNumber, outputForm) + LinkClosing(form != 0)};
    }
    // The keycap emoji have no CP932 bytes: the whole text goes as UTF-8.
    const bool digit = tagNumber != kStarKeyTag && tagNumber != kHashKeyTag;
    const std::string label = digit ? EasyFocusKeyLabel(tagNumber, OutputForm::Emoji)
                                    : Cp932ToUtf8(EasyFocusKeyLabel(tagNumber, outputForm));
    // The parts are converted one by one because the label is already UTF-8 at this point; passing
    // the joined string through Cp932ToUtf8 would read the label's bytes as CP932 and garble it.
    return {Cp932ToUtf8(text) + label + Cp932ToUtf8(LinkClosing(form != 0)), TextEncoding::Utf8};
}

}  // namespace kazelo
