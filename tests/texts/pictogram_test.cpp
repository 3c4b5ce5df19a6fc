/*
 * Checks that EncodePictogram turns one pictogram code into either its two Shift-JIS bytes, high
 * byte first, or a decimal character reference. Hand-written examples come first, then a sweep
 * from the smallest code to the largest checks length and byte value.
 */
#include "texts/pictogram.h"

#include <gtest/gtest.h>

#include "bytes.h"

namespace kazelo {
namespace {

using testing::Bytes;
using testing::Hex;

TEST(EncodePictogram, WorkedExamplesInBothForms) {
    struct Case {
        int tag;
        std::string shiftJis;
        std::string numeric;
    };
    const Case cases[] = {
        {647, Bytes({0xF8, 0x9F}), "&#63647;"},  // 晴れ, the smallest code
        {740, Bytes({0xF8, 0xFC}), "&#63740;"},  // 車椅子, trail FC
        {879, Bytes({0xF9, 0x87}), "&#63879;"},  // １
        {888, Bytes({0xF9, 0x90}), "&#63888;"},  // ０
        {920, Bytes({0xF9, 0xB0}), "&#63920;"},  // 決定, the largest code
        {808, Bytes({0xF9, 0x40}), "&#63808;"},  // trail 40
        {870, Bytes({0xF9, 0x7E}), "&#63870;"},  // trail 7E
        {872, Bytes({0xF9, 0x80}), "&#63872;"},  // trail 80
    };
    for (const Case& c : cases) {
        // The offset is 63000: tag 647 gives 63647, which is F89F.
        const int code = c.tag + kPictogramTagOffset;
        EXPECT_EQ(Hex(EncodePictogram(code, OutputForm::ShiftJis)), Hex(c.shiftJis)) << code;
        EXPECT_EQ(EncodePictogram(code, OutputForm::Numeric), c.numeric) << code;
    }
}

TEST(EncodePictogram, NumericFormIsEightBytesEndingInSemicolon) {
    EXPECT_EQ(Hex(EncodePictogram(63920, OutputForm::Numeric)), "26 23 36 33 39 32 30 3B");
    // The sweep has no gaps, so it also covers values like 63871 (F97F), whose low byte is no
    // trail byte.
    for (int code = 63647; code <= 63920; ++code) {
        const std::string text = EncodePictogram(code, OutputForm::Numeric);
        ASSERT_EQ(text.size(), 8u) << code;
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        const std::string sjis = EncodePictogram(code, OutputForm::ShiftJis);
        ASSERT_EQ(sjis.size(), 2u);
        // Without the casts, a signed char would make F8 count as -8.
        EXPECT_EQ(static_cast<unsigned char>(sjis[0]) * 256 + static_cast<unsigned char>(sjis[1]),
                  code);
    }
}

}  // namespace
}  // namespace kazelo
