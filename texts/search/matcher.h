#pragma once
// The search: a query against the catalogue, the best matches first.
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "texts/search/catalogue.h"

namespace kazelo {

// How an entry matched, best first. A name is any of the entry's names (the Japanese name, the
// character or emoji, Unicode's name, the tag and its attributes, the words); a reading is a
// name's reading in hiragana or its romaji; the group is the caption a pictogram stands under.
enum class MatchRank {
    ExactName,      // the query is a whole name
    NamePrefix,     // a name begins with it
    NameSubstring,  // a name holds it: anywhere in Japanese, at a word's start in ASCII
    ExactReading,
    ReadingPrefix,
    ReadingSubstring,  // anywhere in a reading; in romaji only from three letters on
    Group,             // the group's name, reading or romaji is or begins with the query
};

struct SearchHit {
    const SearchEntry* entry;
    MatchRank rank;
};

// The entries that match `query` (UTF-8, as typed or pasted), at most `limit`, best first: by
// rank, then the shorter matching text (a closer fit), then the shorter main text, then the
// catalogue's order (a group's pictograms in the page's order). An empty or blank query matches
// nothing.
std::vector<SearchHit> Search(std::span<const SearchEntry> catalogue, std::string_view query,
                              std::size_t limit = 100);

// The first entry whose name or reading is `query` exactly, as the search would list it first
// (`kazelo --insert NAME`); nullptr when none is.
const SearchEntry* FindExact(std::span<const SearchEntry> catalogue, std::string_view query);

}  // namespace kazelo
