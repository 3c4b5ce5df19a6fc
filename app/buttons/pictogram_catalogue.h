#pragma once
// The 166 pictogram buttons of the two pictogram pages, in on-screen order.
#include <span>
#include <string_view>

namespace kazelo {

struct PictogramGroup {
    std::string_view panel;    // label's object name, "Panel4"
    std::string_view caption;  // UTF-8, "天気"
    int page;                  // 0: "そのⅠ" (MTab1Sub1), 1: "そのⅡ" (MTab1Sub2)
    int top;                   // the label stands at Left 0, this Top, 40 x 20
};

struct PictogramEntry {
    std::string_view button;  // "BitBtn1"
    int tag;                  // 647-920
    std::string_view hint;    // UTF-8 tooltip, "晴れ"
    int page;                 // 0 or 1
    int left;
    int top;
    int pictureSize;         // 12 or 14 (square)
    std::string_view group;  // panel name of the group label, "Panel4"

    int code() const { return tag + 63000; }
};

// Page 0 entries first, each page by Top then Left.
std::span<const PictogramEntry> PictogramCatalogue();
std::span<const PictogramGroup> PictogramGroups();
const PictogramEntry* FindPictogram(std::string_view button);  // nullptr when unknown

}  // namespace kazelo
