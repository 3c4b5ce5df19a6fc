#pragma once
// The search window's memory: the entries inserted last (by the search window or by a click on
// the palette) and the favourites the user pinned. The settings file keeps both.
#include <cstddef>
#include <string>
#include <vector>

#include "texts/search/catalogue.h"

namespace kazelo {

class SearchHistory {
  public:
    static constexpr std::size_t kRecentMax = 20;

    // The entry was inserted: it comes first among the recent ones (once), the oldest beyond
    // kRecentMax goes.
    void Used(EntryKey key);
    // Pins the entry, or unpins it if it is pinned; returns whether it is pinned now. New
    // favourites go last.
    bool ToggleFavourite(EntryKey key);
    bool IsFavourite(EntryKey key) const;

    const std::vector<EntryKey>& Recents() const { return recents_; }  // most recent first
    const std::vector<EntryKey>& Favourites() const { return favourites_; }

    // What an empty query shows: the favourites, then the recent entries not among them.
    std::vector<EntryKey> Shown() const;

    // Takes the lists the settings file kept ("pictogram F89F", ...): texts that name no entry
    // of the catalogue and repeats are left out, recents beyond kRecentMax too.
    void Load(const std::vector<std::string>& recents, const std::vector<std::string>& favourites);
    std::vector<std::string> RecentTexts() const;
    std::vector<std::string> FavouriteTexts() const;

    bool operator==(const SearchHistory&) const = default;

  private:
    std::vector<EntryKey> recents_;
    std::vector<EntryKey> favourites_;
};

}  // namespace kazelo
