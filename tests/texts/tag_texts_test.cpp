/*
 * Checks the table of tag snippets, a flat array of CP932 strings where tag t keeps its plain text
 * in slot 2t and its annotated text in slot 2t + 1. TagText looks up one slot, TagTexts gives the
 * whole shared table and BuildTagTexts fills a table passed to it, so the tests hold the three
 * against each other. IsFilledTag says which tag numbers must have text and steers the loops over
 * the table. The contents are then pinned by byte counts, by literal bytes and by decoding back to
 * UTF-8.
 */
#include "texts/tag_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "bytes.h"
#include "texts/colors.h"
#include "texts/cp932.h"

namespace kazelo {
namespace {

using testing::Bytes;
using testing::Hex;

class TagTextsTest : public ::testing::Test {};

// The four ranges hold 10 + 17 + 20 + 19 = 66 tag numbers. The gaps 0, 11-20, 38-40 and 61-80 must
// stay empty in both forms. A newly filled tag needs a change here and a row in kByteCounts.
bool IsFilledTag(int t) {
    return (t >= 1 && t <= 10) || (t >= 21 && t <= 37) || (t >= 41 && t <= 60) ||
           (t >= 81 && t <= 99);
}

// Length in CP932 bytes of the plain and the annotated text of every filled tag number.
struct ByteCounts {
    int tag;
    std::size_t plain;
    std::size_t annotated;
};

// clang-format off
constexpr ByteCounts kByteCounts[] = {
    {1, 43, 120},
    {2, 11, 19},
    {3, 40, 78},
    {4, 31, 67},
    {5, 31, 67},
    {6, 40, 77},
    {7, 40, 77},
    {8, 21, 48},
    {9, 39, 66},
    {10, 17, 36},
    {21, 29, 58},
    {22, 30, 61},
    {23, 29, 54},
    {24, 46, 87},
    {25, 48, 89},
    {26, 18, 49},
    {27, 32, 67},
    {28, 35, 72},
    {29, 35, 70},
    {30, 24, 56},
    {31, 24, 54},
    {32, 24, 62},
    {33, 24, 58},
    {34, 24, 54},
    {35, 24, 60},
    {36, 24, 56},
    {37, 9, 30},
    {41, 17, 64},
    {42, 24, 73},
    {43, 21, 66},
    {44, 18, 65},
    {45, 17, 46},
    {46, 15, 44},
    {47, 18, 39},
    {48, 27, 62},
    {49, 25, 66},
    {50, 25, 66},
    {51, 25, 66},
    {52, 25, 66},
    {53, 25, 66},
    {54, 25, 66},
    {55, 25, 66},
    {56, 25, 66},
    {57, 25, 66},
    {58, 25, 66},
    {59, 25, 66},
    {60, 25, 66},
    {81, 4, 17},
    {82, 4, 19},
    {83, 12, 16},
    {84, 27, 31},
    {85, 28, 32},
    {86, 27, 31},
    {87, 27, 31},
    {88, 26, 30},
    {89, 28, 32},
    {90, 26, 30},
    {91, 26, 30},
    {92, 28, 32},
    {93, 25, 29},
    {94, 26, 30},
    {95, 28, 32},
    {96, 26, 30},
    {97, 29, 33},
    {98, 26, 30},
    {99, 27, 31},
};
// clang-format on

TEST_F(TagTextsTest, EveryFilledTextHasItsLengthInBytes) {
    // The loop below visits just the rows present, so a forgotten row would leave its tag
    // unmeasured. The count matches the 66 numbers that IsFilledTag accepts.
    ASSERT_EQ(std::size(kByteCounts), 66u);
    for (const ByteCounts& c : kByteCounts) {
        EXPECT_EQ(TagText(c.tag, 0).size(), c.plain) << "tag " << c.tag << " plain";
        // A Japanese character here counts as two bytes: tag 81 annotated is 4 for the tag, 5 for
        // the comment opening, 4 for two characters and 4 for the comment end, 17 in all.
        EXPECT_EQ(TagText(c.tag, 1).size(), c.annotated) << "tag " << c.tag << " annotated";
    }
}

TEST_F(TagTextsTest, FilledAndEmptyPairs) {
    for (int t = 0; t < 100; ++t) {
        // Two slots per tag, so tag 99 lands on 198 and 199, the last pair.
        const auto slot = static_cast<std::size_t>(2 * t);
        EXPECT_EQ(TagText(t, 0), TagTexts()[slot]);
        EXPECT_EQ(TagText(t, 1), TagTexts()[slot + 1]);
        if (IsFilledTag(t)) {
            EXPECT_FALSE(TagTexts()[slot].empty()) << t;
            EXPECT_FALSE(TagTexts()[slot + 1].empty()) << t;
            // Catches a pair whose two slots were given the same text.
            EXPECT_NE(TagTexts()[slot], TagTexts()[slot + 1]) << t;
        } else {
            EXPECT_EQ(TagTexts()[slot], "") << t;
            EXPECT_EQ(TagTexts()[slot + 1], "") << t;
        }
    }
}

TEST_F(TagTextsTest, BuildWritesOnlyTheFilledSlotsAndCanRunAgain) {
    TagTextTable table;
    // A marker instead of an empty string, because an empty text written to an unused slot would
    // otherwise go unnoticed.
    table.fill("untouched");
    BuildTagTexts(table);
    for (int t = 0; t < 100; ++t) {
        for (int f = 0; f < 2; ++f) {
            const std::string& text = table[static_cast<std::size_t>(2 * t + f)];
            if (IsFilledTag(t))
                EXPECT_NE(text, "untouched") << t;
            else
                EXPECT_EQ(text, "untouched") << t;
        }
    }
    // The unused slots still hold the marker, while the shared table has empty strings there.
    // Clearing them first makes the whole tables comparable.
    table.fill("");
    BuildTagTexts(table);
    EXPECT_EQ(table, TagTexts());
    // Slot 199 is the annotated text of tag 99: 27 bytes of markup and 4 of sample text.
    EXPECT_EQ(table[199].size(), 31u);
}

TEST_F(TagTextsTest, LookupOutsideTheTableIsEmpty) {
    // A bad tag number or form must never index past the 200 slots.
    const int badTags[] = {
        -1, -50, 100, 101, 1000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // Tag 100 would start at slot 200, one past the end. Doubling either int limit would overflow,
    // so the range has to be tested before the slot is computed.
    for (const int t : badTags) {
        EXPECT_EQ(TagText(t, 0), "") << t;
        EXPECT_EQ(TagText(t, 1), "") << t;
    }
    // Any form other than 0 is the annotated text, as a ticked check box.
    EXPECT_EQ(TagText(99, 2), TagText(99, 1));
    // The form must be tested against 0, not added to the slot: 198 - 1 would give slot 197, the
    // annotated text of tag 98, and a form of 2 would give slot 200.
    EXPECT_EQ(TagText(99, -1), TagText(99, 1));
    EXPECT_EQ(TagText(99, 0), TagTexts()[198]);
}

TEST_F(TagTextsTest, LineBreaksAreCrLfAndOnlyBlockSnippetsEndWithOne) {
    for (int t = 0; t < 100; ++t) {
        if (!IsFilledTag(t)) continue;
        // Texts that are continued or used within a line. Tag 1 stops at an open BODY tag, to
        // which ComposeNewPageText adds the colour attributes, and tags 49 to 60 stop before the
        // label that ComposeTagText adds.
        const bool inline_ = t == 1 || (t >= 49 && t <= 60) || t >= 81;
        for (int f = 0; f < 2; ++f) {
            const std::string& text = TagText(t, f);
            // The size is tested first because size() - 2 would wrap around for a shorter text and
            // substr would throw.
            const bool endsWithBreak = text.size() >= 2 && text.substr(text.size() - 2) == "\r\n";
            EXPECT_EQ(endsWithBreak, !inline_) << "tag " << t << " form " << f;
            // Scanning single bytes works in CP932 because the second byte of a character is 0x40
            // or higher, so it can't be mistaken for CR, LF, "?" or NUL. The two checks together
            // reject a lone LF as well as a lone CR.
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (text[i] == '\n') {
                    EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << t;
                }
                if (text[i] == '\r') {
                    EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << t;
                }
            }
            // Stricter than the check at the end of the text: these hold no break anywhere,
            // whereas tag 1 and the annotated links have breaks inside.
            if (t >= 81) {
                EXPECT_EQ(text.find('\n'), std::string::npos) << t;
            }
            // Nothing in the table lacks a CP932 code, so no "?" may appear.
            EXPECT_EQ(text.find('?'), std::string::npos) << t;
            EXPECT_EQ(text.find('\0'), std::string::npos) << t;
        }
    }
}

TEST_F(TagTextsTest, ExactBytesOfTextsWithEachKindOfCharacter) {
    struct Case {
        int tag;
        int form;
        std::string bytes;
    };
    // The Japanese parts are given as bytes, so an error in Utf8ToCp932 can't cancel itself out by
    // appearing on both sides.
    const std::string comment =
        Bytes({0x83, 0x52, 0x83, 0x81, 0x83, 0x93, 0x83, 0x67});  // コメント
    const std::string image = Bytes({0x89, 0xE6, 0x91, 0x9C});    // 画像
    const std::string text = Bytes({0x95, 0xB6, 0x8E, 0x9A});     // 文字
    const Case cases[] = {
        {2, 0, "<!--  -->\r\n"},  // two blanks inside the empty comment
        {2, 1, "<!-- " + comment + " -->\r\n"},
        {83, 0, "<IMG SRC=\"\">"},
        {83, 1, "<IMG SRC=\"" + image + "\">"},
        {99, 0, "<FONT COLOR=\"WHITE\"></FONT>"},
        {99, 1, "<FONT COLOR=\"WHITE\">" + text + "</FONT>"},
        {81, 1, "<BR><!-- " + Bytes({0x89, 0xFC, 0x8D, 0x73}) + " -->"},  // 改行
        {41, 1,
         "<!-- URL" + Bytes({0x81, 0x45}) + image + Bytes({0x82, 0xD6}) +  // ・ 画像 へ
             Bytes({0x83, 0x8A, 0x83, 0x93, 0x83, 0x4E}) +
             " -->\r\n"  // リンク
             "<A HREF=\"URL" +
             Bytes({0x81, 0x45}) + image + "\">" + text + Bytes({0x81, 0x45}) + image + "</A>\r\n"},
        {47, 1,
         "<HR WIDTH=\"80%\"><!-- " + Bytes({0x90, 0x85, 0x95, 0xBD, 0x90, 0xFC}) +  // 水平線
             " " + Bytes({0x95, 0x9D}) + "80% -->\r\n"},                            // 幅, ASCII %
        {30, 1,
         "<!-- " + text + Bytes({0x83, 0x54, 0x83, 0x43, 0x83, 0x59}) +  // サイズ
             Bytes({0x8D, 0xC5, 0x8F, 0xAC}) +
             "1/7 -->\r\n"  // 最小
             "<FONT SIZE=\"1\">" +
             text + "</FONT>\r\n"},
        {4, 1,
         "<!-- " + Bytes({0x8D, 0x95, 0x8A, 0xDB}) +                             // 黒丸
             Bytes({0x83, 0x8A, 0x83, 0x58, 0x83, 0x67}) + " -->\r\n<UL>\r\n" +  // リスト
             "<LI>1" + Bytes({0x8D, 0x73, 0x96, 0xDA}) + "\r\n" +                // 行目
             "<LI>2" + Bytes({0x8D, 0x73, 0x96, 0xDA}) + "\r\n" + "<LI>3" +
             Bytes({0x8D, 0x73, 0x96, 0xDA}) + "\r\n</UL>\r\n"},
        {49, 0, "<A HREF=\"\" ACCESSKEY=\"1\">"},
        {60, 0, "<A HREF=\"\" ACCESSKEY=\"#\">"},
        {1, 0, "<HTML><HEAD>\r\n<TITLE></TITLE></HEAD>\r\n<BODY"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(TagText(c.tag, c.form)), Hex(c.bytes))
            << "tag " << c.tag << " form " << c.form;
}

// These comparisons pass through Cp932ToUtf8, so a failure can lie in the table or in the decoder.
// The literal bytes of the test above don't involve the decoder and help to tell which.
TEST_F(TagTextsTest, AnnotatedTextsReadBackAsWritten) {
    // Decoding proves the conversion kept every character (one sample per page).
    EXPECT_EQ(Cp932ToUtf8(TagText(1, 1)),
              "<HTML><HEAD>\r\n<TITLE>ここへタイトルを記入</TITLE></HEAD>\r\n"
              "<!-- BGCOLOR:背景の色 TEXT:文字色 LINK:リンク文字色 -->\r\n<BODY");
    EXPECT_EQ(Cp932ToUtf8(TagText(6, 1)),
              "<!-- 英字Aリスト -->\r\n<OL TYPE=\"A\">\r\n<LI>1行目\r\n<LI>2行目\r\n<LI>3行目\r\n"
              "</OL>\r\n");
    // Tags 6 and 7 differ just in the case of the letter, in the comment and in the TYPE
    // attribute. Both are 77 bytes long, so the length check can't tell them apart.
    EXPECT_EQ(Cp932ToUtf8(TagText(7, 1)),
              "<!-- 英字aリスト -->\r\n<OL TYPE=\"a\">\r\n<LI>1行目\r\n<LI>2行目\r\n<LI>3行目\r\n"
              "</OL>\r\n");
    EXPECT_EQ(Cp932ToUtf8(TagText(24, 1)),
              "<!-- 画像左・文章右回込み -->\r\n<IMG SRC=\"画像\" ALIGN=\"LEFT\">\r\n文章\r\n"
              "<BR CLEAR=\"LEFT\">\r\n");
    EXPECT_EQ(Cp932ToUtf8(TagText(48, 1)),
              "<HR SIZE=\"5\" WIDTH=\"80%\"><!-- 水平線 太さ5ピクセル 幅80% -->\r\n");
    EXPECT_EQ(Cp932ToUtf8(TagText(58, 1)),
              "<!-- ボタン*を押してリンク -->\r\n<A HREF=\"URL・画像\" ACCESSKEY=\"*\">");
    EXPECT_EQ(Cp932ToUtf8(TagText(82, 1)), "<HR><!-- 水平線 -->");
}

TEST_F(TagTextsTest, ShortestAndLongestTexts) {
    // Starting at the largest and smallest possible values lets the first non-empty text set both.
    std::size_t shortest = SIZE_MAX, longest = 0;
    for (const std::string& text : TagTexts()) {
        // Unused slots would otherwise bring the minimum down to 0.
        if (text.empty()) continue;
        shortest = std::min(shortest, text.size());
        longest = std::max(longest, text.size());
    }
    EXPECT_EQ(shortest, 4u);
    // The annotated page head of tag 1.
    EXPECT_EQ(longest, 120u);
    EXPECT_EQ(TagText(81, 0), "<BR>");
    EXPECT_EQ(TagText(82, 0), "<HR>");
}

}  // namespace
}  // namespace kazelo
