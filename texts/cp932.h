#pragma once
// Conversion between UTF-8 and code page 932 (Shift-JIS with the NEC and IBM extensions).
// Pictogram codes F040-F9FC map to the private-use characters U+E000-U+E757 both ways.
#include <string>
#include <string_view>

namespace kazelo {

// UTF-8 -> CP932. A character without a CP932 code becomes "?" (as the Windows ANSI calls do);
// an invalid UTF-8 sequence also becomes "?".
std::string Utf8ToCp932(std::string_view utf8);

// CP932 -> UTF-8. A byte sequence that is not valid CP932 becomes U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);

// The longest prefix of `cp932` of at most `maxBytes` bytes that does not end inside a
// double-byte character.
std::string_view Cp932Prefix(std::string_view cp932, std::size_t maxBytes);

// True when `byte` starts a double-byte CP932 character (81-9F, E0-FC).
constexpr bool IsCp932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace kazelo
