#pragma once
// Pictures drawn as text art in data/*.txt and compiled in at build time.
#include <cstdint>
#include <span>
#include <string_view>

namespace kazelo {

// Pixels row by row, top row first, one character per pixel: a hexadecimal digit 0-f indexing
// the 16-colour palette (the colour table's order: 0 black ... 15 white).
struct Picture {
    int width;
    int height;
    std::string_view pixels;  // width * height characters

    int At(int x, int y) const;  // palette index of a pixel
};

std::uint32_t PaletteRgb(int index);  // 0xRRGGBB

// 1-bit pictogram picture (only indexes 0 black and 15 white) by code; nullptr when unknown.
const Picture* PictogramPicture(std::uint16_t code);
std::span<const std::uint16_t> PictogramPictureCodes();

// 14 x 14 16-colour picture of a wide tag button by object name; nullptr when it has none.
const Picture* TagButtonPicture(std::string_view buttonName);

// The application icon, 32 x 32 or 16 x 16.
const Picture& IconPicture(int size);

}  // namespace kazelo
