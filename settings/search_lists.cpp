/*
 * Turns the search section's numbered lines into two ordered lists and back. Reading sorts the
 * values by number in one map per list, then flattens the maps, so gaps in the numbering vanish;
 * writing numbers the entries afresh from 1. Neither direction touches the file itself: the caller
 * passes the text in and stores the returned lines.
 */
#include "settings/search_lists.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace kazelo {
namespace {

constexpr std::string_view kRecent = "recent";
constexpr std::string_view kFavourite = "favorite";
constexpr std::string_view kBlanks = " \t\r\v\f";

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Ignores ASCII case in the key only, so name must be lower case. Demands at least one character
// after the name, which is what lets NumberOf call front() on the rest.
bool StartsWithName(std::string_view key, std::string_view name) {
    if (key.size() <= name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = key[i] >= 'A' && key[i] <= 'Z' ? static_cast<char>(key[i] + 32) : key[i];
        if (c != name[i]) return false;
    }
    return true;
}

// The number after `name` in `key` ("recent12" -> 12); 0 when the key is no such name.
int NumberOf(std::string_view key, std::string_view name) {
    if (!StartsWithName(key, name)) return 0;
    const std::string_view digits = key.substr(name.size());
    if (digits.front() < '1' || digits.front() > '9') return 0;  // no sign, no leading zero
    int number = 0;
    // Both checks are needed: a number too large for int sets error, while "12a" parses as 12 but
    // stops before the "a". Either way the key is rejected.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size()) return 0;
    return number;
}

std::vector<std::string> Ordered(const std::map<int, std::string>& numbered, std::size_t max) {
    std::vector<std::string> list;
    for (const auto& [number, value] : numbered) {
        if (list.size() == max) break;
        list.push_back(value);
    }
    return list;
}

}  // namespace

SearchLists ReadSearchLists(const ProfileText& file) {
    std::map<int, std::string> recents, favourites;
    for (const ProfileText::SectionLine& line : file.SectionLines(kSearchSection)) {
        const std::string_view text = Trim(line.text);
        const std::size_t eq = text.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = Trim(text.substr(0, eq));
        const std::string_view value = Trim(text.substr(eq + 1));
        if (value.empty()) continue;
        if (const int n = NumberOf(key, kRecent)) {
            // emplace leaves an existing entry alone, so of two recent1 lines the earlier one
            // keeps its value.
            recents.emplace(n, value);
        } else if (const int m = NumberOf(key, kFavourite)) {
            favourites.emplace(m, value);
        }
    }
    // Passing the map's own size as the limit keeps every favourite, while recents stop at
    // kSearchRecentMax.
    return {Ordered(recents, kSearchRecentMax), Ordered(favourites, favourites.size())};
}

std::vector<std::string> SearchListLines(const SearchLists& lists) {
    std::vector<std::string> lines;
    const std::size_t recents = std::min(lists.recents.size(), kSearchRecentMax);
    for (std::size_t i = 0; i < recents; ++i)
        lines.push_back(std::string(kRecent) + std::to_string(i + 1) + "=" + lists.recents[i]);
    for (std::size_t i = 0; i < lists.favourites.size(); ++i)
        lines.push_back(std::string(kFavourite) + std::to_string(i + 1) + "=" +
                        lists.favourites[i]);
    return lines;
}

}  // namespace kazelo
