#include <string>

#include "clipboard.h"
#include "texts/cp932.h"

namespace kazelo::wayland {

namespace {

constexpr const char* kTypes[] = {
    "text/plain;charset=Shift_JIS",
    // The UTF-8 text: its Wayland name first, then the names X11 programs use, which the
    // compositor's X11 bridge and some toolkits also ask for.
    "text/plain;charset=utf-8",
    "text/plain",
    "UTF8_STRING",
    "STRING",
    "TEXT",
    nullptr,
};

std::string WithLf(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
        out += utf8[i];
    }
    return out;
}

// Latin-1: code points up to U+00FF as one byte each, every other character "?".
std::string Latin1(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (length == 2 && lead <= 0xC3 && i + 1 < utf8.size()) {
            out += static_cast<char>(((lead & 0x1F) << 6) |
                                     (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
        } else {
            out += length == 1 ? static_cast<char>(lead) : '?';
        }
        i += length;
    }
    return out;
}

}  // namespace

const char* const* OfferedTypes(TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? kTypes + 1 : kTypes;
}

std::string OfferedBytes(const std::string& text, const std::string& mimeType,
                         TextEncoding encoding) {
    if (mimeType == kTypes[0]) return encoding == TextEncoding::Cp932 ? text : std::string();
    const std::string utf8 = encoding == TextEncoding::Cp932 ? Cp932ToUtf8(text) : text;
    if (mimeType == "STRING" || mimeType == "TEXT") return Latin1(WithLf(utf8));
    for (const char* const* type = kTypes + 1; *type != nullptr; ++type) {
        if (mimeType == *type) return WithLf(utf8);
    }
    return {};
}

}  // namespace kazelo::wayland
