#include "settings/kazelo_settings.h"

#include <vector>

#include "settings/profile_file.h"
#include "settings/profile_integer.h"
#include "settings/profile_text.h"
#include "texts/colors.h"
#include "texts/kazelo_error.h"

namespace kazelo {
namespace {

struct Key {
    const char* section;
    const char* key;
    int fallback;
};

// The thirteen keys in the order in which they are read and written.
constexpr Key kLeft{"POSITION", "left", -1};
constexpr Key kTop{"POSITION", "top", -1};
constexpr Key kHeight{"POSITION", "height", 460};
constexpr Key kPages[4] = {{"TAB", "t1", 0}, {"TAB", "t2", 0}, {"TAB", "t3", 0}, {"TAB", "t4", 0}};
constexpr Key kShiftJis{"EMOJI", "s-jis", 1};
constexpr Key kTagDoc{"TAGDOC", "set", 1};
constexpr Key kColors[3] = {{"HTML", "bgcolor", 15}, {"HTML", "text", 0}, {"HTML", "link", 9}};
constexpr Key kEasyFocus{"EFOCUS", "set", 0};
// Added later, after the thirteen: a key of its own, so that the earlier "s-jis" keeps its
// meaning for versions that know only the two forms.
constexpr Key kUnicodeEmoji{"EMOJI", "unicode", 0};
// Whether the clipboard's former content is put back after each paste: off unless asked for.
constexpr Key kRestoreClipboard{"CLIPBOARD", "restore", 0};

int Read(const ProfileText& file, const Key& key) {
    const auto value = file.Get(key.section, key.key);
    return value ? ProfileInteger(*value, key.fallback) : key.fallback;
}

}  // namespace

std::vector<ProfileText::SectionLine> ReadPasteKeyLines(const std::string& path) {
    const auto bytes = ReadWholeFile(path);
    if (!bytes) return {};
    return ProfileText(*bytes).SectionLines(kPasteKeysSection);
}

void ReadSettings(const std::string& path, SettingsSink& sink) {
    if (!PathExists(path)) {
        for (int box = 0; box < 3; ++box) sink.ApplyColor(box, kColors[box].fallback);
        return;
    }
    // A file that exists but cannot be read reads like an empty one: every key its default.
    const ProfileText file(ReadWholeFile(path).value_or(std::string()));

    const int left = Read(file, kLeft);
    sink.ApplyLeft(left);
    const int top = Read(file, kTop);
    sink.ApplyTop(top);
    sink.ApplyHeight(Read(file, kHeight));
    sink.ApplyPlacedAt(left != -1 && top != -1);
    for (int control = 0; control < 4; ++control) {
        const int index = Read(file, kPages[control]);
        if (index < 0 || index >= sink.PageCount(control)) {
            throw KazeloError("リストのインデックスが範囲を超えています (" + std::to_string(index) +
                              ")");
        }
        sink.ApplyPage(control, index);
    }
    sink.ApplyShiftJis(Read(file, kShiftJis) != 0);
    sink.ApplyTagDoc(Read(file, kTagDoc) != 0);
    for (int box = 0; box < 3; ++box) {
        const int index = Read(file, kColors[box]);
        sink.ApplyColor(box, index >= 0 && index < kColorCount ? index : -1);
    }
    sink.ApplyEasyFocus(Read(file, kEasyFocus));
    sink.ApplyUnicodeEmoji(Read(file, kUnicodeEmoji) != 0);
    sink.ApplyRestoreClipboard(Read(file, kRestoreClipboard) != 0);
    sink.ApplySearchLists(ReadSearchLists(file));
}

void WriteSettings(const std::string& path, const SavedSettings& values) {
    std::vector<ProfileEntry> entries;
    auto add = [&entries](const Key& key, int value) {
        entries.push_back({key.section, key.key, std::to_string(value)});
    };
    add(kLeft, values.left);
    add(kTop, values.top);
    add(kHeight, values.height);
    for (int control = 0; control < 4; ++control) add(kPages[control], values.pages[control]);
    add(kShiftJis, values.shiftJis ? 1 : 0);
    add(kTagDoc, values.tagDoc ? 1 : 0);
    for (int box = 0; box < 3; ++box) add(kColors[box], values.colors[box]);
    add(kEasyFocus, values.easyFocus);
    add(kUnicodeEmoji, values.unicodeEmoji ? 1 : 0);
    add(kRestoreClipboard, values.restoreClipboard ? 1 : 0);
    const ProfileSection search{kSearchSection, SearchListLines(values.search)};
    if (!CreateFolders(FolderOf(path)) || !WriteProfileEntries(path, entries, {&search, 1})) {
        throw KazeloError(path + " に書き込めません");
    }
}

}  // namespace kazelo
