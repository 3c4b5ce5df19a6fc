/*
 * Checks the sixteen-colour table and the new-page HTML that is built from it. The table tests
 * compare names, RGB values and item texts, and what the lookups do with an index outside 0 to 15.
 * The page tests pass background, text and link indexes to ComposeNewPageText and compare the
 * CP932 result byte by byte or by length. ColorName ties the calls together: a lookup that finds a
 * colour overwrites it, and one that does not leaves the earlier name to be used again.
 */
#include "texts/colors.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bytes.h"
#include "texts/cp932.h"
#include "texts/tag_texts.h"

namespace kazelo {
namespace {

using testing::Bytes;
using testing::Hex;

// GoogleTest builds a new fixture object for each test, so a name left by one test cannot reach
// the next, though it does carry over between calls within a test.
class NewPageTest : public ::testing::Test {
  protected:
    std::string ColorName;  // empty, as at program start
};

// Everything after the BODY attributes.
const std::string kPageTail =
    "<!-- " + Bytes({0x96, 0x7B, 0x95, 0xB6, 0x82, 0xB1, 0x82, 0xB1, 0x82, 0xA9, 0x82, 0xE7}) +
    " -->\r\n\r\n\r\n\r\n\r\n\r\n<!-- " +
    Bytes({0x96, 0x7B, 0x95, 0xB6, 0x82, 0xB1, 0x82, 0xB1, 0x82, 0xDC, 0x82, 0xC5}) +
    " -->\r\n</BODY></HTML>";

TEST(ColorTable, NamesPreviewsAndItemTexts) {
    const char* names[] = {"BLACK", "MAROON",  "GREEN",  "OLIVE", "NAVY", "PURPLE",
                           "TEAL",  "GRAY",    "SILVER", "RED",   "LIME", "YELLOW",
                           "BLUE",  "FUCHSIA", "AQUA",   "WHITE"};
    // Red is in the high byte: entry 9, RED, is 0xFF0000 and entry 12, BLUE, is 0x0000FF.
    const std::uint32_t rgb[] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                 0x008080, 0x808080, 0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00,
                                 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    std::set<std::uint32_t> previews;
    for (int i = 0; i < kColorCount; ++i) {
        const ColorEntry& e = ColorTable()[static_cast<std::size_t>(i)];
        EXPECT_EQ(e.htmlName, names[i]) << i;
        EXPECT_EQ(e.rgb, rgb[i]) << e.htmlName;
        EXPECT_EQ(PreviewColor(i), rgb[i]) << e.htmlName;
        previews.insert(e.rgb);
    }
    EXPECT_EQ(ColorTable()[3].itemText, "ｵﾘｰﾌﾞ");
    // The item text is held as UTF-8 half-width katakana, which becomes one byte per character in
    // CP932; the voiced mark is a character of its own, DE, hence five bytes.
    EXPECT_EQ(Hex(Utf8ToCp932(ColorTable()[3].itemText)), "B5 D8 B0 CC DE");
    EXPECT_EQ(ColorTable()[0].itemText, "黒");
    EXPECT_EQ(ColorTable()[15].itemText, "白");
    // "No colour" must not look like any real colour.
    EXPECT_EQ(previews.count(kNoColorPreview), 0u);
}

TEST(ColorTable, PreviewOutsideTheTableIsTheNoColourGrey) {
    for (const int index : {-1, -2, 16, 17, 1000, std::numeric_limits<int>::min()})
        EXPECT_EQ(PreviewColor(index), kNoColorPreview) << index;
}

TEST(ColorTable, SetColorNameKeepsTheNameForIndexesOutsideTheTable) {
    std::string ColorName;
    SetColorName(-1, ColorName);
    EXPECT_EQ(ColorName, "");
    SetColorName(13, ColorName);
    EXPECT_EQ(ColorName, "FUCHSIA");
    // -1 and 16 lie just outside either end of the table. The name set by index 13 must survive
    // all four calls.
    for (const int index : {-1, 16, 99, -100}) {
        SetColorName(index, ColorName);
        EXPECT_EQ(ColorName, "FUCHSIA") << index;
    }
    SetColorName(0, ColorName);
    EXPECT_EQ(ColorName, "BLACK");
}

TEST_F(NewPageTest, DefaultColoursPlainForm) {
    // The second argument picks the plain (0) or annotated (1) head. The next three are background
    // 15 WHITE, text 0 BLACK and link 9 RED.
    const std::string text = ComposeNewPageText(1, 0, 15, 0, 9, ColorName);
    EXPECT_EQ(Hex(text), Hex("<HTML><HEAD>\r\n<TITLE></TITLE></HEAD>\r\n"
                             "<BODY BGCOLOR=\"WHITE\" TEXT=\"BLACK\" LINK=\"RED\">\r\n" +
                             kPageTail));
    EXPECT_EQ(text.size(), 156u);
    EXPECT_EQ(ColorName, "RED");  // the link colour is looked up last
}

TEST_F(NewPageTest, DefaultColoursAnnotatedForm) {
    const std::string text = ComposeNewPageText(1, 1, 15, 0, 9, ColorName);
    EXPECT_EQ(text.size(), 233u);
    // The annotated head is the 120 bytes of TagText(1, 1); the attributes start right behind it
    // with a blank.
    EXPECT_EQ(text.substr(0, 120), TagText(1, 1));
    EXPECT_EQ(Hex(text.substr(120)),
              Hex(" BGCOLOR=\"WHITE\" TEXT=\"BLACK\" LINK=\"RED\">\r\n" + kPageTail));
}

TEST_F(NewPageTest, LengthIsHeadPlusHundredPlusNames) {
    for (int bg = 0; bg < kColorCount; ++bg) {
        for (int fg = 0; fg < kColorCount; fg += 5) {
            // The plain head up to "<BODY" is 43 bytes. The 100 are 30 for the attributes without
            // their names, including the closing bracket and CR LF, and 70 for kPageTail. With bg
            // and fg 0 and link 2 the names add 5 + 5 + 5, so the sizes are 158 and 235.
            const std::size_t names = ColorTable()[static_cast<std::size_t>(bg)].htmlName.size() +
                                      ColorTable()[static_cast<std::size_t>(fg)].htmlName.size() +
                                      ColorTable()[2].htmlName.size();
            EXPECT_EQ(ComposeNewPageText(1, 0, bg, fg, 2, ColorName).size(), 43 + 100 + names);
            EXPECT_EQ(ComposeNewPageText(1, 1, bg, fg, 2, ColorName).size(), 120 + 100 + names);
        }
    }
}

TEST_F(NewPageTest, UnselectedBoxesRepeatTheNameLookedUpBefore) {
    struct Case {
        int bg, text, link;
        const char* body;
    };
    // Run in order: each click starts from the ColorName the previous one left behind.
    const Case clicks[] = {
        {-1, -1, -1, "<BODY BGCOLOR=\"\" TEXT=\"\" LINK=\"\">"},  // nothing looked up yet
        {0, 0, 0, "<BODY BGCOLOR=\"BLACK\" TEXT=\"BLACK\" LINK=\"BLACK\">"},
        {3, -1, 12, "<BODY BGCOLOR=\"OLIVE\" TEXT=\"OLIVE\" LINK=\"BLUE\">"},
        {-1, 5, -1, "<BODY BGCOLOR=\"BLUE\" TEXT=\"PURPLE\" LINK=\"PURPLE\">"},
        {-1, -1, -1, "<BODY BGCOLOR=\"PURPLE\" TEXT=\"PURPLE\" LINK=\"PURPLE\">"},
        {16, 99, -7, "<BODY BGCOLOR=\"PURPLE\" TEXT=\"PURPLE\" LINK=\"PURPLE\">"},
    };
    // Background, text and link are looked up in that order. In the third click 3 gives OLIVE, -1
    // repeats it and 12 gives BLUE; the fourth click's background of -1 then picks up that BLUE.
    // Reordering the rows would change the expected names.
    for (const Case& c : clicks) {
        const std::string text = ComposeNewPageText(1, 0, c.bg, c.text, c.link, ColorName);
        EXPECT_EQ(text, "<HTML><HEAD>\r\n<TITLE></TITLE></HEAD>\r\n" + std::string(c.body) +
                            "\r\n" + kPageTail)
            << c.bg << " " << c.text << " " << c.link;
    }
    // With no earlier name all three attributes are empty, leaving 43 + 100 bytes.
    ColorName.clear();
    EXPECT_EQ(ComposeNewPageText(1, 0, -1, -1, -1, ColorName).size(), 143u);
}

TEST_F(NewPageTest, BodyHasFiveEmptyLinesAndNoBreakAtTheEnd) {
    // The page is CP932 but the literals below are UTF-8, so it is converted before the search.
    // Six CR LF in a row make the five empty lines, as the first one ends the comment's own line.
    const std::string text = Cp932ToUtf8(ComposeNewPageText(1, 0, 15, 0, 9, ColorName));
    EXPECT_NE(text.find("<!-- 本文ここから -->\r\n\r\n\r\n\r\n\r\n\r\n<!-- 本文ここまで -->\r\n"),
              std::string::npos);
    EXPECT_TRUE(text.ends_with("</BODY></HTML>"));
}

}  // namespace
}  // namespace kazelo
