#include "texts/colors.h"

#include "texts/cp932.h"
#include "texts/tag_texts.h"

namespace kazelo {

namespace {

// The sixteen standard colours with their HTML names, in the order of the colour boxes and of
// the colour buttons (tag number 84 + index).
constexpr std::array<ColorEntry, kColorCount> kColors = {{
    {"黒", "BLACK", 0x000000},
    {"栗色", "MAROON", 0x800000},
    {"緑", "GREEN", 0x008000},
    {"ｵﾘｰﾌﾞ", "OLIVE", 0x808000},
    {"濃紺", "NAVY", 0x000080},
    {"紫", "PURPLE", 0x800080},
    {"緑青", "TEAL", 0x008080},
    {"灰色", "GRAY", 0x808080},
    {"銀", "SILVER", 0xC0C0C0},
    {"赤", "RED", 0xFF0000},
    {"黄緑", "LIME", 0x00FF00},
    {"黄", "YELLOW", 0xFFFF00},
    {"青", "BLUE", 0x0000FF},
    {"明紫", "FUCHSIA", 0xFF00FF},
    {"水色", "AQUA", 0x00FFFF},
    {"白", "WHITE", 0xFFFFFF},
}};

bool IsColorIndex(int index) {
    return index >= 0 && index < kColorCount;
}

// The two comments that frame the page body, converted once.
const std::string& BodyStartComment() {
    static const std::string text = Utf8ToCp932("<!-- 本文ここから -->\r\n");
    return text;
}

const std::string& BodyEndComment() {
    static const std::string text = Utf8ToCp932("<!-- 本文ここまで -->\r\n");
    return text;
}

}  // namespace

const std::array<ColorEntry, kColorCount>& ColorTable() {
    return kColors;
}

void SetColorName(int index, std::string& colorName) {
    // A box without a selection (-1) keeps the previous name on purpose: the page text then
    // repeats the colour looked up before it.
    if (IsColorIndex(index)) colorName = kColors[static_cast<std::size_t>(index)].htmlName;
}

std::uint32_t PreviewColor(int index) {
    return IsColorIndex(index) ? kColors[static_cast<std::size_t>(index)].rgb : kNoColorPreview;
}

std::string ComposeNewPageText(int tagNumber, int form, int bgIndex, int textIndex, int linkIndex,
                               std::string& colorName) {
    // The names are plain ASCII, so they go into the CP932 text unconverted.
    std::string text = TagText(tagNumber, form);
    SetColorName(bgIndex, colorName);
    text += " BGCOLOR=\"" + colorName + "\"";
    SetColorName(textIndex, colorName);
    text += " TEXT=\"" + colorName + "\"";
    SetColorName(linkIndex, colorName);
    text += " LINK=\"" + colorName + "\">\r\n";
    text += BodyStartComment();
    text += "\r\n\r\n\r\n\r\n\r\n";
    text += BodyEndComment();
    text += "</BODY></HTML>";
    return text;
}

}  // namespace kazelo
