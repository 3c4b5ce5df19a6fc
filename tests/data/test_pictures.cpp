// The compiled pictogram pictures against the pictogram catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "app/buttons/pictogram_catalogue.h"
#include "data/pictures.h"

namespace kazelo {
namespace {

std::string Hex(int code) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", code);
    return buf;
}

TEST(PictogramPictures, EveryCatalogueEntryHasAWellFormedPicture) {
    for (const PictogramEntry& e : PictogramCatalogue()) {
        SCOPED_TRACE(Hex(e.code()) + " " + std::string(e.button));
        const Picture* p = PictogramPicture(static_cast<std::uint16_t>(e.code()));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->width, e.pictureSize);
        EXPECT_EQ(p->height, e.pictureSize);
        ASSERT_EQ(p->pixels.size(), static_cast<std::size_t>(p->width * p->height));
        int black = 0;
        for (int y = 0; y < p->height; ++y) {
            for (int x = 0; x < p->width; ++x) {
                const int v = p->At(x, y);
                EXPECT_TRUE(v == 0 || v == 15) << "pixel " << x << "," << y << " is " << v;
                black += v == 0;
            }
        }
        // White is the transparent colour; the lower-left pixel decides it.
        EXPECT_EQ(p->At(0, p->height - 1), 15);
        // A drawing, not a blank or a filled square (inverted signs such as "P" are mostly black).
        EXPECT_GE(black, 8);
        EXPECT_GE(p->width * p->height - black, 8);
    }
}

TEST(PictogramPictures, NoTwoPicturesAreTheSame) {
    // Every pictogram has a drawing of its own, also the two "ハート" (suit and heart).
    std::map<std::string, int> seen;
    for (const PictogramEntry& e : PictogramCatalogue()) {
        const Picture* p = PictogramPicture(static_cast<std::uint16_t>(e.code()));
        if (!p) continue;  // reported by the test above
        const std::string key = std::to_string(p->width) + ":" + std::string(p->pixels);
        auto [it, fresh] = seen.emplace(key, e.code());
        EXPECT_TRUE(fresh) << Hex(e.code()) << " looks exactly like " << Hex(it->second);
    }
}

TEST(PictogramPictures, PicturesExistExactlyForTheCatalogueCodes) {
    std::set<int> catalogue;
    for (const PictogramEntry& e : PictogramCatalogue()) catalogue.insert(e.code());
    std::set<int> drawn(PictogramPictureCodes().begin(), PictogramPictureCodes().end());
    std::string missing, extra;
    for (int code : catalogue) missing += drawn.count(code) ? "" : Hex(code) + " ";
    for (int code : drawn) extra += catalogue.count(code) ? "" : Hex(code) + " ";
    EXPECT_EQ(missing, "") << "catalogue codes without a picture";
    EXPECT_EQ(extra, "") << "pictures for codes outside the catalogue";
    EXPECT_TRUE(std::is_sorted(PictogramPictureCodes().begin(), PictogramPictureCodes().end()));

    // Just outside the four runs of codes, and the 0x7F hole between F97E and F980.
    for (int code : {0x0000, 0xF89E, 0xF8FD, 0xF93F, 0xF94A, 0xF971, 0xF97F, 0xF9B1, 0xFFFF}) {
        EXPECT_EQ(PictogramPicture(static_cast<std::uint16_t>(code)), nullptr) << Hex(code);
    }
}

TEST(Pictures, PixelAccessAndPalette) {
    // Outside the picture reads as white, so callers centring a picture need no bounds checks.
    const Picture p{2, 1, "0c"};
    EXPECT_EQ(p.At(0, 0), 0);
    EXPECT_EQ(p.At(1, 0), 12);
    for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 1}}) EXPECT_EQ(p.At(x, y), 15);

    const std::map<int, std::uint32_t> colours = {{0, 0x000000},  {1, 0x800000},  {7, 0x808080},
                                                  {8, 0xC0C0C0},  {9, 0xFF0000},  {12, 0x0000FF},
                                                  {15, 0xFFFFFF}, {-1, 0xFFFFFF}, {16, 0xFFFFFF}};
    for (auto [index, rgb] : colours) EXPECT_EQ(PaletteRgb(index), rgb) << index;
}

TEST(Pictures, IconAlwaysHasItsSize) {
    for (int size : {16, 32}) {
        const Picture& icon = IconPicture(size);
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.height, size);
        EXPECT_EQ(icon.pixels.size(), static_cast<std::size_t>(size * size));
    }
}

}  // namespace
}  // namespace kazelo
