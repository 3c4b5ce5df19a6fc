#pragma once
// The search window's recent entries and favourites in the settings file, in a section of their
// own that earlier versions of Kazelo ignore (and keep when they write the file):
//
//   [SEARCH]
//   recent1=pictogram F89F
//   recent2=tag 81
//   favorite1=symbol 819A
//
// Kazelo writes the section whole at exit. Reading skips what it cannot use: lines without
// "=", other keys, numbers that are not 1, 2, ..., empty values, a number given twice (the
// first counts). The lists are in the order of the numbers.
#include <string>
#include <vector>

#include "settings/profile_text.h"

namespace kazelo {

inline constexpr char kSearchSection[] = "SEARCH";

struct SearchLists {
    std::vector<std::string> recents;     // most recent first, at most kSearchRecentMax
    std::vector<std::string> favourites;  // in the order they were pinned
    bool operator==(const SearchLists&) const = default;
};

inline constexpr std::size_t kSearchRecentMax = 20;

SearchLists ReadSearchLists(const ProfileText& file);
// The section's lines for `lists` (recents beyond kSearchRecentMax left out).
std::vector<std::string> SearchListLines(const SearchLists& lists);

}  // namespace kazelo
