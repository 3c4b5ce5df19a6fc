// How the search compares text (folding, romaji), its tables, and what an entry inserts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/texts/bytes.h"
#include "texts/search/catalogue.h"
#include "texts/search/entry_text.h"
#include "texts/search/fold.h"
#include "texts/search/readings_table.h"
#include "texts/search/romaji.h"

namespace kazelo {
namespace {

using testing::Bytes;
using testing::Hex;

TEST(SearchFold, WidthCaseKanaAndVariationSelectors) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"ＡＢＣ１２３＜ＢＲ＞", "abc123<br>"},  // full-width ASCII
        {"BLACK Star", "black star"},            // ASCII case
        {"ハレ", "はれ"},                        // katakana
        {"ｽﾎﾟｰﾂ", "すぽーつ"},                   // half-width, the marks joined
        {"ｶﾞｷﾞｸﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟﾄﾞｳﾞ", "がぎぐぱぴぷぺぽどゔ"},
        {"ｱﾞ", "あ\uFF9E"},  // a mark with nothing to join stays
        {"ヴヽヾ", "ゔゝゞ"},
        {"taifū Tōkyō", "taifu tokyo"},     // macrons
        {"☀️", "☀"},                    // U+FE0F left out
        {"  晴れ　\t 台風 ", "晴れ 台風"},  // blanks, the ideographic space among them
        {"晴れ", "晴れ"},                   // kanji as they are
        {"\xFF", "\uFFFD"},                 // broken UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(FoldForSearch(c.in), c.out) << c.in;
}

TEST(SearchRomaji, ReadingsAndTheWaysOfTypingThemMeet) {
    const struct {
        const char* kana;
        std::vector<const char*> typed;  // each must meet the kana's romaji
    } cases[] = {
        {"はれ", {"hare"}},
        {"たいふう", {"taifuu", "taifu", "taihuu", "taihu", "taifū", "taifuu"}},
        {"しし", {"shishi", "sisi"}},
        {"ちかてつ", {"chikatetsu", "tikatetu", "chikatetu"}},
        {"でんしゃ", {"densha", "densya"}},
        {"じゅうしょ", {"juusho", "jusho", "zyuusyo", "jyuusho"}},
        {"きっさてん", {"kissaten"}},
        {"まっちゃ", {"matcha", "maccha", "mattya"}},
        {"しんぶん", {"shimbun", "shinbun", "sinbun"}},
        {"こんにちは", {"konnichiha", "konnitiha", "konichiha"}},
        {"かんい", {"kan'i"}},
        {"すぽーつ", {"supo-tsu", "supootsu", "supotsu", "supōtsu"}},
        {"ふぁっくす", {"fakkusu"}},
        {"ぶてぃっく", {"buthikku", "butikku"}},
        {"でぃすく", {"dhisuku", "disuku"}},
        {"おうし", {"oushi", "ōshi", "oshi"}},
        {"を", {"wo", "o"}},
        {"ぢ", {"di", "ji"}},
    };
    for (const auto& c : cases) {
        const std::string romaji = KanaToRomaji(c.kana);
        for (const char* typed : c.typed)
            EXPECT_EQ(CanonicalRomaji(FoldForSearch(typed)), romaji) << c.kana << " / " << typed;
    }
    // Different words stay apart.
    EXPECT_NE(KanaToRomaji("はれ"), KanaToRomaji("はり"));
    EXPECT_NE(KanaToRomaji("しか"), KanaToRomaji("しゃか"));
    // Letters and digits of a mixed reading are kept, the rest left out.
    EXPECT_EQ(KanaToRomaji("ふとさ5ぴくせる"), "hutosa5pikuseru");
    EXPECT_EQ(KanaToRomaji("よっと（りぞーと）"), "yottorizoto");
    EXPECT_EQ(KanaToRomaji("ちっ"), "ti");
}

TEST(SearchRomaji, WhatCountsAsTypedRomaji) {
    EXPECT_TRUE(LooksLikeRomaji("hare"));
    EXPECT_TRUE(LooksLikeRomaji("supo-tsu"));
    EXPECT_TRUE(LooksLikeRomaji("kan'i"));
    EXPECT_FALSE(LooksLikeRomaji("<br>"));
    EXPECT_FALSE(LooksLikeRomaji("black star"));
    EXPECT_FALSE(LooksLikeRomaji("f89f"));
    EXPECT_FALSE(LooksLikeRomaji("はれ"));
    EXPECT_FALSE(LooksLikeRomaji("-"));
}

// The generated table is sorted by bytes (the lookup bisects it), and every row can be found.
TEST(SearchReadings, TableIsSortedAndFound) {
    const auto table = ReadingTable();
    ASSERT_FALSE(table.empty());
    for (std::size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(table[i - 1].text, table[i].text) << table[i].text;
    for (const Reading& row : table) {
        const auto found = FindReading(row.text);
        ASSERT_TRUE(found.has_value()) << row.text;
        EXPECT_EQ(*found, row.reading);
    }
    EXPECT_EQ(FindReading("晴れ"), std::optional<std::string_view>("はれ"));
    EXPECT_EQ(FindReading("セダン車"), std::optional<std::string_view>("せだんしゃ"));
    EXPECT_FALSE(FindReading("スポーツ").has_value());  // no kanji: folded, not listed
}

const SearchEntry& Entry(EntryKind kind, int id) {
    const SearchEntry* entry = FindEntry({kind, id});
    EXPECT_NE(entry, nullptr);
    return *entry;
}

TEST(SearchEntryText, AsTheButtonsInsertInEachForm) {
    const SearchEntry& sun = Entry(EntryKind::Pictogram, 0xF89F);
    InsertOptions options;
    options.pictogramForm = OutputForm::ShiftJis;
    EXPECT_EQ(Hex(ComposeEntry(sun, options).bytes), "F8 9F");
    EXPECT_EQ(InsertPreview(sun, ComposeEntry(sun, options)), "Shift-JIS F8 9F");
    options.pictogramForm = OutputForm::Numeric;
    EXPECT_EQ(ComposeEntry(sun, options).bytes, "&#63647;");
    options.pictogramForm = OutputForm::Emoji;
    const InsertText emoji = ComposeEntry(sun, options);
    EXPECT_EQ(emoji.bytes, "\u2600\uFE0F");
    EXPECT_EQ(emoji.encoding, TextEncoding::Utf8);
    // Without a standard emoji: the numeric form, with the note the palette shows.
    const InsertText imode = ComposeEntry(Entry(EntryKind::Pictogram, 0xF975), options);
    EXPECT_EQ(imode.bytes, "&#63861;");
    EXPECT_EQ(imode.note, "絵文字なし: &#63861;");

    // A symbol is its two bytes whatever the options; 815F shows as the CP932 character.
    const SearchEntry& backslash = Entry(EntryKind::Symbol, 0x815F);
    EXPECT_EQ(ComposeEntry(backslash, options).bytes, Bytes({0x81, 0x5F}));
    EXPECT_EQ(InsertPreview(backslash, ComposeEntry(backslash, options)), "＼");

    // Tags in the annotated or plain form; the access-key link with easy focus on.
    const SearchEntry& br = Entry(EntryKind::Tag, 81);
    options.tagForm = 1;
    EXPECT_EQ(InsertPreview(br, ComposeEntry(br, options)), "<BR><!-- 改行 -->");
    options.tagForm = 0;
    EXPECT_EQ(ComposeEntry(br, options).bytes, "<BR>");
    options.easyFocus = 1;
    options.pictogramForm = OutputForm::ShiftJis;
    EXPECT_EQ(ComposeEntry(Entry(EntryKind::Tag, 50), options).bytes,
              "<A HREF=\"\" ACCESSKEY=\"2\">" + Bytes({0xF9, 0x88}) + "</A><BR>\r\n");
    EXPECT_EQ(
        InsertPreview(Entry(EntryKind::Tag, 2), ComposeEntry(Entry(EntryKind::Tag, 2), options)),
        "<!--  -->↵");

    // The new page takes the colour boxes and leaves ColorName as the palette's would.
    options.colors = {0, 7, -1};
    options.colorName = "RED";
    const std::string page = ComposeEntry(Entry(EntryKind::Tag, 1), options).bytes;
    EXPECT_NE(page.find("<BODY BGCOLOR=\"BLACK\" TEXT=\"GRAY\" LINK=\"GRAY\">"), std::string::npos)
        << page;
    EXPECT_EQ(options.colorName, "GRAY");
    // A long text is cut for the list.
    const std::string preview = InsertPreview(Entry(EntryKind::Tag, 1), InsertText{page}, 10);
    EXPECT_EQ(DecodeUtf8(preview).size(), 10u);
    EXPECT_TRUE(preview.ends_with("…"));
}

}  // namespace
}  // namespace kazelo
