/*
 * Brings text to one common form for comparison and converts between UTF-8 and code points.
 * FoldForSearch decodes its input, rewrites it point by point in a single pass and encodes the
 * result. The steps in that pass build on each other: width is settled before kana and case, and a
 * voiced mark changes the character already written to the output.
 */
#include "texts/search/fold.h"

namespace kazelo {
namespace {

// Half-width katakana U+FF66 to U+FF9D as their full-width forms.
constexpr char32_t kHalfWidthKana[] = {
    U'ヲ', U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ', U'ャ', U'ュ', U'ョ', U'ッ',  // FF66-FF6F
    U'ー', U'ア', U'イ', U'ウ', U'エ', U'オ', U'カ', U'キ', U'ク', U'ケ',  // FF70-FF79
    U'コ', U'サ', U'シ', U'ス', U'セ', U'ソ', U'タ', U'チ', U'ツ', U'テ',  // FF7A-FF83
    U'ト', U'ナ', U'ニ', U'ヌ', U'ネ', U'ノ', U'ハ', U'ヒ', U'フ', U'ヘ',  // FF84-FF8D
    U'ホ', U'マ', U'ミ', U'ム', U'メ', U'モ', U'ヤ', U'ユ', U'ヨ', U'ラ',  // FF8E-FF97
    U'リ', U'ル', U'レ', U'ロ', U'ワ', U'ン',                              // FF98-FF9D
};

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == U'\u3000';
}

// The kana with the voiced (゛) or semi-voiced (゜) mark of `kana`, or 0 when it has none.
char32_t Voiced(char32_t kana, bool semi) {
    // ウ lies outside the two ranges below, and its voiced form ヴ is not next to it, so it needs
    // its own case.
    if (kana == U'ウ') return semi ? 0 : U'ヴ';
    const bool kaToTo = (kana >= U'カ' && kana <= U'ト');
    const bool haToHo = (kana >= U'ハ' && kana <= U'ホ');
    // From ハ to ホ the kana stand in threes, plain, voiced, semi-voiced: ハ バ パ. Only the first of
    // each three takes a mark, and +2 leads to the semi-voiced one.
    if (semi) return haToHo && (kana - U'ハ') % 3 == 0 ? kana + 2 : 0;
    if (kaToTo) {
        // カ キ ク ケ コ サ シ ス セ ソ タ チ: voiced form follows; ッ ツ テ ト shift by one.
        if (kana <= U'チ') return (kana - U'カ') % 2 == 0 ? kana + 1 : 0;
        if (kana == U'ツ' || kana == U'テ' || kana == U'ト') return kana + 1;
        return 0;
    }
    return haToHo && (kana - U'ハ') % 3 == 0 ? kana + 1 : 0;
}

// Takes the circumflex as well as the macron, so "taifû" and "taifū" both become "taifu".
char32_t WithoutMacron(char32_t c) {
    switch (c) {
        case U'ā':
        case U'â':
            return U'a';
        case U'ī':
        case U'î':
            return U'i';
        case U'ū':
        case U'û':
            return U'u';
        case U'ē':
        case U'ê':
            return U'e';
        case U'ō':
        case U'ô':
            return U'o';
        default:
            return c;
    }
}

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string points;
    points.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int length = lead < 0x80                   ? 1
                     : lead >= 0xF0 && lead < 0xF5 ? 4
                     : lead >= 0xE0                ? 3
                     : lead >= 0xC2 && lead < 0xE0 ? 2
                                                   : 0;
        char32_t point = length == 1   ? lead
                         : length == 2 ? lead & 0x1F
                         : length == 3 ? lead & 0x0F
                                       : lead & 0x07;
        // The length is checked before the following bytes are read, so a sequence cut off at the
        // end of the text is not read past it.
        bool valid = length > 0 && i + length <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3F);
        }
        if (!valid) {
            points.push_back(U'\uFFFD');
            // Skips one byte only, so that a good character right after a broken sequence is kept:
            // E3 81 41 gives U+FFFD twice and then "A".
            ++i;
            continue;
        }
        points.push_back(point);
        i += length;
    }
    return points;
}

std::string EncodeUtf8(std::u32string_view points) {
    std::string utf8;
    // Three bytes cover each point below U+10000; a longer one at most makes the string grow.
    utf8.reserve(points.size() * 3);
    for (char32_t p : points) {
        if (p < 0x80) {
            utf8.push_back(static_cast<char>(p));
        } else if (p < 0x800) {
            utf8.push_back(static_cast<char>(0xC0 | (p >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (p & 0x3F)));
        } else if (p < 0x10000) {
            utf8.push_back(static_cast<char>(0xE0 | (p >> 12)));
            utf8.push_back(static_cast<char>(0x80 | ((p >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (p & 0x3F)));
        } else {
            utf8.push_back(static_cast<char>(0xF0 | (p >> 18)));
            utf8.push_back(static_cast<char>(0x80 | ((p >> 12) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | ((p >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (p & 0x3F)));
        }
    }
    return utf8;
}

std::string FoldForSearch(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    bool blank = false;
    for (char32_t c : DecodeUtf8(utf8)) {
        if (c == U'\uFE0E' || c == U'\uFE0F') continue;
        if (IsBlank(c)) {
            // A blank is only remembered here and written before the next kept character. Runs
            // therefore shrink to one, and blanks at the start or end never reach the output.
            blank = !out.empty();
            continue;
        }
        // Has to precede the lower-casing below: Ａ becomes A here and "a" there.
        if (c >= U'\uFF01' && c <= U'\uFF5E') c -= 0xFEE0;  // full-width ASCII
        if ((c == U'\uFF9E' || c == U'\uFF9F') && !out.empty()) {
            // A half-width voiced mark after a kana already folded to hiragana: voice it as a
            // katakana, then fold again.
            const char32_t katakana =
                out.back() >= U'ぁ' && out.back() <= U'ゖ' ? out.back() + 0x60 : out.back();
            // For ｶﾞ the output already ends in か: +0x60 gives カ, Voiced gives ガ, and -0x60 stores
            // が. When Voiced returns 0, the mark falls through and is kept as its own character.
            if (const char32_t voiced = Voiced(katakana, c == U'\uFF9F')) {
                out.back() = voiced >= U'ァ' && voiced <= U'ヶ' ? voiced - 0x60 : voiced;
                continue;
            }
        }
        // Gives full-width katakana, which the next line turns into hiragana: ｶ is entry 16, カ,
        // and ends as か.
        if (c >= U'\uFF66' && c <= U'\uFF9D') c = kHalfWidthKana[c - 0xFF66];
        // Hiragana lie 0x60 below their katakana. The long mark ー is outside this range and stays.
        if (c >= U'ァ' && c <= U'ヶ') c -= 0x60;  // katakana as hiragana (ヴ as ゔ)
        if (c == U'ヽ' || c == U'ヾ') c -= 0x60;  // the iteration marks too
        if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
        c = WithoutMacron(c);
        if (blank) out.push_back(U' ');
        blank = false;
        out.push_back(c);
    }
    return EncodeUtf8(out);
}

}  // namespace kazelo
