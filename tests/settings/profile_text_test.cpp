#include "settings/profile_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace kazelo {
namespace {

struct Lookup {
    std::string file;
    std::string section;
    std::string key;
    std::optional<std::string> expected;
};

class ProfileTextGetTest : public testing::TestWithParam<Lookup> {};

TEST_P(ProfileTextGetTest, FindsValue) {
    const Lookup& c = GetParam();
    EXPECT_EQ(ProfileText(c.file).Get(c.section, c.key), c.expected)
        << "[" << c.section << "] " << c.key << " in:\n"
        << c.file;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileTextGetTest,
    testing::Values(Lookup{"[A]\r\nk=1\r\n", "A", "k", "1"},
                    // Names match without regard to ASCII case or to blanks around them.
                    Lookup{"[position]\nLEFT=5\n", "POSITION", "left", "5"},
                    Lookup{"  [ TaB ]  \n  T1 = 2\n", "TAB", "t1", "2"},
                    // Non-ASCII bytes are compared as they are.
                    Lookup{"[\xC3\x84]\nk=1\n", "\xC3\xA4", "k", std::nullopt},
                    // Blanks around a value are dropped; "=" may occur in a value.
                    Lookup{"[A]\nk=  12 \t\r\n", "A", "k", "12"},
                    Lookup{"[A]\nk= a=b \n", "A", "k", "a=b"}, Lookup{"[A]\nk=\n", "A", "k", ""},
                    // LF, CR LF and a last line without an end.
                    Lookup{"[A]\r\nx=0\r\nk=3", "A", "k", "3"}, Lookup{"[A]\nk=3\n", "A", "k", "3"},
                    // The first matching section and key count; keys of other sections do not.
                    Lookup{"[A]\nk=1\nk=2\n[A]\nk=3\n", "A", "k", "1"},
                    Lookup{"[A]\nj=1\n[A]\nk=3\n", "A", "k", std::nullopt},
                    Lookup{"[B]\nk=1\n[A]\nj=2\n", "A", "k", std::nullopt},
                    Lookup{"k=1\n[A]\n", "A", "k", std::nullopt},
                    // A section named "set" and the key "set" in two sections.
                    Lookup{"[TAGDOC]\nset=0\n[EFOCUS]\nset=7\n", "EFOCUS", "set", "7"},
                    // Comments, lines without "=", unclosed brackets and a leading byte-order mark.
                    Lookup{"[A]\n;k=1\nk\nk=2\n", "A", "k", "2"},
                    Lookup{"[A\nk=1\n", "A", "k", std::nullopt},
                    Lookup{"\xEF\xBB\xBF[A]\nk=4\n", "A", "k", "4"},
                    Lookup{"", "A", "k", std::nullopt}));

TEST(ProfileTextGetTest, CutsLongValues) {
    const std::string longValue(3000, '7');
    const auto value = ProfileText("[A]\nk=" + longValue + "\n").Get("A", "k");
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, longValue.substr(0, kProfileValueMax));
}

struct Edit {
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    std::string after;
};

class ProfileTextSetTest : public testing::TestWithParam<Edit> {};

TEST_P(ProfileTextSetTest, ChangesOnlyItsKey) {
    const Edit& c = GetParam();
    ProfileText text(c.before);
    text.Set(c.section, c.key, c.value);
    EXPECT_EQ(text.Bytes(), c.after) << "setting [" << c.section << "] " << c.key;
    EXPECT_EQ(text.Get(c.section, c.key), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileTextSetTest,
    testing::Values(
        // A new file, a new section at the end, a last line without an end.
        Edit{"", "A", "k", "1", "[A]\r\nk=1\r\n"},
        Edit{"[B]\nx=1\n", "A", "k", "1", "[B]\nx=1\n[A]\r\nk=1\r\n"},
        Edit{"[B]\nx=1", "A", "k", "1", "[B]\nx=1\r\n[A]\r\nk=1\r\n"},
        // An existing key keeps its spelling and its line end; everything else stays.
        Edit{"; top\n[a]\n  K = 5 \n\n[B]\ny=2\n", "A", "k", "-3",
             "; top\n[a]\nK=-3\n\n[B]\ny=2\n"},
        Edit{"[A]\r\nk=5\r\nj=6", "A", "j", "7", "[A]\r\nk=5\r\nj=7"},
        // A new key goes after the last non-blank line of its section.
        Edit{"[A]\nx=1\n\n\n[B]\ny=2\n", "A", "k", "9", "[A]\nx=1\nk=9\r\n\n\n[B]\ny=2\n"},
        Edit{"[A]\n; note\n", "A", "k", "9", "[A]\n; note\nk=9\r\n"},
        Edit{"[A]\n\n", "A", "k", "9", "[A]\nk=9\r\n\n"},
        // Only the first of two sections of the same name is changed.
        Edit{"[A]\nx=1\n[A]\nk=2\n", "A", "k", "3", "[A]\nx=1\nk=3\r\n[A]\nk=2\n"},
        // The byte-order mark stays in front of the first section.
        Edit{"\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "2", "\xEF\xBB\xBF[A]\nk=2\n"}));

TEST(ProfileTextSetTest, RefusesNamesThatWouldNotReadBack) {
    ProfileText text("[A]\nk=1\n");
    for (const auto& [section, key, value] :
         {std::tuple<std::string, std::string, std::string>{"A]", "k", "1"},
          {"", "k", "1"},
          {"A\n", "k", "1"},
          {" A", "k", "1"},
          {"A", "k=", "1"},
          {"A", "", "1"},
          {"A", "[k]", "1"},
          {"A", "k", "1\r\n[B]"},
          {"A", "k", " 1"},
          {"A", "k", std::string(kProfileValueMax + 1, '1')}}) {
        EXPECT_THROW(text.Set(section, key, value), std::invalid_argument)
            << section << " / " << key << " / " << value;
    }
    EXPECT_EQ(text.Bytes(), "[A]\nk=1\n");
}

}  // namespace
}  // namespace kazelo

namespace kazelo {
namespace {

// A section's lines with their numbers in the file, so that a bad one can be named; the
// section ends at the next header, and a missing section has none.
TEST(ProfileTextSectionTest, ListsTheLinesOfOneSection) {
    const ProfileText text(
        "[EMOJI]\r\ns-jis=1\r\n[PasteKeys]\r\nxterm = Shift+Insert\r\n\r\n; mine\nbad line\n"
        "[TAB]\nt1=0");
    const auto lines = text.SectionLines("PASTEKEYS");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].number, 4);
    EXPECT_EQ(lines[0].text, "xterm = Shift+Insert");
    EXPECT_EQ(lines[2].text, "; mine");
    EXPECT_EQ(lines[3].number, 7);
    EXPECT_EQ(lines[3].text, "bad line");
    EXPECT_TRUE(text.SectionLines("NONE").empty());
}

}  // namespace
}  // namespace kazelo
