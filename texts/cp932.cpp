// CP932 codec. On Linux glibc's iconv "CP932" does the table work; on Windows the system code
// page 932 does. The pictogram range (lead bytes F0-F9, the user-defined area) is mapped here by
// arithmetic on both platforms, so that pictograms never depend on a converter's private-use
// table.
#include "texts/cp932.h"

#include <cstdint>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>

#include <cerrno>
#endif

namespace kazelo {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// User-defined area: lead F0-F9, trail 40-7E then 80-FC (188 cells per lead) <-> U+E000-U+E757.
constexpr unsigned kUserLeadFirst = 0xF0;
constexpr unsigned kUserLeadLast = 0xF9;
constexpr char32_t kUserFirst = 0xE000;
constexpr unsigned kTrailsPerLead = 188;
constexpr char32_t kUserLast =
    kUserFirst + (kUserLeadLast - kUserLeadFirst + 1) * kTrailsPerLead - 1;

bool IsTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// One decoded UTF-8 character: its code point (nullopt when the bytes are not valid UTF-8) and
// how many input bytes it takes. An invalid sequence consumes its lead byte and the continuation
// bytes that still fitted, so that one broken character gives one "?".
struct Utf8Char {
    std::optional<char32_t> cp;
    std::size_t length;
};

Utf8Char DecodeUtf8(std::string_view s, std::size_t pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) return {b0, 1};
    std::size_t need;
    char32_t cp;
    char32_t min;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        return {std::nullopt, 1};
    }
    std::size_t len = 1;
    for (; len <= need; ++len) {
        if (pos + len >= s.size()) return {std::nullopt, len};
        const auto b = static_cast<unsigned char>(s[pos + len]);
        if ((b & 0xC0) != 0x80) return {std::nullopt, len};
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {std::nullopt, len};
    return {cp, len};
}

// Length of the CP932 character at `pos`: 2 for a lead byte followed by a trail byte, else 1.
std::size_t Cp932CharLength(std::string_view s, std::size_t pos) {
    const auto b = static_cast<unsigned char>(s[pos]);
    if (IsCp932LeadByte(b) && pos + 1 < s.size() &&
        IsTrailByte(static_cast<unsigned char>(s[pos + 1])))
        return 2;
    return 1;
}

#ifdef _WIN32

// Windows: the system converters, one character at a time so that the pictogram range and the
// replacement rules stay ours.
std::string Cp932CharToUtf8(std::string_view ch) {
    // The system's table gives the single bytes 80, A0 and FD-FF private meanings (U+0080,
    // U+F8F0-U+F8F3); in CP932 text they are no characters, as glibc says as well.
    const auto b = static_cast<unsigned char>(ch[0]);
    if (ch.size() == 1 && (b < 0xA1 || b > 0xDF)) return {};
    wchar_t wide[4];
    const int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, ch.data(),
                                      static_cast<int>(ch.size()), wide, 4);
    if (n <= 0) return {};
    char utf8[16];
    const int m = WideCharToMultiByte(CP_UTF8, 0, wide, n, utf8, sizeof utf8, nullptr, nullptr);
    return m > 0 ? std::string(utf8, static_cast<std::size_t>(m)) : std::string{};
}

// Without the system's "best fit" (which would turn an accented letter into the plain one):
// a character without a CP932 code becomes "?", as on Linux.
std::string Utf8CharToCp932(std::string_view ch) {
    wchar_t wide[4];
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, ch.data(),
                                      static_cast<int>(ch.size()), wide, 4);
    if (n <= 0) return {};
    char out[8];
    BOOL usedDefault = FALSE;
    const int m = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide, n, out, sizeof out, nullptr,
                                      &usedDefault);
    if (m <= 0 || usedDefault) return {};
    return std::string(out, static_cast<std::size_t>(m));
}

class Converter {
  public:
    enum Direction { ToCp932, FromCp932 };
    explicit Converter(Direction d) : direction_(d) {}
    std::string Convert(std::string_view ch) {
        return direction_ == ToCp932 ? Utf8CharToCp932(ch) : Cp932CharToUtf8(ch);
    }

  private:
    Direction direction_;
};

#else

// glibc iconv. A descriptor carries conversion state and must not be shared between threads,
// so every conversion call opens its own (the watcher thread converts window titles).
class Converter {
  public:
    enum Direction { ToCp932, FromCp932 };
    explicit Converter(Direction d)
        : cd_(d == ToCp932 ? iconv_open("CP932", "UTF-8") : iconv_open("UTF-8", "CP932")) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts one complete character; empty when it has no counterpart.
    std::string Convert(std::string_view ch) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return {};
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(ch.data());
        std::size_t inLeft = ch.size();
        char buf[16];
        char* out = buf;
        std::size_t outLeft = sizeof buf;
        if (iconv(cd_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
            return {};
        return std::string(buf, static_cast<std::size_t>(out - buf));
    }

  private:
    iconv_t cd_;
};

#endif

}  // namespace

std::string Utf8ToCp932(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::optional<Converter> converter;  // opened on the first non-ASCII character
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Utf8Char ch = DecodeUtf8(utf8, pos);
        const std::string_view bytes = utf8.substr(pos, ch.length);
        pos += ch.length;
        if (!ch.cp) {
            out += '?';
        } else if (*ch.cp < 0x80) {
            out += static_cast<char>(*ch.cp);
        } else if (*ch.cp >= kUserFirst && *ch.cp <= kUserLast) {
            const unsigned index = *ch.cp - kUserFirst;
            const unsigned trail = index % kTrailsPerLead;
            out += static_cast<char>(kUserLeadFirst + index / kTrailsPerLead);
            out += static_cast<char>(trail < 0x3F ? 0x40 + trail : 0x41 + trail);
        } else {
            if (!converter) converter.emplace(Converter::ToCp932);
            const std::string converted = converter->Convert(bytes);
            out += converted.empty() ? std::string("?") : converted;
        }
    }
    return out;
}

std::string Cp932ToUtf8(std::string_view cp932) {
    std::string out;
    out.reserve(cp932.size() * 3 / 2);
    std::optional<Converter> converter;
    for (std::size_t pos = 0; pos < cp932.size();) {
        const std::size_t len = Cp932CharLength(cp932, pos);
        const std::string_view bytes = cp932.substr(pos, len);
        pos += len;
        const auto lead = static_cast<unsigned char>(bytes[0]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
        } else if (len == 2 && lead >= kUserLeadFirst && lead <= kUserLeadLast) {
            const auto trail = static_cast<unsigned char>(bytes[1]);
            const unsigned index = (lead - kUserLeadFirst) * kTrailsPerLead +
                                   (trail < 0x80 ? trail - 0x40u : trail - 0x41u);
            AppendUtf8(out, kUserFirst + index);
        } else {
            if (!converter) converter.emplace(Converter::FromCp932);
            const std::string converted = converter->Convert(bytes);
            if (converted.empty())
                AppendUtf8(out, kReplacement);
            else
                out += converted;
        }
    }
    return out;
}

std::string_view Cp932Prefix(std::string_view cp932, std::size_t maxBytes) {
    if (cp932.size() <= maxBytes) return cp932;
    std::size_t end = 0;
    while (end < cp932.size()) {
        // A lead byte always claims its following byte here, whatever that byte is, so that the
        // cut can never leave a lone lead byte at the end.
        const std::size_t len = IsCp932LeadByte(static_cast<unsigned char>(cp932[end])) ? 2 : 1;
        if (end + len > maxBytes) break;
        end += len;
    }
    return cp932.substr(0, end);
}

}  // namespace kazelo
