#pragma once
// The 342 symbol buttons of the three symbol sub-pages, in on-screen order.
#include <cstdint>
#include <span>
#include <string>

namespace kazelo {

struct SymbolEntry {
    int number;   // N of "SpeedButtonN", 1-342
    int subPage;  // 0: "Ⅰ" (MTab2Sub1), 1: "Ⅱ", 2: "Ⅲ"
    int left;
    int top;
    std::uint16_t code;  // Shift-JIS code, lead byte in the high byte

    std::string button() const { return "SpeedButton" + std::to_string(number); }
    // The caption and the inserted text: the code's two bytes.
    std::string caption() const {
        return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    }
};

std::span<const SymbolEntry> SymbolCatalogue();

}  // namespace kazelo
