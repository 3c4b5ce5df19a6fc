// What one click of a tag button inserts, access-key links in every option state.
#include <gtest/gtest.h>

#include "bytes.h"
#include "texts/cp932.h"
#include "texts/tag_texts.h"

namespace kazelo {
namespace {

using testing::Bytes;
using testing::Hex;

class ComposeTagTextTest : public ::testing::Test {};

// Follows the key label in form 0, where the link gets no text of its own; 10 bytes with the CRLF.
const std::string kPlainClosing = "</A><BR>\r\n";
// Form 1 sets a two-character sample text before the same closing, 14 bytes in all. It is spelled
// in bytes so that this expected value does not pass through Utf8ToCp932.
const std::string kAnnotatedClosing = Bytes({0x95, 0xB6, 0x8E, 0x9A}) + "</A><BR>\r\n";  // 文字

// Each link's size is its slot text, label and closing added up. Tag 49 gives 25 + 2 + 10 = 37
// plain and 66 + 2 + 14 = 82 annotated. Tag 59 annotated in numeric output has an eight-character
// reference as its label, so 66 + 8 + 14 = 88. Tag 81 is no link and gets neither label nor
// closing.
TEST_F(ComposeTagTextTest, WorkedExamples) {
    struct Case {
        int tag;
        int form;
        int easyFocus;
        OutputForm output;
        std::string utf8Text;  // the whole text, pictogram bytes spliced in below
        std::size_t bytes;
    };
    // The annotated slot text of tag 49, 66 bytes once converted: 32 for the comment line with its
    // CRLF and 34 for the opening link tag.
    const std::string head49 =
        "<!-- ボタン1を押してリンク -->\r\n<A HREF=\"URL・画像\" ACCESSKEY=\"1\">";
    const Case cases[] = {
        {49, 0, 0, OutputForm::ShiftJis, "<A HREF=\"\" ACCESSKEY=\"1\">1.</A><BR>\r\n", 37},
        {49, 1, 0, OutputForm::ShiftJis, head49 + "1.文字</A><BR>\r\n", 82},
        {59, 1, 1, OutputForm::Numeric,
         "<!-- ボタン0を押してリンク -->\r\n<A HREF=\"URL・画像\" "
         "ACCESSKEY=\"0\">&#63888;文字</A><BR>\r\n",
         88},
        {58, 0, 1, OutputForm::ShiftJis, "<A HREF=\"\" ACCESSKEY=\"*\">＊</A><BR>\r\n", 37},
        {58, 0, 1, OutputForm::Numeric, "<A HREF=\"\" ACCESSKEY=\"*\">＊</A><BR>\r\n", 37},
        {60, 1, 1, OutputForm::ShiftJis,
         "<!-- ボタン#を押してリンク -->\r\n<A HREF=\"URL・画像\" "
         "ACCESSKEY=\"#\">＃文字</A><BR>\r\n",
         82},
        {60, 1, 1, OutputForm::Numeric,
         "<!-- ボタン#を押してリンク -->\r\n<A HREF=\"URL・画像\" "
         "ACCESSKEY=\"#\">＃文字</A><BR>\r\n",
         82},
        {81, 0, 1, OutputForm::Numeric, "<BR>", 4},
        {81, 1, 0, OutputForm::ShiftJis, "<BR><!-- 改行 -->", 17},
    };
    for (const Case& c : cases) {
        const std::string text = ComposeTagText(c.tag, c.form, c.easyFocus, c.output);
        EXPECT_EQ(Hex(text), Hex(Utf8ToCp932(c.utf8Text))) << "tag " << c.tag;
        // The literal count also guards the expected text: a double-byte character that failed to
        // convert would become a one-byte "?" and shorten it.
        EXPECT_EQ(text.size(), c.bytes) << "tag " << c.tag;
    }
}

TEST_F(ComposeTagTextTest, EasyFocusShiftJisLabelIsThePictogramBytes) {
    // Compared with literal bytes alone, without the slot text from TagText.
    const std::string text = ComposeTagText(50, 0, 1, OutputForm::ShiftJis);
    EXPECT_EQ(Hex(text),
              Hex("<A HREF=\"\" ACCESSKEY=\"2\">" + Bytes({0xF9, 0x88}) + kPlainClosing));
    EXPECT_EQ(text.size(), 37u);
    // The symbol keys keep their full-width bytes in both output forms.
    EXPECT_EQ(Hex(ComposeTagText(58, 0, 1, OutputForm::Numeric)),
              Hex("<A HREF=\"\" ACCESSKEY=\"*\">" + Bytes({0x81, 0x96}) + kPlainClosing));
    EXPECT_EQ(Hex(ComposeTagText(60, 0, 1, OutputForm::Numeric)),
              Hex("<A HREF=\"\" ACCESSKEY=\"#\">" + Bytes({0x81, 0x94}) + kPlainClosing));
}

// The number in a numeric label is the Shift_JIS byte pair read as one value: F9 87 is 0xF987 =
// 63879. For tags 49 to 57 that equals the tag number plus 63830, while tag 59 breaks the sequence
// and needs its own case.
TEST_F(ComposeTagTextTest, KeyLabelsOfAllTwelveLinks) {
    struct Case {
        int tag;
        std::string off;
        std::string sjis;
        std::string numeric;
    };
    // Key 0 (tag 59) is the pictogram after key 9 (F990), not 59 + 63830 = F991 "ハート".
    const Case cases[] = {
        {49, "1.", Bytes({0xF9, 0x87}), "&#63879;"},
        {50, "2.", Bytes({0xF9, 0x88}), "&#63880;"},
        {51, "3.", Bytes({0xF9, 0x89}), "&#63881;"},
        {52, "4.", Bytes({0xF9, 0x8A}), "&#63882;"},
        {53, "5.", Bytes({0xF9, 0x8B}), "&#63883;"},
        {54, "6.", Bytes({0xF9, 0x8C}), "&#63884;"},
        {55, "7.", Bytes({0xF9, 0x8D}), "&#63885;"},
        {56, "8.", Bytes({0xF9, 0x8E}), "&#63886;"},
        {57, "9.", Bytes({0xF9, 0x8F}), "&#63887;"},
        {58, "*.", Bytes({0x81, 0x96}), Bytes({0x81, 0x96})},
        {59, "0.", Bytes({0xF9, 0x90}), "&#63888;"},
        {60, "#.", Bytes({0x81, 0x94}), Bytes({0x81, 0x94})},
    };
    for (const Case& c : cases) {
        for (int form = 0; form < 2; ++form) {
            // The slot text comes from TagText, so this loop pins what is added after it: the
            // label and the closing.
            const std::string& slot = TagText(c.tag, form);
            const std::string& closing = form ? kAnnotatedClosing : kPlainClosing;
            for (const OutputForm output : {OutputForm::ShiftJis, OutputForm::Numeric}) {
                // Easy focus off: the short label whatever the output form.
                EXPECT_EQ(Hex(ComposeTagText(c.tag, form, 0, output)), Hex(slot + c.off + closing))
                    << c.tag;
                // Any non-zero easy-focus value is "on".
                const std::string& label = output == OutputForm::ShiftJis ? c.sjis : c.numeric;
                for (const int on : {1, -1, 7}) {
                    EXPECT_EQ(Hex(ComposeTagText(c.tag, form, on, output)),
                              Hex(slot + label + closing))
                        << c.tag << " easyFocus " << on;
                }
            }
        }
    }
}

TEST_F(ComposeTagTextTest, OtherTagNumbersAreTheSlotTextUnchanged) {
    // The range runs past both ends of the table (tags 0 to 99). TagText is empty out there, and
    // the composed text must be empty too, without a stray label or closing.
    for (int t = -3; t <= 102; ++t) {
        // The link tags are left out because their text does change.
        if (t >= 49 && t <= 60) continue;
        for (int form = 0; form < 2; ++form) {
            for (const int easyFocus : {0, 1}) {
                for (const OutputForm output : {OutputForm::ShiftJis, OutputForm::Numeric}) {
                    EXPECT_EQ(ComposeTagText(t, form, easyFocus, output), TagText(t, form))
                        << "tag " << t;
                }
            }
        }
    }
    // Tag 48 sits right below the links and gets no label or closing.
    EXPECT_EQ(ComposeTagText(48, 0, 1, OutputForm::ShiftJis), "<HR SIZE=\"5\" WIDTH=\"80%\">\r\n");
}

}  // namespace
}  // namespace kazelo
