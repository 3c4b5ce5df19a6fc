// Feeds arbitrary bytes to both directions of the codec and to the prefix cut, and checks the
// properties the callers rely on: decoded text is valid UTF-8, encoded text decodes without
// loss markers, and a prefix never ends inside a double-byte character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "texts/cp932.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool IsValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n;
        char32_t cp;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            n = 1, cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 2, cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 3, cp = b & 0x07;
        } else {
            return false;
        }
        if (i + n >= s.size()) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const std::string utf8 = kazelo::Cp932ToUtf8(input);
    Check(IsValidUtf8(utf8));

    const std::string cp932 = kazelo::Utf8ToCp932(input);
    Check(kazelo::Cp932ToUtf8(cp932).find("\uFFFD") == std::string::npos);

    const std::size_t max = size == 0 ? 0 : data[0] % (size + 1);
    const std::string_view prefix = kazelo::Cp932Prefix(input, max);
    Check(prefix.data() == input.data() && prefix.size() <= max);
    if (prefix.size() < input.size()) {
        // A real cut: at most one byte short, and never after a lone lead byte.
        Check(prefix.size() + 1 >= max);
        std::size_t i = 0;
        while (i < prefix.size())
            i += kazelo::IsCp932LeadByte(static_cast<unsigned char>(prefix[i])) ? 2 : 1;
        Check(i == prefix.size());
    }
    return 0;
}
