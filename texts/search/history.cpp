/*
 * Keeps two lists without repeats, recents newest first and favourites in the order they were
 * pinned. Used and ToggleFavourite change them one key at a time, while Load replaces both from
 * text. RecentTexts and FavouriteTexts give the same order back, so what they return can be passed
 * to Load again.
 */
#include "texts/search/history.h"

#include <algorithm>

namespace kazelo {
namespace {

bool Has(const std::vector<EntryKey>& list, EntryKey key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// The first of several equal keys keeps its place.
std::vector<EntryKey> Keys(const std::vector<std::string>& texts, std::size_t max) {
    std::vector<EntryKey> keys;
    for (const std::string& text : texts) {
        // The limit counts keys kept, not texts read, so a text that is left out takes no place.
        if (keys.size() == max) break;
        const auto key = ParseKeyText(text);
        if (key && FindEntry(*key) && !Has(keys, *key)) keys.push_back(*key);
    }
    return keys;
}

std::vector<std::string> Texts(const std::vector<EntryKey>& keys) {
    std::vector<std::string> texts;
    texts.reserve(keys.size());
    for (EntryKey key : keys) texts.push_back(KeyText(key));
    return texts;
}

}  // namespace

void SearchHistory::Used(EntryKey key) {
    // Removing the key first keeps the list free of repeats, so it grows by one at most and the
    // resize drops just the last key.
    recents_.erase(std::remove(recents_.begin(), recents_.end(), key), recents_.end());
    recents_.insert(recents_.begin(), key);
    if (recents_.size() > kRecentMax) recents_.resize(kRecentMax);
}

bool SearchHistory::ToggleFavourite(EntryKey key) {
    const auto at = std::find(favourites_.begin(), favourites_.end(), key);
    if (at != favourites_.end()) {
        favourites_.erase(at);
        return false;
    }
    favourites_.push_back(key);
    return true;
}

bool SearchHistory::IsFavourite(EntryKey key) const {
    return Has(favourites_, key);
}

std::vector<EntryKey> SearchHistory::Shown() const {
    std::vector<EntryKey> shown = favourites_;
    for (EntryKey key : recents_)
        if (!Has(favourites_, key)) shown.push_back(key);
    return shown;
}

void SearchHistory::Load(const std::vector<std::string>& recents,
                         const std::vector<std::string>& favourites) {
    recents_ = Keys(recents, kRecentMax);
    // The largest size_t serves as no limit.
    favourites_ = Keys(favourites, static_cast<std::size_t>(-1));
}

std::vector<std::string> SearchHistory::RecentTexts() const {
    return Texts(recents_);
}

std::vector<std::string> SearchHistory::FavouriteTexts() const {
    return Texts(favourites_);
}

}  // namespace kazelo
