#pragma once
// The buttons of the tag page: which control shows which tag, with its caption and tooltip.
#include <span>
#include <string_view>

namespace kazelo {

enum class ButtonClass { BitBtn, Button };
enum class TagHandler { OnClickTag, OnClickTag_html };

struct TagButton {
    std::string_view name;  // "BitBtn169"
    ButtonClass cls;
    std::string_view caption;  // UTF-8, trailing blanks included
    std::string_view hint;     // UTF-8 tooltip
    int tag;                   // tag number 1-99
    TagHandler handler;
};

// The 66 buttons of the tag page (new-page button included), grouped as on screen:
// "リスト...", "右寄せ...", "リンク...", the Panel29 row, the colour grid.
std::span<const TagButton> TagButtons();
const TagButton* FindTagButton(std::string_view name);  // nullptr when unknown

}  // namespace kazelo
