// Checks of what ships beside the program: the tag-button pictures, the icon and the help page.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/buttons/tag_buttons.h"
#include "data/pictures.h"
#include "data/pictures_data.h"
#include "texts/cp932.h"
#include "texts/tag_texts.h"

namespace kazelo {
namespace {

// The wide buttons that show a picture: the 160-pixel buttons of the three sub-pages, the bold
// button and the Panel29 row. The new-page, font-size, access-key and colour buttons have none.
bool ShowsPicture(int tag) {
    return (tag >= 2 && tag <= 10) || (tag >= 21 && tag <= 29) || tag == 37 ||
           (tag >= 41 && tag <= 48) || (tag >= 81 && tag <= 83);
}

bool IsValidPixel(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// Palette index of the lower-left pixel, which is drawn transparent.
int TransparentIndex(const Picture& p) {
    return p.At(0, p.height - 1);
}

void ExpectWellFormed(const Picture& p, int size, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(p.width, size);
    ASSERT_EQ(p.height, size);
    ASSERT_EQ(p.pixels.size(), static_cast<std::size_t>(size * size));
    for (char c : p.pixels) ASSERT_TRUE(IsValidPixel(c)) << "pixel '" << c << "'";
    // Not blank: something must remain visible once the transparent colour is taken out.
    const char transparent = p.pixels[static_cast<std::size_t>((size - 1) * size)];
    EXPECT_NE(p.pixels.find_first_not_of(transparent), std::string_view::npos)
        << "the picture is only its transparent colour";
}

TEST(TagPictures, ExactlyTheThirtyWideButtonsHaveAWellFormedPicture) {
    std::set<std::string_view> expected;
    for (const TagButton& b : TagButtons()) {
        const Picture* p = TagButtonPicture(b.name);
        if (ShowsPicture(b.tag)) {
            expected.insert(b.name);
            ASSERT_NE(p, nullptr) << b.name << " (tag " << b.tag << ") has no picture";
            ExpectWellFormed(*p, 14, std::string(b.name));
        } else {
            EXPECT_EQ(p, nullptr) << b.name << " (tag " << b.tag << ") must show no picture";
        }
    }
    EXPECT_EQ(expected.size(), 30u);
    // No picture is drawn for a name that is not one of those buttons (a typo in a key).
    for (const auto& named : pictures_data::TagPictures())
        EXPECT_TRUE(expected.count(named.name)) << "picture for unknown button " << named.name;
}

TEST(TagPictures, EveryButtonHasItsOwnPicture) {
    std::map<std::string_view, std::string_view> seen;  // pixels -> first button
    for (const auto& named : pictures_data::TagPictures()) {
        auto [it, fresh] = seen.emplace(named.picture.pixels, named.name);
        EXPECT_TRUE(fresh) << named.name << " repeats the picture of " << it->second;
    }
}

TEST(Icon, BothSizesAreDrawn) {
    ASSERT_NE(pictures_data::Icon32(), nullptr) << "icon32 missing from data/icon.txt";
    ASSERT_NE(pictures_data::Icon16(), nullptr) << "icon16 missing from data/icon.txt";
    ExpectWellFormed(IconPicture(32), 32, "icon32");
    ExpectWellFormed(IconPicture(16), 16, "icon16");
    // Both sizes share the transparent colour, so the window manager shows them alike.
    EXPECT_EQ(TransparentIndex(IconPicture(32)), TransparentIndex(IconPicture(16)));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool ContainsWord(const std::string& text, const std::string& word) {
    auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool startOk = at == 0 || !isLetter(text[at - 1]);
        const std::size_t end = at + word.size();
        const bool endOk = end == text.size() || !isLetter(text[end]);
        if (startOk && endOk) return true;
    }
    return false;
}

// Every tag the tag page inserts is shown in the help page as an escaped example ("&lt;NAME"),
// and every upper-case attribute, value or colour name of the snippets is mentioned.
TEST(HelpPage, ExplainsEveryTagAndAttributeTheTagPageInserts) {
    const std::string page = ReadFile(KAZELO_HELP_PAGE);
    ASSERT_FALSE(page.empty()) << "cannot read " << KAZELO_HELP_PAGE;

    std::set<std::string> tags, words;
    const std::regex tagName("</?([A-Z]+)");
    const std::regex upperWord("[A-Z]{2,}");
    for (const TagButton& b : TagButtons()) {
        for (int form = 0; form < 2; ++form) {
            const std::string text = Cp932ToUtf8(TagText(b.tag, form));
            for (std::sregex_iterator m(text.begin(), text.end(), tagName), e; m != e; ++m)
                tags.insert((*m)[1]);
            for (std::sregex_iterator m(text.begin(), text.end(), upperWord), e; m != e; ++m)
                words.insert(m->str());
        }
    }
    ASSERT_TRUE(tags.count("MARQUEE") && words.count("ACCESSKEY")) << "tag texts not built";

    for (const std::string& t : tags) {
        const std::regex example("&lt;/?" + t + "[^A-Za-z]");
        EXPECT_TRUE(std::regex_search(page, example)) << "no example of <" << t << ">";
    }
    for (const std::string& w : words)
        EXPECT_TRUE(ContainsWord(page, w)) << "the help page never mentions " << w;
}

TEST(HelpPage, IsUtf8AndDeclaresIt) {
    const std::string page = ReadFile(KAZELO_HELP_PAGE);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    // A page saved in Shift-JIS by mistake would be garbled under the declared charset.
    std::size_t i = 0;
    while (i < page.size()) {
        const auto c = static_cast<unsigned char>(page[i]);
        const int extra = c < 0x80         ? 0
                          : (c >> 5) == 6  ? 1
                          : (c >> 4) == 14 ? 2
                          : (c >> 3) == 30 ? 3
                                           : -1;
        ASSERT_GE(extra, 0) << "byte " << i << " starts no UTF-8 character";
        for (int k = 1; k <= extra; ++k) {
            ASSERT_LT(i + k, page.size());
            ASSERT_EQ(static_cast<unsigned char>(page[i + k]) >> 6, 2) << "byte " << i + k;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
}

}  // namespace
}  // namespace kazelo
