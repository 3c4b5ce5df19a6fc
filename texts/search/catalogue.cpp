/*
 * Builds the list that the search looks through and turns entry keys into text and back. The first
 * call of SearchCatalogue runs AddPictograms, AddSymbols and AddTags over the palette's tables;
 * they fill the entries and pass names through FoldForSearch, so that a query folded the same way
 * can be compared directly. The finished list is static and stays unchanged, which lets FindEntry
 * hand out pointers into it. KeyText and ParseKeyText share kKindNames and do not need the list.
 */
#include "texts/search/catalogue.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "app/buttons/pictogram_catalogue.h"
#include "app/buttons/symbol_catalogue.h"
#include "app/buttons/tag_buttons.h"
#include "texts/cp932.h"
#include "texts/emoji.h"
#include "texts/search/fold.h"
#include "texts/search/readings_table.h"
#include "texts/search/romaji.h"
#include "texts/search/symbol_names_table.h"
#include "texts/tag_texts.h"

namespace kazelo {
namespace {

// Indexed by the value of EntryKind, so the order must follow the enum. The words are part of the
// stored keys: after a change here, ParseKeyText no longer accepts keys written before.
constexpr std::string_view kKindNames[] = {"pictogram", "symbol", "tag"};

// Lower case, because the result goes into the names unfolded and has to look like folded text:
// 0xF89F gives "f89f".
std::string Hex(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(value));
    return text;
}

void AddOnce(std::vector<std::string>& list, std::string text) {
    if (text.empty() || std::find(list.begin(), list.end(), text) != list.end()) return;
    list.push_back(std::move(text));
}

// Expects folded text: katakana is hiragana by then, so testing the hiragana range is enough.
bool HasKana(std::string_view folded) {
    for (char32_t c : DecodeUtf8(folded))
        if (c >= U'ぁ' && c <= U'ゖ') return true;
    return false;
}

// A Japanese text as a name, with its reading (from the table for a text with kanji, else the
// text itself) and the romaji of that reading; into `groups` only, for a group's caption.
void AddJapanese(SearchEntry& entry, std::string_view text, bool asGroup = false) {
    const std::string folded = FoldForSearch(text);
    // The table is asked with the text as it stands, not with its folded form.
    const auto listed = FindReading(text);
    const std::string reading = listed ? FoldForSearch(*listed) : folded;
    if (asGroup) {
        AddOnce(entry.groups, folded);
        // A reading without kana, such as a plain ASCII caption, adds nothing beyond the folded
        // text.
        if (HasKana(reading)) {
            AddOnce(entry.groups, reading);
            AddOnce(entry.groups, KanaToRomaji(reading));
        }
        return;
    }
    AddOnce(entry.names, folded);
    if (!HasKana(reading)) return;
    AddOnce(entry.readings, reading);
    AddOnce(entry.romaji, KanaToRomaji(reading));
}

// The words of ASCII letters and digits in `text`: the tags, attributes and values of a hint.
std::vector<std::string> AsciiWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    // The added blank ends the last word, which would otherwise be lost. <BR CLEAR="ALL"> gives
    // "br", "clear" and "all".
    for (char c : std::string(text) + " ") {
        const bool alnum =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (alnum) {
            word.push_back(c);
        } else if (!word.empty()) {
            AddOnce(words, FoldForSearch(word));
            word.clear();
        }
    }
    return words;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// The comments of a tag's annotated text: "<!-- 改行 -->" gives "改行".
std::vector<std::string> Comments(std::string_view utf8) {
    std::vector<std::string> comments;
    for (std::size_t at = utf8.find("<!--"); at != std::string_view::npos;
         at = utf8.find("<!--", at + 4)) {
        const std::size_t end = utf8.find("-->", at + 4);
        // An unclosed comment ends the search; those found before it are kept.
        if (end == std::string_view::npos) break;
        AddOnce(comments, std::string(TrimBlanks(utf8.substr(at + 4, end - at - 4))));
    }
    return comments;
}

void AddPictograms(std::vector<SearchEntry>& entries) {
    for (const PictogramEntry& p : PictogramCatalogue()) {
        SearchEntry entry;
        entry.key = {EntryKind::Pictogram, p.code()};
        entry.button = p.button;
        entry.name = p.hint;
        AddJapanese(entry, p.hint);
        if (const StandardEmoji* emoji = FindStandardEmoji(p.code())) {
            entry.detail = emoji->name;
            // Folding drops U+FE0F, so a pasted emoji matches with or without the selector.
            AddOnce(entry.names, FoldForSearch(StandardEmojiUtf8(*emoji)));
            AddOnce(entry.names, FoldForSearch(emoji->name));
        }
        std::string numeric = "&#";
        numeric += std::to_string(p.code());
        numeric += ';';
        AddOnce(entry.names, std::move(numeric));
        AddOnce(entry.names, Hex(p.code()));
        // Captions go into the separate group list, so the matcher can tell a pictogram's own name
        // from the name of its group.
        for (const PictogramGroup& group : PictogramGroups())
            if (group.panel == p.group) AddJapanese(entry, group.caption, true);
        entry.mainLength = entry.name.size();
        entries.push_back(std::move(entry));
    }
}

void AddSymbols(std::vector<SearchEntry>& entries) {
    std::vector<int> seen;
    for (const SymbolEntry& s : SymbolCatalogue()) {
        // A code may stand on several buttons; the first one in the catalogue gives the entry its
        // button and picture.
        if (std::find(seen.begin(), seen.end(), s.code) != seen.end()) continue;
        seen.push_back(s.code);
        SearchEntry entry;
        entry.key = {EntryKind::Symbol, s.code};
        entry.button = s.button();
        entry.picture = Cp932ToUtf8(s.caption());
        for (const SymbolName& row : SymbolNameTable())
            if (row.code == s.code) entry.detail = row.name;
        AddOnce(entry.names, FoldForSearch(entry.picture));
        AddOnce(entry.names, FoldForSearch(entry.detail));
        for (const SymbolWord& word : SymbolWords()) {
            if (word.code != s.code) continue;
            // The first listed word becomes the shown name, while each further word is only added
            // for matching. Without any word, Unicode's name is shown instead.
            if (entry.name.empty()) entry.name = word.word;
            AddJapanese(entry, word.word);
        }
        if (entry.name.empty()) entry.name = entry.detail;
        AddOnce(entry.names, Hex(s.code));
        entry.mainLength = entry.picture.size();
        entries.push_back(std::move(entry));
    }
}

void AddTags(std::vector<SearchEntry>& entries) {
    for (const TagButton& b : TagButtons()) {
        SearchEntry entry;
        entry.key = {EntryKind::Tag, b.tag};
        entry.button = b.name;
        entry.picture = TrimBlanks(b.caption);
        entry.detail = b.hint;
        // Form 1 is the annotated text, asked for whatever form the palette is set to, since only
        // the comments in it are wanted.
        const std::vector<std::string> comments = Comments(Cp932ToUtf8(TagText(b.tag, 1)));
        // "あ" (the font sizes) and "1." (the access keys) say little: the comment names them.
        const bool terse = entry.picture == "あ" || entry.picture.ends_with('.');
        entry.name = terse && !comments.empty() ? comments.front() : entry.picture;
        AddJapanese(entry, entry.picture);
        for (const std::string& comment : comments) AddJapanese(entry, comment);
        for (const TagWord& word : TagWords())
            if (word.tag == b.tag) AddJapanese(entry, word.word);
        AddOnce(entry.names, FoldForSearch(b.hint));
        // The hint is stored whole and also word by word, so an attribute or value can match
        // without the rest of the tag.
        for (std::string& word : AsciiWords(b.hint)) AddOnce(entry.names, std::move(word));
        // Measured on the hint rather than the caption: <BR> counts 4 and <BR CLEAR="ALL"> 16,
        // which puts the plain tag first.
        entry.mainLength = b.hint.size();
        entries.push_back(std::move(entry));
    }
}

}  // namespace

std::string KeyText(EntryKey key) {
    const std::string_view kind = kKindNames[static_cast<int>(key.kind)];
    std::string id = key.kind == EntryKind::Tag ? std::to_string(key.id) : Hex(key.id);
    // Hex writes lower case, but keys are kept with capitals: "pictogram F89F". A tag's decimal
    // digits pass through unchanged.
    std::transform(id.begin(), id.end(), id.begin(),
                   [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 32) : c; });
    return std::string(kind) + " " + id;
}

std::optional<EntryKey> ParseKeyText(std::string_view text) {
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    const std::string_view kind = text.substr(0, blank);
    const std::string_view id = text.substr(blank + 1);
    for (int k = 0; k < 3; ++k) {
        if (kind != kKindNames[k]) continue;
        const int base = k == static_cast<int>(EntryKind::Tag) ? 10 : 16;
        int value = 0;
        // Reads no prefix and skips no blanks, but takes hex digits in either case. The checks
        // below demand that the whole id was used and lies in 0 to FFFF, so "tag 81x", "tag -1"
        // and "tag " are refused.
        const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value, base);
        if (error != std::errc() || end != id.data() + id.size() || id.empty() || value < 0 ||
            value > 0xFFFF)
            return std::nullopt;
        return EntryKey{static_cast<EntryKind>(k), value};
    }
    return std::nullopt;
}

std::span<const SearchEntry> SearchCatalogue() {
    // Initialised once, even when several threads make the first call together. Spans and entry
    // pointers stay valid as long as nothing alters this vector.
    static const std::vector<SearchEntry> entries = [] {
        std::vector<SearchEntry> all;
        AddPictograms(all);
        AddSymbols(all);
        AddTags(all);
        return all;
    }();
    return entries;
}

const SearchEntry* FindEntry(EntryKey key) {
    for (const SearchEntry& entry : SearchCatalogue())
        if (entry.key == key) return &entry;
    return nullptr;
}

}  // namespace kazelo
