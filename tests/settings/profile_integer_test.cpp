#include "settings/profile_integer.h"

#include <gtest/gtest.h>

#include <string>

namespace kazelo {
namespace {

struct Conversion {
    std::string text;
    int expected;  // with fallback 77
};

class ProfileIntegerTest : public testing::TestWithParam<Conversion> {};

TEST_P(ProfileIntegerTest, Converts) {
    EXPECT_EQ(ProfileInteger(GetParam().text, 77), GetParam().expected)
        << "text \"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileIntegerTest,
    testing::Values(
        // Decimal, with its sign and its 32-bit limits.
        Conversion{"0", 0}, Conversion{"12", 12}, Conversion{"+12", 12}, Conversion{"-12", -12},
        Conversion{"007", 7}, Conversion{"2147483647", 2147483647},
        Conversion{"-2147483648", -2147483647 - 1}, Conversion{"2147483648", 77},
        Conversion{"-2147483649", 77}, Conversion{"99999999999999999999", 77},
        Conversion{"00000000000000000000012", 12},
        // Leading blanks are skipped; nothing may follow the digits.
        Conversion{"  12", 12}, Conversion{"\t-3", -3}, Conversion{"12 ", 77},
        Conversion{"9abc", 77}, Conversion{"1.5", 77}, Conversion{"1e3", 77}, Conversion{"- 1", 77},
        Conversion{"--1", 77}, Conversion{"+-1", 77},
        // Nothing to convert.
        Conversion{"", 77}, Conversion{"   ", 77}, Conversion{"+", 77}, Conversion{"-", 77},
        Conversion{"abc", 77}, Conversion{std::string("1\0", 2), 77},
        // Hexadecimal under each prefix, eight digits as a 32-bit pattern.
        Conversion{"0x0A", 10}, Conversion{"0X0a", 10}, Conversion{"$ff", 255},
        Conversion{"x10", 16}, Conversion{"X10", 16}, Conversion{"  $10", 16},
        Conversion{"$FFFFFFFF", -1}, Conversion{"$80000000", -2147483647 - 1},
        Conversion{"$7FFFFFFF", 2147483647}, Conversion{"0x00000000", 0},
        // More than eight digits, no digits, a wrong digit, a sign before the prefix.
        Conversion{"$100000000", 77}, Conversion{"$000000001", 77}, Conversion{"$", 77},
        Conversion{"0x", 77}, Conversion{"x", 77}, Conversion{"$12G", 77}, Conversion{"0x1 ", 77},
        Conversion{"-$10", 77}, Conversion{"$-10", 77}, Conversion{"0y1", 77}));

}  // namespace
}  // namespace kazelo
