/*
 * Checks the table of tag buttons as plain data: which tag numbers have a button, how names lead
 * back to entries, and which captions and hints they show. The colour buttons are compared with
 * the program's colour table, so the two must change together. Tag numbers, button names and
 * screen order are separate sequences, and a test that relies on a fixed relation between them
 * spells it out.
 */
#include "app/buttons/tag_buttons.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "texts/colors.h"
#include "texts/tag_texts.h"

namespace kazelo {
namespace {

// Checks that the table lists tags in rising order without repeats, and that names are unique, as
// the lookup by name needs.
TEST(TagButtons, OneButtonPerFilledPairInScreenOrder) {
    const auto buttons = TagButtons();
    ASSERT_EQ(buttons.size(), 66u);
    std::vector<int> tags;
    std::set<std::string_view> names;
    for (const TagButton& b : buttons) {
        tags.push_back(b.tag);
        EXPECT_TRUE(names.insert(b.name).second) << b.name;
        EXPECT_EQ(FindTagButton(b.name), &b);
        EXPECT_FALSE(b.caption.empty()) << b.name;
        EXPECT_FALSE(b.hint.empty()) << b.name;
    }
    std::vector<int> expected;
    // Both ends of a range are inclusive, giving 10 + 17 + 20 + 19 = 66 buttons. The numbers
    // between the ranges, such as 11 to 20, must have none.
    for (const auto& [first, last] : {std::pair{1, 10}, {21, 37}, {41, 60}, {81, 99}})
        for (int t = first; t <= last; ++t) expected.push_back(t);
    EXPECT_EQ(tags, expected);
    // BitBtn166 belongs to the pictogram catalogue, whose names end just before this table's
    // BitBtn167.
    EXPECT_EQ(FindTagButton("BitBtn166"), nullptr);
    EXPECT_EQ(FindTagButton("Button5"), nullptr);
}

TEST(TagButtons, HandlersAndClasses) {
    for (const TagButton& b : TagButtons()) {
        // Comparing two conditions tests both directions: BitBtn167 must have this handler, and no
        // other button may. The next line ties the class to the name's prefix in the same way.
        EXPECT_EQ(b.handler == TagHandler::OnClickTag_html, b.name == "BitBtn167") << b.name;
        EXPECT_EQ(b.cls == ButtonClass::Button, b.name.starts_with("Button")) << b.name;
    }
    // The six plain buttons are the font sizes but 3, which is a picture button.
    const std::pair<const char*, int> fontSizes[] = {
        {"Button7", 30}, {"Button6", 31}, {"BitBtn226", 32}, {"Button4", 33},
        {"Button3", 34}, {"Button2", 35}, {"Button1", 36}};
    // The names do not follow the tags: tag 30 is on Button7 and tag 36 on Button1, so neither can
    // be computed from the other by adding an offset.
    for (const auto& [name, tag] : fontSizes) {
        const TagButton* b = FindTagButton(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->tag, tag);
        EXPECT_EQ(b->caption, "あ");
    }
}

// Trailing blanks are part of the caption, and trimming them in the table fails here. They are
// given as a count because they are hard to see in a literal: 文字点滅 must be followed by exactly 20.
TEST(TagButtons, CaptionsKeepTheirTrailingBlanks) {
    struct Case {
        const char* name;
        std::string_view text;
        std::size_t blanks;
    };
    const Case cases[] = {
        {"BitBtn167", "HTML新規作成", 0},
        {"BitBtn169", "コメント挿入", 17},
        {"BitBtn191", "黒丸リスト", 19},
        {"BitBtn195", "英字（A大文字）リスト", 4},
        {"BitBtn168", "文字 左スクロール", 8},
        {"BitBtn192", "文字点滅", 20},
        {"BitBtn198", "中央寄せ（文字・画像）", 2},
        {"BitBtn216", "太文字", 2},
        {"BitBtn196", "リンク・URL,画像へ", 8},
        {"BitBtn210", "マーカー挿入", 15},
        {"BitBtn211", "水平線 太5ﾋﾟｸｾﾙ", 10},
        {"BitBtn215", "水平線 幅80％", 13},        // full-width percent sign
        {"BitBtn212", "水平線 太5ﾋﾟｸｾﾙ幅80%", 1},  // ASCII percent sign
        {"BitBtn199", "1.", 0},
        {"BitBtn225", "#.", 0},
        {"BitBtn186", "改行", 0},
        {"BitBtn173", "■ｵﾘｰﾌﾞ", 0},
        {"BitBtn170", "■黒", 3},
        {"BitBtn178", "□銀", 3},
    };
    for (const Case& c : cases) {
        const TagButton* b = FindTagButton(c.name);
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->caption, std::string(c.text) + std::string(c.blanks, ' ')) << c.name;
    }
}

TEST(TagButtons, HintsShowTheInsertedTags) {
    // The whole text must match, including empty attribute values and the blank before the closing
    // bracket.
    EXPECT_EQ(FindTagButton("BitBtn167")->hint,
              "<HTML><HEAD><TITLE></TITLE></HEAD><BODY BGCOLOR=\"\" TEXT=\"\" LINK=\"\" >");
    EXPECT_EQ(FindTagButton("BitBtn189")->hint, "<DL><DT><DD>1行目<DD>2行目</DT></DL>");
    EXPECT_EQ(FindTagButton("BitBtn223")->hint, "<A HREF=\"\" ACCESSKEY=\"*\">*.</A>");
    EXPECT_EQ(FindTagButton("BitBtn188")->hint, "<IMG SRC=\"\">");
}

TEST(TagButtons, ColourGridFollowsTheColourTable) {
    // Button of tag 84 + i inserts colour i; its caption is the colour's item text after a box.
    for (int i = 0; i < kColorCount; ++i) {
        const ColorEntry& color = ColorTable()[static_cast<std::size_t>(i)];
        // Button number and tag advance together with the colour's index: colour 3 is BitBtn173
        // with tag 87. Reordering the colour table therefore requires the same reordering of these
        // buttons.
        const TagButton* b = FindTagButton("BitBtn" + std::to_string(170 + i));
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(b->tag, 84 + i);
        EXPECT_EQ(b->hint, "<FONT COLOR=\"" + std::string(color.htmlName) + "\">");
        const std::string box = color.htmlName == "SILVER" ? "□" : "■";
        // Shortens only the local view, leaving the table's caption as it is. Padding varies by
        // button, so it is removed before the comparison: colour 0 has three blanks after its
        // text, colour 3 none.
        std::string_view caption = b->caption;
        while (caption.ends_with(' ')) caption.remove_suffix(1);
        EXPECT_EQ(caption, box + std::string(color.itemText)) << i;
    }
}

}  // namespace
}  // namespace kazelo
