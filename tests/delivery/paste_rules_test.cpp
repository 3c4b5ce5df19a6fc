#include "delivery/paste_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kazelo {
namespace {

// What the window systems report for the programs people write pages in, and the chord each
// really pastes the clipboard with.
TEST(PasteRules, BuiltInChordsByIdentity) {
    struct Case {
        std::vector<std::string> identity;
        PasteChord chord;
    };
    const std::vector<Case> cases = {
        // X11 WM_CLASS: instance, class
        {{"xfce4-terminal", "Xfce4-terminal"}, PasteChord::CtrlShiftV},
        {{"gnome-terminal-server", "Gnome-terminal"}, PasteChord::CtrlShiftV},
        {{"konsole", "konsole"}, PasteChord::CtrlShiftV},
        {{"st-256color", "st-256color"}, PasteChord::CtrlShiftV},
        {{"Alacritty", "Alacritty"}, PasteChord::CtrlShiftV},
        {{"xterm", "XTerm"}, PasteChord::ShiftInsert},
        {{"xterm", "UXTerm"}, PasteChord::ShiftInsert},
        {{"urxvt", "URxvt"}, PasteChord::ShiftInsert},
        {{"gvim", "Gvim"}, PasteChord::ShiftInsert},
        {{"emacs", "Emacs"}, PasteChord::CtrlY},
        {{"featherpad", "FeatherPad"}, PasteChord::CtrlV},
        {{"Navigator", "firefox-esr"}, PasteChord::CtrlV},
        // Wayland app_id
        {{"org.gnome.Terminal"}, PasteChord::CtrlShiftV},
        {{"foot"}, PasteChord::CtrlShiftV},
        {{"org.kde.konsole"}, PasteChord::CtrlShiftV},
        {{"org.wezfurlong.wezterm"}, PasteChord::CtrlShiftV},
        // terminals of compositors that name no process: the table alone knows them
        {{"org.gnome.Ptyxis"}, PasteChord::CtrlShiftV},
        {{"org.gnome.Console"}, PasteChord::CtrlShiftV},
        {{"com.mitchellh.ghostty"}, PasteChord::CtrlShiftV},
        {{"org.gnome.TextEditor"}, PasteChord::CtrlV},
        // Win32 window class: the consoles of Windows 10 and later take Ctrl+V
        {{"ConsoleWindowClass"}, PasteChord::CtrlV},
        {{"CASCADIA_HOSTING_WINDOW_CLASS"}, PasteChord::CtrlV},
        {{"Notepad"}, PasteChord::CtrlV},
        {{"Vim"}, PasteChord::ShiftInsert},
        {{"mintty"}, PasteChord::ShiftInsert},
        // nothing known, or nothing reported
        {{"someeditor", "SomeEditor"}, PasteChord::CtrlV},
        {{}, PasteChord::CtrlV},
    };
    const PasteRules rules;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identity.empty() ? "(none)" : c.identity[0]);
        EXPECT_EQ(ChordName(rules.ChordFor(c.identity)), std::string(ChordName(c.chord)));
    }
}

// A user rule replaces a built-in one or adds one; the instance of an X11 window is asked
// before its class, so a rule for one program does not catch its whole class.
TEST(PasteRules, UserRulesWin) {
    PasteRules rules;
    EXPECT_EQ(AddUserRule(rules, "XTerm = Ctrl+Shift+V"), std::nullopt);
    EXPECT_EQ(AddUserRule(rules, "featherpad=shift + insert"), std::nullopt);
    EXPECT_EQ(AddUserRule(rules, "  myterm\t=  Ctrl+Y  "), std::nullopt);
    EXPECT_EQ(rules.ChordFor({"xterm", "XTerm"}), PasteChord::CtrlShiftV);
    EXPECT_EQ(rules.ChordFor({"featherpad", "FeatherPad"}), PasteChord::ShiftInsert);
    EXPECT_EQ(rules.ChordFor({"myterm"}), PasteChord::CtrlY);
    EXPECT_EQ(AddUserRule(rules, "special = Ctrl+V"), std::nullopt);
    EXPECT_EQ(rules.ChordFor({"special", "Emacs"}), PasteChord::CtrlV);
    EXPECT_EQ(rules.ChordFor({"emacs", "Emacs"}), PasteChord::CtrlY);
}

// The order of the choice: the user's rule, the table's exceptions, a terminal known by its
// pseudo-terminal (Ctrl+Shift+V with PRIMARY), the table, Ctrl+V. The process counts only when
// it is seen to be a terminal: one that cannot be seen (another user's) leaves it to the table.
TEST(PasteRules, ChoiceByRuleTableAndProcess) {
    constexpr auto T = ProcessKind::Terminal;
    constexpr auto N = ProcessKind::NotTerminal;
    constexpr auto U = ProcessKind::Unknown;
    constexpr auto Rule = ChordSource::UserRule;
    constexpr auto Table = ChordSource::Table;
    constexpr auto Pty = ChordSource::Terminal;
    constexpr auto None = ChordSource::Default;
    struct Case {
        std::vector<std::string> identity;
        ProcessKind process;
        ChordChoice choice;
    };
    const std::vector<Case> cases = {
        // a terminal outside the table (sakura is a VTE terminal)
        {{"sakura", "Sakura"}, T, {PasteChord::CtrlShiftV, Pty, true}},
        {{"sakura", "Sakura"}, U, {PasteChord::CtrlV, None, false}},
        {{"sakura", "Sakura"}, N, {PasteChord::CtrlV, None, false}},
        // the table's exceptions hold whatever the process: xterm pastes PRIMARY, Emacs and
        // gVim hold a pseudo-terminal for their shell and terminal windows
        {{"xterm", "XTerm"}, T, {PasteChord::ShiftInsert, Table, true}},
        {{"emacs", "Emacs"}, T, {PasteChord::CtrlY, Table, false}},
        {{"gvim", "Gvim"}, T, {PasteChord::ShiftInsert, Table, true}},
        // editors with a terminal inside, which Geany shows from the start
        {{"geany", "Geany"}, T, {PasteChord::CtrlV, Table, false}},
        {{"org.kde.kate"}, T, {PasteChord::CtrlV, Table, false}},
        // a terminal of the table: by its process where it can be seen, else by the table
        {{"konsole", "konsole"}, T, {PasteChord::CtrlShiftV, Pty, true}},
        {{"xfce4-terminal", "Xfce4-terminal"}, U, {PasteChord::CtrlShiftV, Table, false}},
        {{"org.gnome.Ptyxis"}, U, {PasteChord::CtrlShiftV, Table, false}},
        // user rules win, over the process too
        {{"myterm", "Myterm"}, T, {PasteChord::CtrlV, Rule, false}},
        {{"mlterm", "mlterm"}, U, {PasteChord::ShiftInsert, Rule, true}},
        {{"urxvt", "URxvt"}, T, {PasteChord::CtrlShiftV, Rule, false}},
        // a rule for the class wins over the table's rule for the instance
        {{"gnome-terminal-server", "Gnome-terminal"}, T, {PasteChord::CtrlY, Rule, false}},
        // nothing known
        {{"featherpad", "FeatherPad"}, N, {PasteChord::CtrlV, None, false}},
        {{}, U, {PasteChord::CtrlV, None, false}},
    };
    PasteRules rules;
    for (const char* line : {"myterm = Ctrl+V", "mlterm = Shift+Insert", "URxvt = Ctrl+Shift+V",
                             "Gnome-terminal = Ctrl+Y"}) {
        ASSERT_EQ(AddUserRule(rules, line), std::nullopt);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE((c.identity.empty() ? "(none)" : c.identity[0]) + std::string(" ") +
                     ProcessKindName(c.process));
        const ChordChoice got = rules.Choose(c.identity, c.process);
        EXPECT_EQ(ChordName(got.chord), std::string(ChordName(c.choice.chord)));
        EXPECT_EQ(static_cast<int>(got.source), static_cast<int>(c.choice.source));
        EXPECT_EQ(got.primary, c.choice.primary);
    }
}

// The status line's hint says how the chord was chosen; the usual Ctrl+V has none.
TEST(PasteRules, HintNamesHowTheChordWasChosen) {
    EXPECT_EQ(ChordHint({PasteChord::CtrlShiftV, ChordSource::Terminal, true}),
              "貼り付けキー Ctrl+Shift+V: 端末");
    EXPECT_EQ(ChordHint({PasteChord::ShiftInsert, ChordSource::Table, true}),
              "貼り付けキー Shift+Insert: 組み込みの表");
    EXPECT_EQ(ChordHint({PasteChord::CtrlV, ChordSource::UserRule, false}),
              "貼り付けキー Ctrl+V: 設定ファイルの規則");
    EXPECT_EQ(ChordHint({}), "");
}

TEST(PasteRules, LinesThatCannotBeUsedSayWhyAndChangeNothing) {
    struct Case {
        const char* line;
        bool usable;
    };
    const std::vector<Case> cases = {
        {"", true},
        {"   ", true},
        {"; a comment", true},
        {"# a comment", true},
        {"xterm", false},               // no "="
        {"= Ctrl+V", false},            // no program
        {"xterm = Ctrl+Alt+V", false},  // no such chord
        {"xterm = ", false},
        {"xterm = Shift+Insert+V", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        PasteRules rules;
        const auto why = AddUserRule(rules, c.line);
        EXPECT_EQ(!why.has_value(), c.usable);
        if (why) {
            EXPECT_FALSE(why->empty());
        }
        EXPECT_EQ(rules.ChordFor({"xterm"}), PasteChord::ShiftInsert);
    }
}

TEST(PasteRules, ChordsReadBackAndPressModifiersFirst) {
    for (PasteChord chord :
         {PasteChord::CtrlV, PasteChord::CtrlShiftV, PasteChord::ShiftInsert, PasteChord::CtrlY}) {
        SCOPED_TRACE(ChordName(chord));
        EXPECT_EQ(ParseChord(ChordName(chord)), chord);
        const std::vector<Key> keys = ChordKeys(chord);
        ASSERT_FALSE(keys.empty());
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
            EXPECT_TRUE(keys[i] == Key::Control || keys[i] == Key::Shift);
        }
        EXPECT_EQ(ChordReadsPrimary(chord), chord == PasteChord::ShiftInsert);
    }
    EXPECT_EQ(ChordKeys(PasteChord::CtrlShiftV),
              (std::vector<Key>{Key::Control, Key::Shift, Key::V}));
}

}  // namespace
}  // namespace kazelo
