/*
 * Looks up generated text-art pictures by code, name or icon size and turns their pixels into
 * colours. The lookups return pointers into the pictures_data tables, so nothing is copied or
 * freed here. A pixel goes through At, which gives a palette index, then PaletteRgb, which gives
 * the colour; both fall back to white outside their range.
 */
#include "data/pictures.h"

#include <algorithm>
#include <array>
#include <string>

#include "data/pictures_data.h"

namespace kazelo {

namespace {

constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 15;  // the generator writes only 0-9 a-f; anything else reads as white
}

// Stand-in while icon.txt is not drawn: a white square, so callers always get a picture.
const Picture& BlankPicture(int size) {
    static const std::string white32(32 * 32, 'f');
    static const Picture p32{32, 32, white32};
    // Both sizes view one string of 1024 characters; the small square uses the first 256. It is
    // static because a Picture does not own its pixels.
    static const Picture p16{16, 16, std::string_view(white32).substr(0, 16 * 16)};
    return size == 32 ? p32 : p16;
}

}  // namespace

int Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 15;
    // With width 16, pixel (3, 2) is character 2 * 16 + 3 = 35.
    return HexValue(pixels[static_cast<std::size_t>(y * width + x)]);
}

std::uint32_t PaletteRgb(int index) {
    if (index < 0 || index >= static_cast<int>(kPalette.size())) return kPalette[15];
    return kPalette[static_cast<std::size_t>(index)];
}

const Picture* PictogramPicture(std::uint16_t code) {
    auto all = pictures_data::Pictograms();
    // The first entry not below code is the only candidate, which holds only while the table is
    // sorted.
    auto it = std::lower_bound(all.begin(), all.end(), code,
                               [](const auto& e, std::uint16_t c) { return e.code < c; });
    return it != all.end() && it->code == code ? &it->picture : nullptr;
}

std::span<const std::uint16_t> PictogramPictureCodes() {
    return pictures_data::PictogramCodes();
}

const Picture* TagButtonPicture(std::string_view buttonName) {
    auto all = pictures_data::TagPictures();
    auto it = std::lower_bound(all.begin(), all.end(), buttonName,
                               [](const auto& e, std::string_view n) { return e.name < n; });
    return it != all.end() && it->name == buttonName ? &it->picture : nullptr;
}

const Picture& IconPicture(int size) {
    // Any size but 16 gets the large icon; the caller scales it.
    const Picture* p = size == 16 ? pictures_data::Icon16() : pictures_data::Icon32();
    return p ? *p : BlankPicture(size == 16 ? 16 : 32);
}

}  // namespace kazelo
