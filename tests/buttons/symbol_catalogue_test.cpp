/*
 * Checks the table of symbol buttons as plain data: numbering, grid places, CP932 codes and the
 * captions made from them. Entries are numbered from 1 in table order, and that order is also the
 * order on screen, so an insertion in the middle shifts the numbers after it and the page limits
 * tested here. Captions are converted to UTF-8 and back with the program's own converters, which
 * ties the table to what those can represent.
 */
#include "app/buttons/symbol_catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "bytes.h"
#include "texts/cp932.h"

namespace kazelo {
namespace {

using testing::Hex;

TEST(SymbolCatalogue, NumbersAndSubPages) {
    const auto symbols = SymbolCatalogue();
    ASSERT_EQ(symbols.size(), 342u);
    // Holds the first number of each sub-page and, as a closing limit, one past the last button,
    // so that subPage + 1 stays a valid index for sub-page 2. The pages hold 136, 123 and 83
    // buttons, 342 together.
    const int firstOfPage[] = {1, 137, 260, 343};
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const SymbolEntry& s = symbols[i];
        EXPECT_EQ(s.number, static_cast<int>(i) + 1);
        ASSERT_TRUE(s.subPage >= 0 && s.subPage <= 2);
        EXPECT_GE(s.number, firstOfPage[s.subPage]) << s.button();
        EXPECT_LT(s.number, firstOfPage[s.subPage + 1]) << s.button();
    }
    EXPECT_EQ(symbols.front().button(), "SpeedButton1");
    EXPECT_EQ(symbols.back().button(), "SpeedButton342");
}

// Eight lefts (0 to 140) by seventeen tops (0 to 320) give 136 cells, so the first sub-page with
// its 136 buttons is full. Another button there would break the range or share a cell.
TEST(SymbolCatalogue, OneButtonPerCellOnTheGridInScreenOrder) {
    std::set<std::tuple<int, int, int>> cells;
    const SymbolEntry* previous = nullptr;
    for (const SymbolEntry& s : SymbolCatalogue()) {
        EXPECT_EQ(s.left % 20, 0);
        EXPECT_EQ(s.top % 20, 0);
        EXPECT_TRUE(s.left >= 0 && s.left <= 140) << s.button();
        EXPECT_TRUE(s.top >= 0 && s.top <= 320) << s.button();
        EXPECT_TRUE(cells.insert({s.subPage, s.top, s.left}).second) << s.button();
        if (previous) {
            EXPECT_LT(std::tuple(previous->subPage, previous->top, previous->left),
                      std::tuple(s.subPage, s.top, s.left));
        }
        previous = &s;
    }
}

// Nine characters have a button on two sub-pages, so 342 buttons carry only 342 - 9 = 333
// different codes. A code alone does not identify a button.
TEST(SymbolCatalogue, CodesLeadBytesAndTheNineSharedCharacters) {
    std::map<std::uint16_t, std::vector<int>> pagesOfCode;
    for (const SymbolEntry& s : SymbolCatalogue()) {
        const int lead = s.code >> 8;
        EXPECT_TRUE(lead == 0x81 || lead == 0x83 || lead == 0x84 || lead == 0x87) << s.button();
        pagesOfCode[s.code].push_back(s.subPage);
    }
    EXPECT_EQ(pagesOfCode.size(), 333u);
    std::set<std::uint16_t> shared;
    for (const auto& [code, pages] : pagesOfCode) {
        if (pages.size() == 1) continue;
        // The pages were collected in table order, so this demands exactly one button on sub-page
        // 0 and one on sub-page 2, and excludes a repeat within one page.
        EXPECT_EQ(pages, (std::vector<int>{0, 2})) << std::hex << code;
        shared.insert(code);
    }
    EXPECT_EQ(shared, (std::set<std::uint16_t>{0x81BE, 0x81BF, 0x81DA, 0x81DB, 0x81DF, 0x81E0,
                                               0x81E3, 0x81E6, 0x81E7}));
    EXPECT_EQ(pagesOfCode.count(0x817F), 0u);  // 7F is never a trail byte
}

TEST(SymbolCatalogue, EveryCaptionIsOneCharacterThatRoundTrips) {
    for (const SymbolEntry& s : SymbolCatalogue()) {
        const std::string caption = s.caption();
        ASSERT_EQ(caption.size(), 2u);
        // The caption is the code's two bytes, high byte first: 0x8141 gives 81 41. Without the
        // casts a signed char would turn 0x81 negative and spoil the combined value.
        EXPECT_EQ(
            (static_cast<unsigned char>(caption[0]) << 8) | static_cast<unsigned char>(caption[1]),
            s.code);
        const std::string utf8 = Cp932ToUtf8(caption);
        EXPECT_NE(utf8, "\uFFFD") << s.button();
        // One character: one lead byte of UTF-8, the rest continuation bytes.
        int leads = 0;
        // Continuation bytes have the form 10xxxxxx, and every other byte starts a character. For
        // 、 the bytes E3 80 81 count as one.
        for (const char c : utf8) leads += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        EXPECT_EQ(leads, 1) << s.button() << " " << Hex(caption);
        // CP932 has characters with more than one code, and encoding yields just one of them. The
        // table must use that one, or the bytes come back different.
        EXPECT_EQ(Hex(Utf8ToCp932(utf8)), Hex(caption)) << s.button() << " " << utf8;
    }
}

TEST(SymbolCatalogue, SampleCellsAndRows) {
    struct Case {
        int number;
        int subPage, left, top;
        std::uint16_t code;
        const char* utf8;
    };
    // Several rows sit on the borders of sub-pages, 136 with 137 and 259 with 260. Between 62 and
    // 63 the code jumps from 0x817E to 0x8180, yet the cells stay adjacent.
    const Case cases[] = {
        {1, 0, 0, 0, 0x8141, "、"},      {32, 0, 140, 60, 0x8160, "～"},
        {33, 0, 0, 80, 0x8161, "∥"},     {62, 0, 100, 140, 0x817E, "×"},
        {63, 0, 120, 140, 0x8180, "÷"},  {110, 0, 100, 260, 0x81BA, "⊆"},
        {136, 0, 140, 320, 0x81E7, "∫"}, {137, 1, 0, 0, 0x81E8, "∬"},
        {146, 1, 20, 20, 0x81FC, "◯"},   {227, 1, 0, 240, 0x8460, "Я"},
        {228, 1, 0, 260, 0x84A1, "┌"},   {259, 1, 140, 320, 0x84BC, "┥"},
        {260, 2, 0, 0, 0x8740, "①"},     {342, 2, 120, 240, 0x81BE, "∪"},
    };
    const auto symbols = SymbolCatalogue();
    for (const Case& c : cases) {
        // Numbers start at 1 and positions in the table at 0.
        const SymbolEntry& s = symbols[static_cast<std::size_t>(c.number - 1)];
        EXPECT_EQ(std::tuple(s.subPage, s.left, s.top, s.code),
                  std::tuple(c.subPage, c.left, c.top, c.code))
            << c.number;
        EXPECT_EQ(Cp932ToUtf8(s.caption()), c.utf8) << c.number;
    }
    // Era symbols stand out of code order; sub-page "Ⅲ" ends with seven buttons at Top 240.
    std::vector<std::uint16_t> era, last;
    for (const SymbolEntry& s : symbols) {
        if (s.subPage == 2 && s.top == 160) era.push_back(s.code);
        if (s.subPage == 2 && s.top == 240) last.push_back(s.code);
    }
    // Compared as a sequence: 0x877E has to come last although it is the smallest code.
    EXPECT_EQ(era, (std::vector<std::uint16_t>{0x878D, 0x878E, 0x878F, 0x877E}));
    EXPECT_EQ(last.size(), 7u);
}

}  // namespace
}  // namespace kazelo
