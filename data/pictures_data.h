#pragma once
// Tables that scripts/gen_pictures.py generates from data/*.txt; used by data/pictures.cpp only.
#include <cstdint>
#include <span>
#include <string_view>

#include "data/pictures.h"

namespace kazelo::pictures_data {

struct CodedPicture {
    std::uint16_t code;
    Picture picture;
};

struct NamedPicture {
    std::string_view name;
    Picture picture;
};

std::span<const CodedPicture> Pictograms();       // sorted by code
std::span<const std::uint16_t> PictogramCodes();  // the same codes, ascending
std::span<const NamedPicture> TagPictures();      // sorted by name
const Picture* Icon32();                          // nullptr while not drawn
const Picture* Icon16();

}  // namespace kazelo::pictures_data
