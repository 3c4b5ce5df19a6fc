/*
 * Skips blanks, picks hexadecimal or decimal by the prefix, and gives up with the caller's
 * fallback at the first character or size that does not fit.
 */
#include "settings/profile_integer.h"

#include <cstdint>

namespace kazelo {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Length of the hexadecimal prefix at the start of text, 0 when there is none.
std::size_t HexPrefix(std::string_view text) {
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) return 1;
    if (text.starts_with("0x") || text.starts_with("0X")) return 2;
    return 0;
}

int Hexadecimal(std::string_view digits, int fallback) {
    // Eight digits of four bits fill the 32-bit pattern exactly, so the shift below loses none.
    if (digits.empty() || digits.size() > 8) return fallback;
    std::uint32_t pattern = 0;
    for (char c : digits) {
        const int d = HexDigit(c);
        if (d < 0) return fallback;
        pattern = pattern << 4 | static_cast<std::uint32_t>(d);
    }
    return static_cast<int>(static_cast<std::int32_t>(pattern));
}

int Decimal(std::string_view text, int fallback) {
    bool negative = false;
    if (text.starts_with('+') || text.starts_with('-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return fallback;
    // The magnitude may reach 2^31 for the most negative value; stop as soon as it exceeds that.
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return fallback;
        magnitude = magnitude * 10 + (c - '0');
        // Checking after each digit keeps the magnitude at 2^31 or less before the next
        // multiplication, so the 64-bit value cannot overflow however long the text is.
        if (magnitude > kLimit) return fallback;
    }
    // "-2147483648" is accepted, "2147483648" is not.
    if (!negative && magnitude == kLimit) return fallback;
    return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace

int ProfileInteger(std::string_view text, int fallback) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // A sign before a prefix is not hexadecimal: "-$5" goes to Decimal, which stops at the "$".
    if (const std::size_t prefix = HexPrefix(text)) {
        return Hexadecimal(text.substr(prefix), fallback);
    }
    return Decimal(text, fallback);
}

}  // namespace kazelo
