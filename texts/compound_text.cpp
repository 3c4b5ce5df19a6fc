#include "texts/compound_text.h"

#include "texts/cp932.h"

namespace kazelo {
namespace {

// Designations of the right half (G1): JIS X 0208 (94^2 set "B"), JIS X 0201 katakana (94 set
// "I"); the left half stays ASCII throughout.
constexpr std::string_view kRightJisX0208 = "\x1b$)B";
constexpr std::string_view kRightKatakana = "\x1b)I";

// The JIS X 0208 row and cell (1-94) of a CP932 double-byte character.
struct RowCell {
    int row;
    int cell;
};
RowCell JisOf(unsigned char lead, unsigned char trail) {
    int row = (lead <= 0x9F ? lead - 0x81 : lead - 0xC1) * 2 + 1;
    int cell;
    if (trail >= 0x9F) {
        ++row;
        cell = trail - 0x9E;
    } else {
        cell = trail - 0x40 + 1 - (trail >= 0x80 ? 1 : 0);
    }
    return {row, cell};
}

// Rows 1-8 and 16-84 are JIS X 0208's; CP932 adds NEC's row 13 and rows beyond 84.
bool InJisX0208(RowCell jis) {
    return jis.cell >= 1 && jis.cell <= 94 &&
           ((jis.row >= 1 && jis.row <= 8) || (jis.row >= 16 && jis.row <= 84));
}

}  // namespace

std::string Cp932ToCompoundText(std::string_view cp932) {
    std::string out;
    std::string_view right;  // the set designated to the right half now (none at first)
    const auto useRight = [&](std::string_view set) {
        if (right != set) out += set;
        right = set;
    };
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cp932[i]);
        if (byte == '\r' && i + 1 < cp932.size() && cp932[i + 1] == '\n') continue;
        if (byte < 0x80) {
            out += static_cast<char>(byte == '\r' ? '\n' : byte);
        } else if (byte >= 0xA1 && byte <= 0xDF) {
            useRight(kRightKatakana);
            out += static_cast<char>(byte);  // the same code, in the right half
        } else if (IsCp932LeadByte(byte) && i + 1 < cp932.size()) {
            const RowCell jis = JisOf(byte, static_cast<unsigned char>(cp932[++i]));
            if (!InJisX0208(jis)) {
                out += '?';
                continue;
            }
            useRight(kRightJisX0208);
            out += static_cast<char>(0xA0 + jis.row);
            out += static_cast<char>(0xA0 + jis.cell);
        } else {
            out += '?';
        }
    }
    return out;
}

}  // namespace kazelo
