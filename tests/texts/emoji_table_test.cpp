// Kazelo's emoji table against Unicode's own files, read now from the unicode-data package
// (KAZELO_UNICODE_DIR names another folder): for every pictogram of the catalogue, the emoji it
// inserts in the emoji form, or that it has none, and the name its hint shows. The parsing here
// is written apart from scripts/gen_emoji_table.py, which wrote the table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/buttons/pictogram_catalogue.h"
#include "texts/emoji.h"

namespace kazelo {
namespace {

using Points = std::vector<char32_t>;

std::string UnicodeDir() {
    const char* dir = std::getenv("KAZELO_UNICODE_DIR");
    return dir != nullptr && *dir != '\0' ? dir : "/usr/share/unicode";
}

std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> fields;
    std::stringstream in(text);
    for (std::string field; std::getline(in, field, by);) {
        const auto first = field.find_first_not_of(" \t");
        const auto last = field.find_last_not_of(" \t");
        fields.push_back(first == std::string::npos ? "" : field.substr(first, last - first + 1));
    }
    if (!text.empty() && text.back() == by) fields.emplace_back();
    return fields;
}

Points ParsePoints(const std::string& text) {
    Points points;
    std::stringstream in(text);
    for (std::string hex; in >> hex;) points.push_back(std::stoul(hex, nullptr, 16));
    return points;
}

// The data lines of a file, comments cut off, split at ";". An unreadable file fails the test.
std::vector<std::vector<std::string>> Rows(const std::string& name) {
    std::ifstream in(UnicodeDir() + "/" + name);
    EXPECT_TRUE(in.good()) << "cannot read " << UnicodeDir() << "/" << name
                           << " (Debian package unicode-data)";
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        rows.push_back(Split(line, ';'));
    }
    return rows;
}

struct UnicodeFiles {
    std::map<int, Points> docomo;           // DoCoMo Shift-JIS code -> Unicode
    std::set<char32_t> emojiPresentation;   // shown as emoji by default
    std::set<char32_t> emojiStyle;          // "<cp> FE0F ; emoji style" exists
    std::map<char32_t, std::string> names;  // UnicodeData.txt
    std::map<Points, std::string> namedSequences;

    UnicodeFiles() {
        for (const auto& f : Rows("EmojiSources.txt")) {
            if (f.size() >= 2 && !f[1].empty())
                docomo[std::stoi(f[1], nullptr, 16)] = ParsePoints(f[0]);
        }
        for (const auto& f : Rows("emoji/emoji-data.txt")) {
            if (f.size() < 2 || f[1] != "Emoji_Presentation") continue;
            const auto dots = f[0].find("..");
            const char32_t first = std::stoul(f[0].substr(0, dots), nullptr, 16);
            const char32_t last =
                dots == std::string::npos ? first : std::stoul(f[0].substr(dots + 2), nullptr, 16);
            for (char32_t c = first; c <= last; ++c) emojiPresentation.insert(c);
        }
        for (const auto& f : Rows("emoji/emoji-variation-sequences.txt")) {
            const Points p = ParsePoints(f[0]);
            if (p.size() == 2 && p[1] == 0xFE0F && f.size() >= 2 && f[1] == "emoji style") {
                emojiStyle.insert(p[0]);
            }
        }
        for (const auto& f : Rows("UnicodeData.txt")) names[std::stoul(f[0], nullptr, 16)] = f[1];
        for (const auto& f : Rows("NamedSequences.txt")) namedSequences[ParsePoints(f[1])] = f[0];
    }

    // What the emoji form inserts: the mapping, with U+FE0F after its first character when
    // that character has an emoji-style sequence and defaults to text style.
    Points Inserted(Points points) const {
        if (emojiStyle.count(points[0]) != 0 && emojiPresentation.count(points[0]) == 0) {
            points.insert(points.begin() + 1, 0xFE0F);
        }
        return points;
    }

    std::string Name(const Points& inserted) const {
        const auto named = namedSequences.find(inserted);
        if (named != namedSequences.end()) return named->second;
        const auto name = names.find(inserted[0]);
        return name == names.end() ? std::string() : name->second;
    }
};

const UnicodeFiles& Files() {
    static const UnicodeFiles files;
    return files;
}

Points TablePoints(const StandardEmoji& emoji) {
    Points points;
    for (char32_t p : emoji.points) {
        if (p != 0) points.push_back(p);
    }
    return points;
}

std::string HexPoints(const Points& points) {
    std::string out;
    for (char32_t p : points) {
        char cell[12];
        std::snprintf(cell, sizeof cell, "%s%04X", out.empty() ? "" : " ",
                      static_cast<unsigned>(p));
        out += cell;
    }
    return out.empty() ? "(none)" : out;
}

TEST(EmojiTable, EveryPictogramAsUnicodesFilesMapIt) {
    const UnicodeFiles& files = Files();
    ASSERT_FALSE(files.docomo.empty());
    ASSERT_FALSE(files.names.empty());
    std::set<int> without;
    for (const PictogramEntry& entry : PictogramCatalogue()) {
        const auto mapped = files.docomo.find(entry.code());
        const StandardEmoji* emoji = FindStandardEmoji(entry.code());
        const std::string label = std::string(entry.button) + " " + std::string(entry.hint);
        if (mapped == files.docomo.end()) {
            EXPECT_EQ(emoji, nullptr) << label << ": Unicode maps it to nothing";
            without.insert(entry.code());
            continue;
        }
        ASSERT_NE(emoji, nullptr) << label << ": Unicode maps it to " << HexPoints(mapped->second);
        const Points inserted = files.Inserted(mapped->second);
        EXPECT_EQ(HexPoints(TablePoints(*emoji)), HexPoints(inserted)) << label;
        EXPECT_EQ(emoji->name, files.Name(inserted)) << label;
        EXPECT_FALSE(emoji->name.empty()) << label;
    }
    // The carrier's own service marks and the free-dial mark.
    EXPECT_EQ(without, (std::set<int>{0xF975, 0xF976, 0xF978, 0xF979, 0xF984, 0xF986}));
}

TEST(EmojiTable, HoldsOnlyCataloguePictogramsInCodeOrder) {
    int previous = 0;
    for (const StandardEmoji& emoji : StandardEmojiTable()) {
        EXPECT_GT(emoji.code, previous) << std::hex << emoji.code;
        previous = emoji.code;
        bool inCatalogue = false;
        for (const PictogramEntry& entry : PictogramCatalogue()) {
            inCatalogue = inCatalogue || entry.code() == emoji.code;
        }
        EXPECT_TRUE(inCatalogue) << std::hex << emoji.code;
    }
}

// The keycaps as UTS #51 writes them, and a few emoji of each presentation, checked by hand.
TEST(EmojiTable, KnownSequences) {
    const struct {
        int code;
        Points points;
    } cases[] = {
        {0xF89F, {0x2600, 0xFE0F}},        // 晴れ: text style by default
        {0xF8A1, {0x2614}},                // 雨: emoji style by default
        {0xF987, {0x31, 0xFE0F, 0x20E3}},  // １
        {0xF990, {0x30, 0xFE0F, 0x20E3}},  // ０
        {0xF985, {0x23, 0xFE0F, 0x20E3}},  // シャープ
        {0xF8CD, {0x1F17F, 0xFE0F}},       // 駐車場
        {0xF9AE, {0x3030, 0xFE0F}},        // 長音記号１
        {0xF995, {0x1F603}},               // わーい
    };
    for (const auto& c : cases) {
        const StandardEmoji* emoji = FindStandardEmoji(c.code);
        ASSERT_NE(emoji, nullptr) << std::hex << c.code;
        EXPECT_EQ(HexPoints(TablePoints(*emoji)), HexPoints(c.points)) << std::hex << c.code;
    }
}

}  // namespace
}  // namespace kazelo
