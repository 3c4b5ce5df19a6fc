#pragma once
// Romaji for the search window: derived from the readings in hiragana, never typed by hand, and
// compared in one spelling whatever way the user types it.
//
// The one spelling ("canonical") is the kunrei-style spelling with the long vowels shortened:
// shi, chi, tsu, fu, ji and sha, cha, ja are si, ti, tu, hu, zi and sya, tya, zya; a doubled
// vowel and "ou" are one vowel (taifuu, taifū and taifu are taihu); "nn" and "n'" are "n"; "m"
// before b, m, p is "n" (Hepburn's shimbun); "wo" is "o"; "-" and "'" are left out; the typed
// "thi" of てぃ is "ti". One spelling may stand for two words (かに and かんい are both "kani"):
// the search shows both.
#include <string>
#include <string_view>

namespace kazelo {

// The canonical romaji of a reading (hiragana after FoldForSearch). ASCII letters and digits are
// kept (lower case); other characters are left out.
std::string KanaToRomaji(std::string_view hiragana);

// The canonical form of what the user typed (FoldForSearch's output): Hepburn (shi, tsu, chi),
// kunrei (si, tu, ti), long vowels written out or not.
std::string CanonicalRomaji(std::string_view typed);

// True when a folded query is typed romaji: ASCII letters, with "-" or "'" among them.
bool LooksLikeRomaji(std::string_view folded);

}  // namespace kazelo
