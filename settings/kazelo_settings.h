#pragma once
// What Kazelo keeps between runs: the thirteen keys of the settings file, read once at start-up
// and written once at exit.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/profile_text.h"
#include "settings/search_lists.h"

namespace kazelo {

// The settings file beside an executable: its path with the extension replaced by ".ini".
std::string SettingsPathFor(std::string_view executablePath);

// The user's own folder for Kazelo's settings: %APPDATA%\Kazelo on Windows; elsewhere
// $XDG_CONFIG_HOME/kazelo, or $HOME/.config/kazelo when that is unset or not absolute. Empty
// when the environment names none. getenv returns a variable's value, nullptr when unset.
std::string UserSettingsFolder(const std::function<const char*(const char*)>& getenv);

// Where the settings of the executable at executablePath live: beside it (the portable case)
// when besideWritable, else a file of the same name in userFolder; beside it also when no user
// folder is known. Reading and writing both use this one place.
std::string ChooseSettingsPath(std::string_view executablePath, bool besideWritable,
                               const std::string& userFolder);

// ChooseSettingsPath for this process: whether the executable's folder is writable for the
// running user, and the user folder of the process's environment.
std::string SettingsFileFor(std::string_view executablePath);

// Implemented by the window: each value is applied before the next is read.
class SettingsSink {
  public:
    virtual ~SettingsSink() = default;
    virtual void ApplyLeft(int left) = 0;
    virtual void ApplyTop(int top) = 0;
    virtual void ApplyHeight(int height) = 0;  // the window clamps to 360-460
    // False when left or top is -1: the window stays centred when first shown.
    virtual void ApplyPlacedAt(bool placed) = 0;
    // How many pages PageControl1-4 (control 0-3) have: a saved index beyond them is an error.
    virtual int PageCount(int control) const = 0;
    virtual void ApplyPage(int control, int index) = 0;  // control 0-3 = PageControl1-4
    virtual void ApplyShiftJis(bool checked) = 0;        // false selects RButtonMtab1b
    virtual void ApplyTagDoc(bool ticked) = 0;
    virtual void ApplyColor(int box, int index) = 0;  // box 0-2; index -1 = no selection
    virtual void ApplyEasyFocus(int value) = 0;
    // Pictograms as standard Unicode emoji ([EMOJI] unicode=1); off in a file without the key.
    virtual void ApplyUnicodeEmoji(bool on) { (void)on; }
    // The clipboard's former content put back after each paste ([CLIPBOARD] restore=1); off in
    // a file without the key.
    virtual void ApplyRestoreClipboard(bool on) { (void)on; }
    // The search window's recent entries and favourites ([SEARCH]); empty without the section.
    virtual void ApplySearchLists(const SearchLists& lists) { (void)lists; }
};

// Missing file: only ApplyColor(0,15), (1,0), (2,9). Otherwise the thirteen keys in order, then
// the emoji form's key, the clipboard's and the search window's lists, which Kazelo's first
// versions neither read nor remove.
// Throws KazeloError("リストのインデックスが範囲を超えています (N)") at an out-of-range page index,
// after applying the keys before it.
void ReadSettings(const std::string& path, SettingsSink& sink);

// The section of the settings file in which the user names the keys that paste in a program,
// one line each ("xterm = Shift+Insert"). Kazelo only reads it: writing at exit keeps it as
// it is.
inline constexpr char kPasteKeysSection[] = "PASTEKEYS";

// The lines of that section (ProfileText::SectionLines); none when the file or the section
// is missing or the file cannot be read.
std::vector<ProfileText::SectionLine> ReadPasteKeyLines(const std::string& path);

// The values written at exit, in the file's order.
struct SavedSettings {
    int left = -1;
    int top = -1;
    int height = 460;
    std::array<int, 4> pages{0, 0, 0, 0};
    bool shiftJis = true;
    bool tagDoc = true;
    std::array<int, 3> colors{15, 0, 9};  // -1 when a box has no selection
    int easyFocus = 0;
    bool unicodeEmoji = false;
    bool restoreClipboard = false;
    SearchLists search{};

    bool operator==(const SavedSettings&) const = default;
};

// Sets the thirteen keys, the emoji form's and the clipboard's, and writes the search window's
// section whole (not added while both its lists are empty), in one replacement of the file,
// creating its folder when missing; everything else in the file is kept. Throws
// KazeloError("<path> に書き込めません") when the file cannot be replaced; it is then left
// exactly as it was.
void WriteSettings(const std::string& path, const SavedSettings& values);

}  // namespace kazelo
