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
