#pragma once
// What the search window looks through: one entry for each pictogram, each distinct symbol and
// each tag button of the palette, made once from the palette's own tables, with the names,
// readings and romaji the matcher compares with a query.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kazelo {

enum class EntryKind { Pictogram, Symbol, Tag };

// Which entry: a pictogram by its code (0xF89F), a symbol by its Shift-JIS code (0x819A), a tag
// button by its tag number (81).
struct EntryKey {
    EntryKind kind = EntryKind::Pictogram;
    int id = 0;
    bool operator==(const EntryKey&) const = default;
};

// "pictogram F89F", "symbol 819A", "tag 81": how the settings file keeps a key.
std::string KeyText(EntryKey key);
// The key of such a text; nullopt when it is not one (the entry itself may still be unknown).
std::optional<EntryKey> ParseKeyText(std::string_view text);

struct SearchEntry {
    EntryKey key;
    std::string button;   // the palette's button: "BitBtn1", "SpeedButton154", "BitBtn186"
    std::string name;     // UTF-8, as the list shows it: "晴れ", "黒星", "改行"
    std::string picture;  // a symbol's character, a tag button's caption; empty for pictograms
    std::string detail;   // Unicode's name of a pictogram or symbol, a tag button's hint

    // What the matcher compares, all folded (FoldForSearch): names in every form the entry has
    // (the Japanese name, the character or emoji, Unicode's name, the tag and its attributes,
    // the words), their readings in hiragana and their canonical romaji, and the name of the
    // group a pictogram stands in (its reading and romaji too).
    std::vector<std::string> names;
    std::vector<std::string> readings;
    std::vector<std::string> romaji;
    std::vector<std::string> groups;
    // Of two entries that match alike, the one with the shorter main text comes first (<BR>
    // before <BR CLEAR="ALL"> for "br").
    std::size_t mainLength = 0;
};

// Pictograms in on-screen order, then the symbols (each code once, at its first button), then
// the tag buttons as the tag page shows them. Made on the first call.
std::span<const SearchEntry> SearchCatalogue();
const SearchEntry* FindEntry(EntryKey key);  // nullptr when no entry has this key

}  // namespace kazelo
