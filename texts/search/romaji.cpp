#include "texts/search/romaji.h"

#include <array>
#include <initializer_list>

#include "texts/search/fold.h"

namespace kazelo {
namespace {

// The hiragana from ぁ (U+3041) to ゖ (U+3096) in their canonical spelling; small kana are the
// plain vowel or syllable, ゐ and ゑ are i and e, を is o.
constexpr std::array<std::string_view, 0x56> kKana = {
    "a",  "a",  "i",  "i",  "u",  "u",  "e",  "e",  "o",  "o",  // ぁ あ ぃ い ぅ う ぇ え ぉ お
    "ka", "ga", "ki", "gi", "ku", "gu", "ke", "ge", "ko", "go",  // か が き ぎ く ぐ け げ こ ご
    "sa", "za", "si", "zi", "su", "zu", "se", "ze", "so", "zo",  // さ ざ し じ す ず せ ぜ そ ぞ
    "ta", "da", "ti", "zi", "tu", "tu", "zu", "te", "de", "to",  // た だ ち ぢ っ つ づ て で と
    "do", "na", "ni", "nu", "ne", "no", "ha", "ba", "pa", "hi",  // ど な に ぬ ね の は ば ぱ ひ
    "bi", "pi", "hu", "bu", "pu", "he", "be", "pe", "ho", "bo",  // び ぴ ふ ぶ ぷ へ べ ぺ ほ ぼ
    "po", "ma", "mi", "mu", "me", "mo", "ya", "ya", "yu", "yu",  // ぽ ま み む め も ゃ や ゅ ゆ
    "yo", "yo", "ra", "ri", "ru", "re", "ro", "wa", "wa", "i",  // ょ よ ら り る れ ろ ゎ わ ゐ
    "e",  "o",  "n",  "vu", "ka", "ke",                         // ゑ を ん ゔ ゕ ゖ
};

bool IsHiragana(char32_t c) {
    return c >= U'ぁ' && c <= U'ゖ';
}
std::string_view KanaRomaji(char32_t c) {
    return kKana[c - U'ぁ'];
}
bool IsVowel(char c) {
    return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o';
}

// The syllable of kana `c` followed by small ゃ, ゅ, ょ (きゃ is kya, しゃ sya) or by a small
// vowel (ふぁ is fa, てぃ ti, うぃ wi); empty when the two do not join.
// The parts joined into one new string. Appending to a reserved string, rather than adding a
// literal to a temporary, also keeps GCC 12's -Wrestrict quiet at -O3 (a false alarm there).
std::string Syllable(std::initializer_list<std::string_view> parts) {
    std::string text;
    text.reserve(4);
    for (std::string_view part : parts) text.append(part);
    return text;
}

std::string Joined(char32_t c, char32_t small) {
    const std::string_view base = KanaRomaji(c);
    const bool yoon = small == U'ゃ' || small == U'ゅ' || small == U'ょ';
    const bool vowel =
        small == U'ぁ' || small == U'ぃ' || small == U'ぅ' || small == U'ぇ' || small == U'ぉ';
    if (yoon && base.size() == 2 && base[1] == 'i') {
        return Syllable({base.substr(0, 1), KanaRomaji(small)});
    }
    if (vowel && base.size() == 2) {
        const std::string_view v = KanaRomaji(small);
        if (c == U'ふ') return Syllable({"f", v});
        if (c == U'ゔ') return Syllable({"v", v});
        if (c == U'う') return Syllable({"w", v});
        if (c == U'て' || c == U'で') return Syllable({base.substr(0, 1), v});
        if (base[1] == 'i' || base[1] == 'u') return Syllable({base.substr(0, 1), "y", v});
    }
    return {};
}

// Shortens long vowels and joins what the typing variants split: both sides of a comparison
// pass through here last.
std::string Shortened(std::string_view romaji) {
    std::string out;
    out.reserve(romaji.size());
    for (char c : romaji) {
        if (!out.empty() && IsVowel(c)) {
            const char last = out.back();
            if (last == c || (last == 'o' && c == 'u')) continue;  // aa, ii, uu, ee, oo, ou
        }
        if (c == 'n' && !out.empty() && out.back() == 'n') continue;
        out.push_back(c);
    }
    return out;
}

}  // namespace

std::string KanaToRomaji(std::string_view hiragana) {
    const std::u32string kana = DecodeUtf8(hiragana);
    std::string out;
    bool doubled = false;  // after っ: the next syllable's consonant twice
    for (std::size_t i = 0; i < kana.size(); ++i) {
        const char32_t c = kana[i];
        std::string syllable;
        if (c == U'っ') {
            doubled = true;
            continue;
        }
        if (c == U'ー') continue;  // a long vowel: shortened anyway
        if (IsHiragana(c)) {
            if (i + 1 < kana.size() && IsHiragana(kana[i + 1])) syllable = Joined(c, kana[i + 1]);
            if (!syllable.empty()) {
                ++i;
            } else {
                syllable = std::string(KanaRomaji(c));
            }
        } else if ((c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9')) {
            syllable = std::string(1, static_cast<char>(c));
        } else {
            doubled = false;
            continue;
        }
        if (doubled && !syllable.empty() && !IsVowel(syllable[0])) out.push_back(syllable[0]);
        doubled = false;
        out += syllable;
    }
    // The joined kana (でぃ is di, うぉ wo) meet the typed spellings there.
    return CanonicalRomaji(out);
}

std::string CanonicalRomaji(std::string_view typed) {
    std::string s;
    for (char c : typed)
        if (c != '-' && c != '\'' && c != ' ') s.push_back(c);
    std::string out;
    out.reserve(s.size());
    auto at = [&s](std::size_t i) { return i < s.size() ? s[i] : '\0'; };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const char next = at(i + 1);
        if ((c == 't' || c == 'c') && next == 'c' && at(i + 2) == 'h') {  // matcha, maccha
            out += 't';
        } else if ((c == 's' || c == 'c') && next == 'h') {  // sh, ch
            out += c == 's' ? 's' : 't';
            if (at(i + 2) != 'i') out += 'y';
            ++i;
        } else if ((c == 't' || c == 'd') && next == 'h' && at(i + 2) == 'i') {  // thi, dhi
            out += c == 't' ? 't' : 'z';
            ++i;
        } else if (c == 'c' && next == 'y') {  // cya
            out += 't';
        } else if (c == 'j') {  // ja, ji, jya
            out += 'z';
            if (next != 'i' && next != 'y') out += 'y';
        } else if (c == 't' && next == 's' && at(i + 2) == 'u') {  // tsu
            out += 't';
            ++i;
        } else if (c == 'f' && next == 'u') {  // fu
            out += 'h';
        } else if (c == 'd' && (next == 'i' || next == 'u') && at(i + 2) != 'y') {  // ぢ, づ
            out += 'z';
        } else if (c == 'w' && next == 'o') {  // を
            continue;
        } else if (c == 'm' && (next == 'b' || next == 'm' || next == 'p')) {  // shimbun
            out += 'n';
        } else {
            out += c;
        }
    }
    return Shortened(out);
}

bool LooksLikeRomaji(std::string_view folded) {
    bool letter = false;
    for (char c : folded) {
        if (c >= 'a' && c <= 'z') {
            letter = true;
        } else if (c != '-' && c != '\'') {
            return false;
        }
    }
    return letter;
}

}  // namespace kazelo
