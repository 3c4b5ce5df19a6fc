#pragma once
// The standard Unicode emoji of the pictograms, as scripts/gen_emoji_table.py writes them from
// Unicode's data files into texts/emoji_table.cpp.
#include <array>
#include <span>
#include <string_view>

namespace kazelo {

struct StandardEmoji {
    int code;                        // the pictogram's Shift-JIS code, 0xF89F
    std::array<char32_t, 3> points;  // the code points inserted, U+FE0F included; 0 after them
    std::string_view name;           // Unicode's name, "BLACK SUN WITH RAYS", "KEYCAP DIGIT ONE"
};

// One row per catalogue pictogram that has an exact equivalent, in code order.
std::span<const StandardEmoji> StandardEmojiTable();

}  // namespace kazelo
