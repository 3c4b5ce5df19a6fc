#pragma once
// The colour table, the colour-name lookup and the new-page skeleton.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kazelo {

struct ColorEntry {
    std::string_view itemText;  // UTF-8 item of the colour boxes, "黒"
    std::string_view htmlName;  // "BLACK"
    std::uint32_t rgb;          // 0xRRGGBB
};

constexpr int kColorCount = 16;
const std::array<ColorEntry, kColorCount>& ColorTable();

// Index 0-15: colorName := that colour's HTML name. Any other index leaves colorName unchanged.
// The caller keeps colorName (ColorName, the HTML name looked up last; empty until the first
// lookup) from one new page to the next.
void SetColorName(int index, std::string& colorName);

// Preview colour (0xRRGGBB) of index 0-15; kNoColorPreview for any other index.
std::uint32_t PreviewColor(int index);
// Medium grey, outside the table, readable both as a background and as a text colour, so a
// box without a selection is visibly "no colour" in the preview.
constexpr std::uint32_t kNoColorPreview = 0xA0A0A4;

// The new-page text: the head of `tagNumber` (1) in `form`, the BODY colour attributes from the
// three colour indexes (looked up in the order background, text, link through SetColorName),
// the body comments and the closing tags. Updates colorName as it goes.
std::string ComposeNewPageText(int tagNumber, int form, int bgIndex, int textIndex, int linkIndex,
                               std::string& colorName);

}  // namespace kazelo
