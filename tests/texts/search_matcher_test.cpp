// The search window's matcher over the whole catalogue: queries as users type or paste them,
// and the entry that must come first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/buttons/pictogram_catalogue.h"
#include "app/buttons/symbol_catalogue.h"
#include "app/buttons/tag_buttons.h"
#include "texts/search/catalogue.h"
#include "texts/search/matcher.h"

namespace kazelo {
namespace {

EntryKey Pict(int code) {
    return {EntryKind::Pictogram, code};
}
EntryKey Sym(int code) {
    return {EntryKind::Symbol, code};
}
EntryKey Tag(int tag) {
    return {EntryKind::Tag, tag};
}

struct FirstCase {
    const char* query;
    EntryKey first;
    MatchRank rank;
};

TEST(SearchMatcher, FirstResultOfEachKindOfQuery) {
    const FirstCase cases[] = {
        // Japanese names, exact and in part.
        {"晴れ", Pict(0xF89F), MatchRank::ExactName},
        {"台風", Pict(0xF8A4), MatchRank::ExactName},
        {"ヨット", Pict(0xF947), MatchRank::NamePrefix},
        {"リゾート", Pict(0xF947), MatchRank::NameSubstring},
        // Readings in hiragana, katakana (full and half width) and romaji in several spellings.
        {"はれ", Pict(0xF89F), MatchRank::ExactReading},
        {"ハレ", Pict(0xF89F), MatchRank::ExactReading},
        {"ﾊﾚ", Pict(0xF89F), MatchRank::ExactReading},
        {"hare", Pict(0xF89F), MatchRank::ExactReading},
        {"HARE", Pict(0xF89F), MatchRank::ExactReading},
        {"たいふう", Pict(0xF8A4), MatchRank::ExactReading},
        {"taifuu", Pict(0xF8A4), MatchRank::ExactReading},
        {"taifu", Pict(0xF8A4), MatchRank::ExactReading},
        {"taihuu", Pict(0xF8A4), MatchRank::ExactReading},
        {"taifū", Pict(0xF8A4), MatchRank::ExactReading},
        {"shishiza", Pict(0xF8AB), MatchRank::ExactReading},  // しし座: shi/si
        {"sisiza", Pict(0xF8AB), MatchRank::ExactReading},
        {"chikatetsu", Pict(0xF8BD), MatchRank::ExactReading},  // 地下鉄: chi/ti, tsu/tu
        {"tikatetu", Pict(0xF8BD), MatchRank::ExactReading},
        {"oushiza", Pict(0xF8A8), MatchRank::ExactReading},  // おうし座: ou as a long vowel
        {"ōshiza", Pict(0xF8A8), MatchRank::ExactReading},
        {"densha", Pict(0xF8BC), MatchRank::ExactReading},    // 電車: sha/sya
        {"supo-tsu", Pict(0xF8B3), MatchRank::ExactReading},  // スポーツ typed with "-"
        {"ｽﾎﾟｰﾂ", Pict(0xF8B3), MatchRank::ExactName},        // half-width with its marks
        {"kaigyou", Tag(81), MatchRank::ExactReading},        // 改行
        {"ame", Pict(0xF8A1), MatchRank::ExactReading},       // 雨, not "CAMERA" in the middle
        // Unicode's names, in any case and width, whole or a word of them.
        {"CYCLONE", Pict(0xF8A4), MatchRank::ExactName},
        {"cyclone", Pict(0xF8A4), MatchRank::ExactName},
        {"SUN", Pict(0xF89F), MatchRank::NameSubstring},
        {"ＳＵＮ", Pict(0xF89F), MatchRank::NameSubstring},
        {"BLACK STAR", Sym(0x819A), MatchRank::ExactName},
        {"keycap digit one", Pict(0xF987), MatchRank::ExactName},
        // The emoji or the character itself, pasted; with or without U+FE0F.
        {"☀️", Pict(0xF89F), MatchRank::ExactName},
        {"☀", Pict(0xF89F), MatchRank::ExactName},
        {"\U0001F300", Pict(0xF8A4), MatchRank::ExactName},  // 🌀
        {"1️⃣", Pict(0xF987), MatchRank::ExactName},
        {"★", Sym(0x819A), MatchRank::ExactName},
        {"＋", Sym(0x817B), MatchRank::ExactName},
        {"+", Sym(0x817B), MatchRank::ExactName},  // width folded
        {"①", Sym(0x8740), MatchRank::ExactName},
        {"1", Pict(0xF987), MatchRank::ExactName},  // the pictogram "１"
        // Symbols by a Japanese word.
        {"ほし", Sym(0x819A), MatchRank::ExactReading},
        {"やじるし", Sym(0x81A8), MatchRank::ExactReading},
        {"yajirushi", Sym(0x81A8), MatchRank::ExactReading},
        {"こめじるし", Sym(0x81A6), MatchRank::ExactName},
        {"〒", Sym(0x81A7), MatchRank::ExactName},
        // Tags by the tag, an attribute, a value, a word.
        {"BR", Tag(81), MatchRank::ExactName},  // <BR> before <BR CLEAR="ALL">
        {"<BR>", Tag(81), MatchRank::ExactName},
        {"<A", Tag(41), MatchRank::NamePrefix},
        {"ACCESSKEY", Tag(49), MatchRank::ExactName},
        {"accesskey", Tag(49), MatchRank::ExactName},
        {"CLEAR", Tag(26), MatchRank::ExactName},
        {"RED", Tag(93), MatchRank::ExactName},
        {"改行", Tag(81), MatchRank::ExactName},
        {"新規ページ", Tag(1), MatchRank::ExactName},
        {"水平線", Tag(82), MatchRank::ExactName},
        {"文字サイズ最大7/7", Tag(36), MatchRank::ExactName},
        // A pictogram by its code in either output form.
        {"&#63647;", Pict(0xF89F), MatchRank::ExactName},
        {"F89F", Pict(0xF89F), MatchRank::ExactName},
        // The group a pictogram stands in comes last.
        {"乗物", Pict(0xF8BC), MatchRank::Group},
    };
    for (const FirstCase& c : cases) {
        const std::vector<SearchHit> hits = Search(SearchCatalogue(), c.query);
        ASSERT_FALSE(hits.empty()) << c.query;
        EXPECT_EQ(KeyText(hits.front().entry->key), KeyText(c.first))
            << c.query << " found " << hits.front().entry->name;
        EXPECT_EQ(hits.front().rank, c.rank) << c.query;
    }
}

TEST(SearchMatcher, NoMatch) {
    for (const char* query : {"", "   ", "xyzzy", "ぬぬぬ", "\U0001F9FF", "zz"}) {
        EXPECT_TRUE(Search(SearchCatalogue(), query).empty()) << query;
    }
}

// Better ranks first, whatever the catalogue's order: an exact name before a name that merely
// begins with the query, before a reading.
TEST(SearchMatcher, RanksNeverGoBackwards) {
    for (const char* query : {"あ", "a", "ha", "星", "矢印", "br", "<", "リンク", "sun", "す"}) {
        const std::vector<SearchHit> hits = Search(SearchCatalogue(), query);
        ASSERT_FALSE(hits.empty()) << query;
        for (std::size_t i = 1; i < hits.size(); ++i)
            EXPECT_LE(hits[i - 1].rank, hits[i].rank) << query << " at " << i;
    }
}

TEST(SearchMatcher, ExactMatchesAreAllListedAndLimited) {
    // The twelve access-key links all hold ACCESSKEY; a limit keeps only the best.
    EXPECT_EQ(Search(SearchCatalogue(), "ACCESSKEY").size(), 12u);
    const std::vector<SearchHit> three = Search(SearchCatalogue(), "ACCESSKEY", 3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].entry->key, Tag(49));
}

TEST(SearchMatcher, FindExactOnlyTakesAWholeNameOrReading) {
    ASSERT_NE(FindExact(SearchCatalogue(), "晴れ"), nullptr);
    EXPECT_EQ(FindExact(SearchCatalogue(), "晴れ")->key, Pict(0xF89F));
    EXPECT_EQ(FindExact(SearchCatalogue(), "CYCLONE")->key, Pict(0xF8A4));
    EXPECT_EQ(FindExact(SearchCatalogue(), "改行")->key, Tag(81));
    EXPECT_EQ(FindExact(SearchCatalogue(), "hare")->key, Pict(0xF89F));  // its reading
    EXPECT_EQ(FindExact(SearchCatalogue(), "晴"), nullptr);              // a prefix only
    EXPECT_EQ(FindExact(SearchCatalogue(), "taifu-"), FindExact(SearchCatalogue(), "taifuu"));
    EXPECT_EQ(FindExact(SearchCatalogue(), "SUN"), nullptr);  // a word of a name only
    EXPECT_EQ(FindExact(SearchCatalogue(), "nothing"), nullptr);
}

// Every button of the palette can be found: each pictogram and tag button once, each symbol
// code once (nine stand on two sub-pages), by the name the list shows.
TEST(SearchCatalogue, HoldsEveryButtonOnce) {
    const auto catalogue = SearchCatalogue();
    std::size_t pictograms = 0, symbols = 0, tags = 0;
    for (const SearchEntry& entry : catalogue) {
        (entry.key.kind == EntryKind::Pictogram ? pictograms
         : entry.key.kind == EntryKind::Symbol  ? symbols
                                                : tags)++;
        EXPECT_FALSE(entry.name.empty()) << entry.button;
        EXPECT_EQ(FindEntry(entry.key), &entry) << entry.button;
        const std::vector<SearchHit> hits = Search(catalogue, entry.name, 1000);
        bool found = false;
        for (const SearchHit& hit : hits) found = found || hit.entry == &entry;
        EXPECT_TRUE(found) << entry.name;
    }
    EXPECT_EQ(pictograms, PictogramCatalogue().size());
    EXPECT_EQ(symbols, 333u);
    EXPECT_EQ(tags, TagButtons().size());
}

TEST(SearchCatalogue, KeyTextsReadBack) {
    for (const SearchEntry& entry : SearchCatalogue()) {
        const auto key = ParseKeyText(KeyText(entry.key));
        ASSERT_TRUE(key.has_value()) << KeyText(entry.key);
        EXPECT_EQ(*key, entry.key);
    }
    EXPECT_EQ(KeyText(Pict(0xF89F)), "pictogram F89F");
    EXPECT_EQ(KeyText(Sym(0x819A)), "symbol 819A");
    EXPECT_EQ(KeyText(Tag(81)), "tag 81");
    for (const char* bad : {"", "pictogram", "pictogram ", "pictogram F89G", "emoji F89F", "tag -1",
                            "tag 1x", "pictogram 123456", "pictogram  F89F"}) {
        EXPECT_FALSE(ParseKeyText(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace kazelo
