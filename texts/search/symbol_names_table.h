#pragma once
// Unicode's name of each symbol of the symbol pages; texts/search/symbol_names_table.cpp is
// written by scripts/gen_symbol_names.py from UnicodeData.txt.
#include <cstdint>
#include <span>
#include <string_view>

namespace kazelo {

struct SymbolName {
    std::uint16_t code;     // Shift-JIS code, 0x819A
    char32_t point;         // the character as code page 932 reads it, U+2605
    std::string_view name;  // "BLACK STAR"
};

// One row per distinct code of the symbol catalogue, in code order.
std::span<const SymbolName> SymbolNameTable();

}  // namespace kazelo
