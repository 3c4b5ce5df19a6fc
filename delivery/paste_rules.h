#pragma once
// Which keys paste in which program. Most programs paste the clipboard with Ctrl+V; terminals,
// Emacs and Vim do not (in a terminal Ctrl+V is the shell's "literal next", in Emacs it
// scrolls, in Vim it starts a visual block). The rules name programs by the identity the window
// system gives their windows: on X11 the two parts of WM_CLASS (instance and class), on Wayland
// the app_id, on Windows the window class. Platform-free: each backend only reports identities.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "delivery/platform.h"

namespace kazelo {

enum class PasteChord {
    CtrlV,
    CtrlShiftV,   // terminals that keep Ctrl+V for the program inside
    ShiftInsert,  // xterm, urxvt, gVim: they paste the PRIMARY selection with it
    CtrlY,        // Emacs's yank, which takes the clipboard when another program set it
};

// "Ctrl+V", "Ctrl+Shift+V", "Shift+Insert", "Ctrl+Y".
const char* ChordName(PasteChord chord);
// The inverse of ChordName, without regard to ASCII case and blanks around the "+" signs;
// nullopt for anything else.
std::optional<PasteChord> ParseChord(std::string_view text);
// The keys in the order they go down (and, reversed, up): the modifiers first.
std::vector<Key> ChordKeys(PasteChord chord);
// The programs that paste with this chord read the PRIMARY selection, not the clipboard: the
// text is offered as PRIMARY too for the delivery.
bool ChordReadsPrimary(PasteChord chord);

// The built-in rules and the user's, each identity mapped to a chord.
class PasteRules {
  public:
    // Built-in rules only.
    PasteRules();

    // A user rule: replaces the rule of the same identity (matched without regard to ASCII
    // case) or adds one.
    void Set(std::string_view identity, PasteChord chord);

    // The chord for a window whose identities are `identity` (in order of preference: an X11
    // window's instance before its class). Ctrl+V when no rule names any of them.
    PasteChord ChordFor(const std::vector<std::string>& identity) const;

  private:
    struct Rule {
        std::string identity;  // lower case
        PasteChord chord;
    };
    std::vector<Rule> rules_;
};

// Adds the rule of one line of the settings file's rule section, "identity = chord"; blank
// lines and comments (";" or "#") add nothing. Returns why a line cannot be used, or nullopt.
std::optional<std::string> AddUserRule(PasteRules& rules, std::string_view line);

}  // namespace kazelo
