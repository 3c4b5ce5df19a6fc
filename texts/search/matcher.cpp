/*
 * Ranks each catalogue entry against a folded query and returns the best hits. Place grades one
 * text, Best keeps the best grade over a list of texts, and Search tries names, then readings,
 * then groups, going on only while nothing has matched. The grades are added to a MatchRank base,
 * so the order of the enumerators is part of the arithmetic.
 */
#include "texts/search/matcher.h"

#include <algorithm>
#include <string>

#include "texts/search/fold.h"
#include "texts/search/romaji.h"

namespace kazelo {
namespace {

bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Where `query` stands in `text`: 0 the whole, 1 its start, 2 within it (at a word's start when
// the query begins with an ASCII letter or digit, so that "ame" is not found in "camera"),
// -1 nowhere.
int Place(std::string_view text, std::string_view query, bool anywhere) {
    if (text.size() < query.size()) return -1;
    if (text == query) return 0;
    if (text.starts_with(query)) return 1;
    // An empty query never gets here, since each text equals it or starts with it, so front() has
    // a character to read.
    const bool word = !anywhere && IsAsciiAlnum(query.front());
    // Position 0 was ruled out above; starting at 1 also keeps at - 1 inside the text. "star" in
    // "black star" is found at 6, after a space, and gives 2.
    for (std::size_t at = text.find(query, 1); at != std::string_view::npos;
         at = text.find(query, at + 1)) {
        if (!word || !IsAsciiAlnum(text[at - 1])) return 2;
    }
    return -1;
}

struct Scored {
    SearchHit hit;
    std::size_t fit;  // length of the text that matched
    std::size_t order;
};

// The best place of the query among `texts`, with the length of the text it was found in.
void Best(const std::vector<std::string>& texts, std::string_view query, int base, bool anywhere,
          int minimumForSubstring, int& rank, std::size_t& fit) {
    for (const std::string& text : texts) {
        int place = Place(text, query, anywhere);
        // The size is in bytes, which are letters for romaji: with a minimum of 3, "ki" inside a
        // reading is dropped and "kin" counts.
        if (place == 2 && static_cast<int>(query.size()) < minimumForSubstring) place = -1;
        if (place < 0) continue;
        // With base ExactReading (3), a place of 1 gives 4, ReadingPrefix.
        const int candidate = base + place;
        if (candidate < rank || (candidate == rank && text.size() < fit)) {
            rank = candidate;
            fit = text.size();
        }
    }
}

}  // namespace

// The hits point into `catalogue`, so its storage must outlive them.
std::vector<SearchHit> Search(std::span<const SearchEntry> catalogue, std::string_view query,
                              std::size_t limit) {
    const std::string folded = FoldForSearch(query);
    if (folded.empty()) return {};
    const std::string romaji = LooksLikeRomaji(folded) ? CanonicalRomaji(folded) : std::string();
    constexpr int kNone = 100;
    std::vector<Scored> scored;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const SearchEntry& entry = catalogue[i];
        int rank = kNone;
        std::size_t fit = 0;
        Best(entry.names, folded, static_cast<int>(MatchRank::ExactName), false, 0, rank, fit);
        // The worst name rank still beats the best reading rank, so an entry matched by name needs
        // no further look.
        if (rank == kNone) {
            Best(entry.readings, folded, static_cast<int>(MatchRank::ExactReading), true, 0, rank,
                 fit);
            if (!romaji.empty())
                Best(entry.romaji, romaji, static_cast<int>(MatchRank::ExactReading), true, 3, rank,
                     fit);
        }
        if (rank == kNone) {
            // Groups are graded from base 0 in a variable of their own, because a 0 in `rank`
            // would mean ExactName. The minimum of 1000 bytes keeps out matches inside a group's
            // name.
            int groupRank = kNone;
            Best(entry.groups, folded, 0, false, 1000, groupRank, fit);
            if (!romaji.empty()) Best(entry.groups, romaji, 0, false, 1000, groupRank, fit);
            if (groupRank != kNone) rank = static_cast<int>(MatchRank::Group);
        }
        if (rank == kNone) continue;
        scored.push_back({{&entry, static_cast<MatchRank>(rank)}, fit, i});
    }
    const auto better = [](const Scored& a, const Scored& b) {
        if (a.hit.rank != b.hit.rank) return a.hit.rank < b.hit.rank;
        if (a.hit.rank == MatchRank::Group) return a.order < b.order;  // as the page shows them
        if (a.fit != b.fit) return a.fit < b.fit;
        if (a.hit.entry->mainLength != b.hit.entry->mainLength)
            return a.hit.entry->mainLength < b.hit.entry->mainLength;
        // The index differs for each entry, so no two compare equal and the unstable partial_sort
        // still gives one fixed order.
        return a.order < b.order;
    };
    const std::size_t kept = std::min(limit, scored.size());
    std::partial_sort(scored.begin(), scored.begin() + static_cast<std::ptrdiff_t>(kept),
                      scored.end(), better);
    std::vector<SearchHit> hits;
    hits.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) hits.push_back(scored[i].hit);
    return hits;
}

// One hit is enough, as only the first is looked at.
const SearchEntry* FindExact(std::span<const SearchEntry> catalogue, std::string_view query) {
    const std::vector<SearchHit> hits = Search(catalogue, query, 1);
    if (hits.empty()) return nullptr;
    const MatchRank rank = hits.front().rank;
    if (rank != MatchRank::ExactName && rank != MatchRank::ExactReading) return nullptr;
    return hits.front().entry;
}

}  // namespace kazelo
