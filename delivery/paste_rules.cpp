/*
 * Decides which key chord pastes into a program, from the names its window reports and the kind of
 * process behind it. One list holds the built-in table, loaded by the constructor, and the rules
 * parsed from text lines, which overwrite or extend it. Choose searches that list, user rules
 * first, and returns the chord with its source and whether PRIMARY is read. ChordHint turns the
 * source into text for the user, and ChordKeys turns the chord into keys. Identities are matched
 * whole and in lower case, so rules must be added before the choice they should affect.
 */
#include "paste_rules.h"

#include <algorithm>
#include <array>

namespace kazelo {
namespace {

struct ChordRow {
    PasteChord chord;
    const char* name;
};
// ChordName and ParseChord both read these rows. The array size must equal the number of rows: a
// spare element would have a null name, which ParseChord would then read. A new chord also needs
// its case in ChordKeys.
constexpr std::array<ChordRow, 4> kChords{{
    {PasteChord::CtrlV, "Ctrl+V"},
    {PasteChord::CtrlShiftV, "Ctrl+Shift+V"},
    {PasteChord::ShiftInsert, "Shift+Insert"},
    {PasteChord::CtrlY, "Ctrl+Y"},
}};

// The built-in rules: the identity each program's windows report (X11 WM_CLASS instance or
// class, Wayland app_id, Win32 window class), lower case, and the chord that pastes the
// clipboard there by default.
struct BuiltIn {
    const char* identity;
    PasteChord chord;
};
constexpr BuiltIn kBuiltIn[] = {
    // VTE terminals
    {"gnome-terminal-server", PasteChord::CtrlShiftV},
    {"gnome-terminal", PasteChord::CtrlShiftV},
    {"org.gnome.terminal", PasteChord::CtrlShiftV},
    {"kgx", PasteChord::CtrlShiftV},
    {"org.gnome.console", PasteChord::CtrlShiftV},
    {"org.gnome.ptyxis", PasteChord::CtrlShiftV},
    {"app.devsuite.ptyxis", PasteChord::CtrlShiftV},
    {"xfce4-terminal", PasteChord::CtrlShiftV},
    {"tilix", PasteChord::CtrlShiftV},
    {"com.gexperts.tilix", PasteChord::CtrlShiftV},
    {"terminator", PasteChord::CtrlShiftV},
    {"mate-terminal", PasteChord::CtrlShiftV},
    {"lxterminal", PasteChord::CtrlShiftV},
    // other terminals with the same chord
    {"konsole", PasteChord::CtrlShiftV},
    {"org.kde.konsole", PasteChord::CtrlShiftV},
    {"qterminal", PasteChord::CtrlShiftV},
    {"kitty", PasteChord::CtrlShiftV},
    {"alacritty", PasteChord::CtrlShiftV},
    {"foot", PasteChord::CtrlShiftV},
    {"footclient", PasteChord::CtrlShiftV},
    {"org.wezfurlong.wezterm", PasteChord::CtrlShiftV},
    {"com.mitchellh.ghostty", PasteChord::CtrlShiftV},
    {"st", PasteChord::CtrlShiftV},
    {"st-256color", PasteChord::CtrlShiftV},
    // PRIMARY with Shift+Insert
    {"xterm", PasteChord::ShiftInsert},
    {"uxterm", PasteChord::ShiftInsert},
    {"urxvt", PasteChord::ShiftInsert},
    {"rxvt", PasteChord::ShiftInsert},
    {"gvim", PasteChord::ShiftInsert},
    // Emacs: yank
    {"emacs", PasteChord::CtrlY},
    // Editors with a terminal of their own inside (Geany shows one from the start, Kate and
    // KDevelop on request): they hold a pseudo-terminal, but their editor pastes with Ctrl+V.
    {"geany", PasteChord::CtrlV},
    {"org.geany.geany", PasteChord::CtrlV},
    {"kate", PasteChord::CtrlV},
    {"org.kde.kate", PasteChord::CtrlV},
    {"kdevelop", PasteChord::CtrlV},
    {"org.kde.kdevelop", PasteChord::CtrlV},
    // Windows: the console (conhost) and Windows Terminal paste with Ctrl+V; gVim's "*"
    // register is the clipboard there, mintty and PuTTY paste it with Shift+Insert.
    {"consolewindowclass", PasteChord::CtrlV},
    {"cascadia_hosting_window_class", PasteChord::CtrlV},
    {"vim", PasteChord::ShiftInsert},
    {"mintty", PasteChord::ShiftInsert},
    {"putty", PasteChord::ShiftInsert},
};

// ASCII only and independent of the locale, so the bytes of multi-byte UTF-8 characters pass
// through unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lowered(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    return lower;
}

// The result views the caller's memory and must not outlive it. Inner blanks stay: " a b " has
// first 1 and last 3, so 3 characters, "a b".
std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// "ctrl + shift+v" -> "ctrl+shift+v"
std::string Compact(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\t') out += Lower(c);
    }
    return out;
}

}  // namespace

const char* ChordName(PasteChord chord) {
    for (const ChordRow& row : kChords) {
        if (row.chord == chord) return row.name;
    }
    return "?";
}

// Case and blanks don't matter, but the order of the keys does: "shift+ctrl+v" matches no row and
// gives nullopt, as does empty text.
std::optional<PasteChord> ParseChord(std::string_view text) {
    const std::string wanted = Compact(text);
    for (const ChordRow& row : kChords) {
        if (Compact(row.name) == wanted) return row.chord;
    }
    return std::nullopt;
}

// Modifiers come before the key they modify.
std::vector<Key> ChordKeys(PasteChord chord) {
    switch (chord) {
        case PasteChord::CtrlV:
            return {Key::Control, Key::V};
        case PasteChord::CtrlShiftV:
            return {Key::Control, Key::Shift, Key::V};
        case PasteChord::ShiftInsert:
            return {Key::Shift, Key::Insert};
        case PasteChord::CtrlY:
            return {Key::Control, Key::Y};
    }
    // Reached only by a value outside the enum, which is treated as Ctrl+V.
    return {Key::Control, Key::V};
}

bool ChordReadsPrimary(PasteChord chord) {
    return chord == PasteChord::ShiftInsert;
}

PasteRules::PasteRules() {
    for (const BuiltIn& rule : kBuiltIn) rules_.push_back({rule.identity, rule.chord});
}

// A built-in rule with the same identity is overwritten in place and becomes a user rule, so Find
// no longer returns it as built-in. Setting an identity twice keeps the last chord.
void PasteRules::Set(std::string_view identity, PasteChord chord) {
    const std::string key = Lowered(identity);
    for (Rule& rule : rules_) {
        if (rule.identity == key) {
            rule.chord = chord;
            rule.user = true;
            return;
        }
    }
    rules_.push_back({key, chord, true});
}

// The window's names are tried in their given order, so an earlier name wins over a later one
// wherever their rules stand in the list. The result points into rules_, or is null without a
// match.
const PasteRules::Rule* PasteRules::Find(const std::vector<std::string>& identity,
                                         bool user) const {
    for (const std::string& name : identity) {
        const std::string key = Lowered(name);
        for (const Rule& rule : rules_) {
            if (rule.user == user && rule.identity == key) return &rule;
        }
    }
    return nullptr;
}

ChordChoice PasteRules::Choose(const std::vector<std::string>& identity,
                               ProcessKind process) const {
    const auto choice = [](PasteChord chord, ChordSource source) {
        return ChordChoice{chord, source, ChordReadsPrimary(chord)};
    };
    // A user rule for any of the names beats a built-in one for an earlier name: with {"xterm",
    // "foo"} and a user rule for foo, foo's chord is chosen.
    if (const Rule* rule = Find(identity, true)) return choice(rule->chord, ChordSource::UserRule);
    const Rule* builtIn = Find(identity, false);
    // The table's other chords are exceptions that hold for terminals too (xterm, Emacs with a
    // shell inside, gVim with a terminal window).
    if (builtIn != nullptr && builtIn->chord != PasteChord::CtrlShiftV) {
        return choice(builtIn->chord, ChordSource::Table);
    }
    // Comes before the table's Ctrl+Shift+V rows, and sets the PRIMARY flag that ChordReadsPrimary
    // denies this chord. So "konsole" run as a Terminal process gives source Terminal with the
    // flag true; with another process kind it gives source Table with the flag false.
    if (process == ProcessKind::Terminal) {
        return {PasteChord::CtrlShiftV, ChordSource::Terminal, true};
    }
    if (builtIn != nullptr) return choice(builtIn->chord, ChordSource::Table);
    return {};
}

// Empty for the default chord, so there is a hint only when a rule or the process kind decided.
std::string ChordHint(const ChordChoice& choice) {
    const char* how = nullptr;
    switch (choice.source) {
        case ChordSource::Default:
            return {};
        case ChordSource::UserRule:
            how = "設定ファイルの規則";
            break;
        case ChordSource::Table:
            how = "組み込みの表";
            break;
        case ChordSource::Terminal:
            how = "端末";
            break;
    }
    return std::string("貼り付けキー ") + ChordName(choice.chord) + ": " + how;
}

// Returns the error text, or nullopt when the line was accepted or holds no rule (blank or a
// comment). "XTerm = ctrl + v" turns the built-in xterm rule into a user rule for Ctrl+V.
std::optional<std::string> AddUserRule(PasteRules& rules, std::string_view line) {
    const std::string_view text = Trim(line);
    // Tested after trimming, so indented comments count too. A comment after the keys does not:
    // "xterm=Ctrl+V # x" compacts to "ctrl+v#x" and is reported as unknown keys.
    if (text.empty() || text.starts_with(';') || text.starts_with('#')) return std::nullopt;
    // The first "=" splits the line, so an identity given here cannot contain one.
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return "no \"=\" between the program and the keys";
    const std::string_view identity = Trim(text.substr(0, eq));
    if (identity.empty()) return "no program before \"=\"";
    const auto chord = ParseChord(Trim(text.substr(eq + 1)));
    if (!chord) return "unknown keys (Ctrl+V, Ctrl+Shift+V, Shift+Insert or Ctrl+Y)";
    rules.Set(identity, *chord);
    return std::nullopt;
}

}  // namespace kazelo
