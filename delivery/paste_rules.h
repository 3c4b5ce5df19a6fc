#pragma once
// Which keys paste in which program. Most programs paste the clipboard with Ctrl+V; terminals,
// Emacs and Vim do not (in a terminal Ctrl+V is the shell's "literal next", in Emacs it
// scrolls, in Vim it starts a visual block). The rules name programs by the identity the window
// system gives their windows: on X11 the two parts of WM_CLASS (instance and class), on Wayland
// the app_id, on Windows the window class. Platform-free: each backend only reports identities.
//
// A table of names cannot know every terminal, so a program is also recognised as a terminal by
// what it is (terminal_process.h). The choice goes: the user's rule for the program; else a
// built-in exception (xterm and urxvt paste PRIMARY with Shift+Insert, Emacs yanks with Ctrl+Y,
// gVim, the Windows consoles); else, for a terminal recognised by its pseudo-terminal,
// Ctrl+Shift+V with PRIMARY offered too (a terminal that pastes the selection then gets the text
// as well); else the built-in table's terminals (for those whose process cannot be seen); else
// Ctrl+V.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "delivery/platform.h"
#include "delivery/terminal_process.h"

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

// How the chord for a window was chosen.
enum class ChordSource {
    Default,   // nothing names the program: Ctrl+V
    UserRule,  // a line of the settings file
    Table,     // the built-in table
    Terminal,  // the program holds a pseudo-terminal: a terminal, whatever its name
};

struct ChordChoice {
    PasteChord chord = PasteChord::CtrlV;
    ChordSource source = ChordSource::Default;
    // The text is offered as PRIMARY too, for the delivery: for the chords that read PRIMARY,
    // and for a terminal recognised by its pseudo-terminal, whose chord is not known for sure.
    bool primary = false;

    bool operator==(const ChordChoice&) const = default;
};

// The status line's hint on how the chord was chosen (UTF-8), e.g. "貼り付けキー Ctrl+Shift+V:
// 端末"; empty for the default Ctrl+V.
std::string ChordHint(const ChordChoice& choice);

// The built-in rules and the user's, each identity mapped to a chord.
class PasteRules {
  public:
    // Built-in rules only.
    PasteRules();

    // A user rule: replaces the rule of the same identity (matched without regard to ASCII
    // case) or adds one.
    void Set(std::string_view identity, PasteChord chord);

    // The chord for a window whose identities are `identity` (in order of preference: an X11
    // window's instance before its class) and whose process is `process`, in the order above.
    // A user rule for any of the identities comes before every built-in one.
    ChordChoice Choose(const std::vector<std::string>& identity, ProcessKind process) const;
    // The same for a program whose process cannot be seen.
    PasteChord ChordFor(const std::vector<std::string>& identity) const {
        return Choose(identity, ProcessKind::Unknown).chord;
    }

  private:
    struct Rule {
        std::string identity;  // lower case
        PasteChord chord;
        bool user = false;  // from the settings file
    };
    // The first rule (of the user's, or the built-in ones) that names one of `identity`.
    const Rule* Find(const std::vector<std::string>& identity, bool user) const;
    std::vector<Rule> rules_;
};

// Adds the rule of one line of the settings file's rule section, "identity = chord"; blank
// lines and comments (";" or "#") add nothing. Returns why a line cannot be used, or nullopt.
std::optional<std::string> AddUserRule(PasteRules& rules, std::string_view line);

}  // namespace kazelo
