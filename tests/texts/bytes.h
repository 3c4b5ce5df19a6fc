#pragma once
// Helpers for byte-exact comparisons of CP932 texts.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kazelo::testing {

// The bytes as upper-case hex pairs separated by blanks, "F8 9F", for readable failures.
inline std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (!out.empty()) out += ' ';
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
    return out;
}

// A byte string from a list of byte values: Bytes({0xF8, 0x9F}).
inline std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int v : values) out += static_cast<char>(v);
    return out;
}

}  // namespace kazelo::testing
