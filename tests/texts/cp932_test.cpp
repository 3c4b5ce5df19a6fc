#include "texts/cp932.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "bytes.h"

namespace kazelo {
namespace {

using testing::Bytes;
using testing::Hex;

// Characters whose CP932 code differs from the plain JIS mapping, and the other kinds of
// characters Kazelo's texts and titles hold. Each must convert both ways.
struct CharCase {
    const char* name;
    std::string_view utf8;
    std::string cp932;
};

class Cp932CharTest : public ::testing::TestWithParam<CharCase> {};

TEST_P(Cp932CharTest, ConvertsBothWays) {
    const CharCase& c = GetParam();
    EXPECT_EQ(Hex(Utf8ToCp932(c.utf8)), Hex(c.cp932));
    EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Cp932CharTest,
    ::testing::Values(CharCase{"WaveDash_FF5E", "～", Bytes({0x81, 0x60})},
                      CharCase{"HorizontalBar_2015", "―", Bytes({0x81, 0x5C})},
                      CharCase{"FullwidthMinus_FF0D", "－", Bytes({0x81, 0x7C})},
                      CharCase{"ParallelTo_2225", "∥", Bytes({0x81, 0x61})},
                      CharCase{"FullwidthNot_FFE2", "￢", Bytes({0x81, 0xCA})},
                      CharCase{"FullwidthCent_FFE0", "￠", Bytes({0x81, 0x91})},
                      CharCase{"FullwidthPound_FFE1", "￡", Bytes({0x81, 0x92})},
                      CharCase{"IdeographicSpace", "\u3000", Bytes({0x81, 0x40})},
                      CharCase{"MiddleDot", "・", Bytes({0x81, 0x45})},
                      CharCase{"HalfwidthOlive", "ｵﾘｰﾌﾞ", Bytes({0xB5, 0xD8, 0xB0, 0xCC, 0xDE})},
                      CharCase{"HalfwidthPixel", "ﾋﾟｸｾﾙ", Bytes({0xCB, 0xDF, 0xB8, 0xBE, 0xD9})},
                      CharCase{"Kanji", "本文", Bytes({0x96, 0x7B, 0x95, 0xB6})},
                      CharCase{"NecCircledOne", "①", Bytes({0x87, 0x40})},
                      CharCase{"NecHeisei", "㍻", Bytes({0x87, 0x7E})},
                      CharCase{"Backslash", "\\", Bytes({0x5C})},
                      CharCase{"Tilde", "~", Bytes({0x7E})},
                      CharCase{"PictogramSunny", "\uE63E", Bytes({0xF8, 0x9F})},
                      CharCase{"PictogramDecide", "\uE70B", Bytes({0xF9, 0xB0})},
                      CharCase{"UserAreaFirst", "\uE000", Bytes({0xF0, 0x40})},
                      CharCase{"UserAreaLast", "\uE757", Bytes({0xF9, 0xFC})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp932, WholeUserDefinedAreaRoundTripsWithPrivateUseCharacters) {
    // F040-F9FC, trail bytes 40-7E then 80-FC, is U+E000-U+E757 in order.
    char32_t expected = 0xE000;
    for (int lead = 0xF0; lead <= 0xF9; ++lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            const std::string sjis = Bytes({lead, trail});
            const std::string utf8 = Cp932ToUtf8(sjis);
            ASSERT_EQ(utf8.size(), 3u) << Hex(sjis);
            const char32_t cp = ((static_cast<unsigned char>(utf8[0]) & 0x0F) << 12) |
                                ((static_cast<unsigned char>(utf8[1]) & 0x3F) << 6) |
                                (static_cast<unsigned char>(utf8[2]) & 0x3F);
            ASSERT_EQ(cp, expected) << Hex(sjis);
            ASSERT_EQ(Hex(Utf8ToCp932(utf8)), Hex(sjis));
            ++expected;
        }
    }
    EXPECT_EQ(expected, 0xE758u);
}

TEST(Cp932, CharacterWithoutCodeBecomesQuestionMark) {
    EXPECT_EQ(Utf8ToCp932("a\u0100b"), "a?b");  // Latin A with macron
    EXPECT_EQ(Utf8ToCp932("x\u20ACy"), "x?y");  // euro sign
    EXPECT_EQ(Utf8ToCp932("\U0001F600"), "?");  // one four-byte character, one "?"
    EXPECT_EQ(Utf8ToCp932("\uE758"), "?");      // just past the user-defined area
    EXPECT_EQ(Utf8ToCp932("漢\u00E9字"), Utf8ToCp932("漢") + "?" + Utf8ToCp932("字"));
}

TEST(Cp932, InvalidUtf8BecomesOneQuestionMarkPerBrokenCharacter) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"a\xFF"
         "b",
         "a?b"},  // byte that never occurs in UTF-8
        {"a\xE3\x81"
         "b",
         "a?b"},                // truncated three-byte sequence
        {"a\xE3\x81", "a?"},    // truncated at the end
        {"\xC0\xAF", "??"},     // overlong form: C0 is never valid, AF is a lone tail
        {"\xED\xA0\x80", "?"},  // UTF-16 surrogate
        {"\x80"
         "z",
         "?z"},                                            // lone continuation byte
        {std::string("a\0b", 3), std::string("a\0b", 3)},  // NUL passes through
    };
    for (const Case& c : cases) EXPECT_EQ(Hex(Utf8ToCp932(c.in)), Hex(c.out)) << Hex(c.in);
}

TEST(Cp932, InvalidCp932BecomesReplacementCharacter) {
    const std::string fffd = "\uFFFD";
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {Bytes({0x61, 0x80, 0x62}), "a" + fffd + "b"},  // 80 is no character
        {"\xA0", fffd},                                 // nor is A0
        {"\xFD\xFE\xFF", fffd + fffd + fffd},           // nor FD-FF
        {"x\x82", "x" + fffd},                          // lead byte cut off at the end
        {Bytes({0x82, 0x41}) + "z", fffd + "z"},        // unassigned cell 8241: one replacement
        {"\x82\x20", fffd + " "},                       // 20 is no trail byte: the blank survives
        {"\x85\x40", fffd},                             // unassigned double-byte cell counts once
    };
    for (const Case& c : cases) EXPECT_EQ(Cp932ToUtf8(c.in), c.out) << Hex(c.in);
}

TEST(Cp932, PrefixNeverEndsInsideADoubleByteCharacter) {
    struct Case {
        std::string in;
        std::size_t max;
        std::string out;
    };
    const std::string kana = Bytes({0x82, 0xA0});    // あ
    const std::string equals = Bytes({0x81, 0x81});  // ＝: its trail byte is also a lead byte
    const Case cases[] = {
        {"abc", 2, "ab"},
        {"abc", 0, ""},
        {"ab", 10, "ab"},
        {"a" + kana, 2, "a"},
        {"a" + kana, 3, "a" + kana},
        {kana + kana, 3, kana},
        {equals + equals, 3, equals},
        {equals + equals, 1, ""},
        {Bytes({0xB5, 0xD8, 0xB0}), 2, Bytes({0xB5, 0xD8})},  // half-width katakana: single bytes
        {Bytes({0xB5, 0x82, 0xA0}), 2, Bytes({0xB5})},
        {Bytes({0x81, 0x5C, 0x5C}), 2, Bytes({0x81, 0x5C})},  // trail 5C is not a backslash here
        {Bytes({0x81, 0x5C, 0x5C}), 1, ""},
        {Bytes({0xF8, 0x9F, 0x41}), 1, ""},
        {Bytes({0x41, 0xF8, 0x9F}), 2, "A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(Cp932Prefix(c.in, c.max)), Hex(c.out)) << Hex(c.in) << " max " << c.max;
}

TEST(Cp932, PrefixOfMixedTitleDecodesCleanlyAtEveryLength) {
    const std::string title = Utf8ToCp932("無題 - ﾒﾓ帳 ＜テスト＞ ①～⑳ \uE63E end");
    for (std::size_t n = 0; n <= title.size(); ++n) {
        const std::string_view prefix = Cp932Prefix(title, n);
        EXPECT_LE(prefix.size(), n);
        EXPECT_GE(prefix.size() + 1, n) << "cut more than one byte short at " << n;
        EXPECT_EQ(Cp932ToUtf8(prefix).find("\uFFFD"), std::string::npos) << "at " << n;
    }
}

TEST(Cp932, ConvertsFromSeveralThreadsAtOnce) {
    // The watcher thread converts titles while the GUI thread converts texts.
    const std::string utf8 = "ウィンドウ ｵﾘｰﾌﾞ ～ \uE63E";
    const std::string expected = Utf8ToCp932(utf8);
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (std::size_t t = 0; t < failures.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                if (Utf8ToCp932(utf8) != expected || Cp932ToUtf8(expected) != utf8) ++failures[t];
            }
        });
    }
    for (auto& th : threads) th.join();
    for (const int f : failures) EXPECT_EQ(f, 0);
}

}  // namespace
}  // namespace kazelo
