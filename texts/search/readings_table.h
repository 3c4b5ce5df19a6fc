#pragma once
// The readings of the Japanese names the search window looks through, and the hand-written
// Japanese words of the symbols and tags; texts/search/readings_table.cpp is written by
// scripts/gen_readings.py.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kazelo {

struct Reading {
    std::string_view text;     // UTF-8 name with kanji, "晴れ"
    std::string_view reading;  // its reading in hiragana, "はれ"
};
struct SymbolWord {
    std::uint16_t code;     // the symbol's Shift-JIS code, 0x819A
    std::string_view word;  // "黒星"
};
struct TagWord {
    int tag;  // tag number
    std::string_view word;
};

// Names with kanji only, sorted by their bytes.
std::span<const Reading> ReadingTable();
std::span<const SymbolWord> SymbolWords();
std::span<const TagWord> TagWords();

// The reading of `text` from the table; nullopt for a text without kanji (or not listed).
std::optional<std::string_view> FindReading(std::string_view text);

}  // namespace kazelo
