/*
 * Checks the table of pictogram buttons as plain data, with no window: codes, names, grid places
 * and labels. Most tests walk the whole catalogue and compare it with a rule worked out here, such
 * as code runs or the nearest label; the case table pins single entries no such rule predicts.
 * Lookups by name must lead back to the same table elements that the walk visits. A button added,
 * moved or renumbered therefore has to satisfy several tests at once, and the fixed totals change
 * with it.
 */
#include "app/buttons/pictogram_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "texts/pictogram.h"

namespace kazelo {
namespace {

// Comparing whole sets reveals a missing code as well as a surplus one. A set would swallow a
// repeated code silently, so the result of each insert is checked too.
TEST(PictogramCatalogue, CodesFormExactlyTheFourRuns) {
    std::set<int> codes;
    for (const PictogramEntry& e : PictogramCatalogue()) {
        EXPECT_EQ(e.code(), e.tag + kPictogramTagOffset);
        EXPECT_TRUE(codes.insert(e.code()).second) << "duplicate code " << std::hex << e.code();
    }
    std::set<int> expected;
    // Both ends are inclusive: 0xF8FC - 0xF89F + 1 is 94. The lengths add up to the catalogue's
    // size, 94 + 10 + 13 + 49 = 166.
    const std::pair<int, int> runs[] = {
        {0xF89F, 0xF8FC}, {0xF940, 0xF949}, {0xF972, 0xF97E}, {0xF980, 0xF9B0}};
    const int lengths[] = {94, 10, 13, 49};
    for (std::size_t i = 0; i < std::size(runs); ++i) {
        EXPECT_EQ(runs[i].second - runs[i].first + 1, lengths[i]);
        for (int c = runs[i].first; c <= runs[i].second; ++c) expected.insert(c);
    }
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(PictogramCatalogue().size(), 166u);
}

// With exactly 166 distinct names and each of the numbers 1 to 166 found among them, no other name
// can be present.
TEST(PictogramCatalogue, NamesAreBitBtn1To166EachOnce) {
    std::set<std::string> names;
    for (const PictogramEntry& e : PictogramCatalogue()) names.insert(std::string(e.button));
    ASSERT_EQ(names.size(), 166u);
    for (int i = 1; i <= 166; ++i) EXPECT_TRUE(names.count("BitBtn" + std::to_string(i))) << i;
    // Compares addresses, not contents: the lookup has to return the catalogue's own element, and
    // separate calls of PictogramCatalogue() have to refer to the same table.
    for (const PictogramEntry& e : PictogramCatalogue()) EXPECT_EQ(FindPictogram(e.button), &e);
    EXPECT_EQ(FindPictogram("BitBtn167"), nullptr);
    // The lookup is case-sensitive, so a name in lower case finds nothing.
    EXPECT_EQ(FindPictogram("bitbtn1"), nullptr);
}

TEST(PictogramCatalogue, PagesAreInOnScreenOrderOnTheGrid) {
    int perPage[2] = {0, 0};
    std::set<std::tuple<int, int, int>> cells;
    const PictogramEntry* previous = nullptr;
    for (const PictogramEntry& e : PictogramCatalogue()) {
        // Has to stop the test on failure, because the page is the index into perPage on the next
        // line.
        ASSERT_TRUE(e.page == 0 || e.page == 1) << e.button;
        ++perPage[e.page];
        EXPECT_EQ(e.top % 20, 0) << e.button;
        EXPECT_EQ(e.left % 20, 0) << e.button;
        EXPECT_GE(e.top, 0);
        EXPECT_LE(e.top, 300) << e.button;
        EXPECT_LE(e.left, 140) << e.button;
        // Left 20 is the label column; only page 2's last three rows reach into it.
        const int minLeft = (e.page == 1 && e.top >= 260) ? 20 : 40;
        EXPECT_GE(e.left, minLeft) << e.button;
        EXPECT_TRUE(e.pictureSize == 12 || e.pictureSize == 14) << e.button;
        EXPECT_TRUE(cells.insert({e.page, e.top, e.left}).second) << "two buttons at " << e.button;
        if (previous) {
            // Tuples compare page first, then top, then left, which is reading order: (0, 20, 140)
            // comes before (0, 40, 40). The strict comparison also rejects two neighbouring
            // entries in one cell.
            EXPECT_LT(std::tuple(previous->page, previous->top, previous->left),
                      std::tuple(e.page, e.top, e.left))
                << e.button << " out of order";
        }
        previous = &e;
    }
    EXPECT_EQ(perPage[0], 83);
    EXPECT_EQ(perPage[1], 83);
    const auto sizes = PictogramCatalogue();
    // The sizes are limited to 12 and 14 above, so 142 of the small ones leaves 24 of the large.
    EXPECT_EQ(
        std::count_if(sizes.begin(), sizes.end(), [](auto& e) { return e.pictureSize == 12; }),
        142);
}

// An ordinary row has room for six buttons, at lefts 40 to 140 in steps of 20. The wide rows also
// use the label column at 20, which makes seven. A count above six must therefore occur on the
// wide rows and nowhere else.
TEST(PictogramCatalogue, RowWidthsOfThePages) {
    std::map<std::pair<int, int>, int> rows;  // (page, top) -> buttons
    for (const PictogramEntry& e : PictogramCatalogue()) ++rows[{e.page, e.top}];
    for (const auto& [key, count] : rows) {
        const bool wideRow = key.first == 1 && key.second >= 260;
        EXPECT_EQ(count > 6, wideRow) << "page " << key.first << " top " << key.second;
    }
    EXPECT_EQ((rows[{1, 260}]), 7);
    EXPECT_EQ((rows[{1, 280}]), 7);
    EXPECT_EQ((rows[{1, 300}]), 7);
    EXPECT_EQ((rows[{0, 300}]), 5);
}

// Recomputes a button's label from positions alone and compares it with the stored group. With
// labels at tops 0 and 60, a button at 40 would belong to the first and one at 60 to the second.
TEST(PictogramCatalogue, EachButtonBelongsToTheNearestLabelAboveIt) {
    for (const PictogramEntry& e : PictogramCatalogue()) {
        const PictogramGroup* owner = nullptr;
        for (const PictogramGroup& g : PictogramGroups()) {
            // The top may be equal, since a label stands in the same row as its first buttons.
            // Among the candidates the lowest on the page wins; two labels at one height would be
            // ambiguous, which the row check further down rules out.
            if (g.page == e.page && g.top <= e.top && (!owner || g.top > owner->top)) owner = &g;
        }
        ASSERT_NE(owner, nullptr) << e.button;
        EXPECT_EQ(e.group, owner->panel) << e.button;
    }
    // Labels stand in the label column of a row, one per row, and each has buttons.
    std::set<std::pair<int, int>> labelRows;
    for (const PictogramGroup& g : PictogramGroups()) {
        EXPECT_EQ(g.top % 20, 0);
        EXPECT_TRUE(labelRows.insert({g.page, g.top}).second) << g.panel;
        const auto entries = PictogramCatalogue();
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](auto& e) {
            return e.group == g.panel;
        })) << g.panel;
    }
    EXPECT_EQ(PictogramGroups().size(), 16u);
}

TEST(PictogramCatalogue, EntriesWhosePlaceDoesNotFollowTheirCode) {
    struct Case {
        const char* button;
        int code;
        int page;
        const char* group;
        const char* hint;
    };
    // Neighbouring codes can lie in different groups: 0xF947 is in Panel6, 0xF948 in Panel8. Hints
    // are not unique either, as 0xF8EE and 0xF991 share one, so a hint cannot serve as a key.
    const Case cases[] = {
        {"BitBtn1", 0xF89F, 0, "Panel4", "晴れ"},
        {"BitBtn102", 0xF947, 0, "Panel6", "ヨット（リゾート）"},
        {"BitBtn103", 0xF948, 0, "Panel8", "クリスマス"},
        {"BitBtn59", 0xF8D9, 1, "Panel11", "右上矢印"},
        {"BitBtn29", 0xF8BB, 0, "Panel8", "ポケットベル"},
        {"BitBtn91", 0xF8F9, 1, "Panel10", "足"},
        {"BitBtn166", 0xF9B0, 1, "Panel15", "決定"},
        {"BitBtn80", 0xF8EE, 1, "Panel9", "ハート"},
        {"BitBtn135", 0xF991, 1, "Panel17", "ハート"},
        {"BitBtn134", 0xF990, 1, "Panel16", "０"},
    };
    for (const Case& c : cases) {
        const PictogramEntry* e = FindPictogram(c.button);
        ASSERT_NE(e, nullptr) << c.button;
        EXPECT_EQ(e->code(), c.code) << c.button;
        EXPECT_EQ(e->page, c.page) << c.button;
        EXPECT_EQ(e->group, c.group) << c.button;
        EXPECT_EQ(e->hint, c.hint) << c.button;
    }
    // The last row of page "そのⅠ" is 車椅子, 靴, メガネ, クリスマス, ポケットベル.
    std::string lastRow;
    // The names are joined in catalogue order, so the string checks the sequence from left to
    // right as well as the members. Each name brings a blank, including the last.
    for (const PictogramEntry& e : PictogramCatalogue())
        if (e.page == 0 && e.top == 300) lastRow += std::string(e.button) + " ";
    EXPECT_EQ(lastRow, "BitBtn94 BitBtn92 BitBtn93 BitBtn103 BitBtn29 ");
}

// Button numbers and codes must rise together without a gap: BitBtn125 is 0xF987 and BitBtn134 is
// 0xF987 + 9 = 0xF990. That last one is the zero, which thus follows the other digits.
TEST(PictogramCatalogue, DigitPictogramsFollowEachOtherForTheAccessKeys) {
    for (int i = 0; i < 10; ++i) {
        const PictogramEntry* e = FindPictogram("BitBtn" + std::to_string(125 + i));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->code(), 0xF987 + i);
    }
}

}  // namespace
}  // namespace kazelo
