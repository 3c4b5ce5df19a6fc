// What Kazelo says on GNOME Shell when its extension does not serve it, for each state the
// shell can report, and which extension it names for which GNOME.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "delivery/gnome/advice.h"
#include "delivery/platform.h"
#include "texts/cp932.h"

namespace kazelo::gnome {
namespace {

// The two paths go to AdviceFor in each test here, but just the refused case expects to find them
// in the box.
constexpr char kExe[] = "/home/u/src/kazelo/build/app/kazelo";
constexpr char kClients[] = "/home/u/.config/kazelo/bridge-clients";

struct Case {
    const char* name;
    // The rows fill it as state, the shell's version, the extension's UUID and the shell's
    // message, the last empty when there is none.
    ExtensionReport report;
    std::string status;                 // exactly
    std::vector<std::string> said;      // in the box
    std::vector<std::string> not_said;  // not in the box
};

TEST(GnomeAdvice, EachStateNamesWhatKeepsKazeloOutAndWhatToDo) {
    using S = ExtensionState;
    // Ends in a space: followed by a UUID it is the whole command, and alone in not_said it rules
    // out the command for any extension.
    const std::string enable = "gnome-extensions enable ";
    const std::string validation =
        "gsettings set org.gnome.shell disable-extension-version-validation true";
    // The not_said texts keep neighbouring states apart. An extension that is merely off must not
    // ask for a logout, while one not found must; GNOME 42 must not be offered the validation
    // setting that GNOME 52 is; and an error without a message must leave no blank indented
    // paragraph.
    const std::vector<Case> cases = {
        {"installed, off (GNOME 43)",
         {S::Disabled, "43.9", kScriptUuid, ""},
         "Waylandの窓にはGNOME拡張が必要",
         {enable + kScriptUuid, "起動し直して"},
         {"ログアウト", kModuleUuid}},
        {"not found (GNOME 48)",
         {S::Unknown, "48.2", kModuleUuid, ""},
         "Waylandの窓にはGNOME拡張が必要",
         {enable + kModuleUuid, "ログアウト"},
         {kScriptUuid}},
        {"a GNOME newer than the extension's list",
         {S::OutOfDate, "52.0", kModuleUuid, ""},
         "GNOME拡張がGNOME 52に未対応",
         {kModuleUuid, "GNOME 52", "OUT OF DATE", "新しいKazelo", validation,
          "X11のウィンドウにだけ"},
         {enable, "GNOME 43以降"}},
        {"a GNOME older than any extension",
         {S::OutOfDate, "42.5", kScriptUuid, ""},
         "GNOME拡張がGNOME 42に未対応",
         {kScriptUuid, "GNOME 42", "GNOME 43以降"},
         {validation, enable}},
        {"out of date, the shell's version unknown",
         {S::OutOfDate, "", kModuleUuid, ""},
         "GNOME拡張がこのGNOMEに未対応",
         {kModuleUuid, "このGNOME", validation},
         {"GNOME 0"}},
        {"failed, with the shell's message",
         {S::Error, "51.1", kModuleUuid, "TypeError: window.make_above is not a function"},
         "GNOME 51でGNOME拡張がエラー",
         {kModuleUuid, "GNOME 51", "\n\n    TypeError: window.make_above is not a function\n\n"},
         {enable}},
        {"failed, without a message",
         {S::Error, "44.1", kScriptUuid, ""},
         "GNOME 44でGNOME拡張がエラー",
         {kScriptUuid, "止まっています。"},
         {"\n\n    \n\n"}},
        {"refusing this Kazelo",
         {S::Refused, "48.0", kModuleUuid, "only Kazelo may use this bridge"},
         "GNOME拡張がこのKazeloを拒否",
         {kModuleUuid, std::string("\n\n    ") + kClients + "\n\n",
          std::string("\n\n    ") + kExe + "\n\n", std::string("(") + kExe + ")"},
         {enable}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Advice advice = AdviceFor(c.report, kExe, kClients);
        EXPECT_EQ(advice.status, c.status);
        for (const std::string& text : c.said) {
            EXPECT_NE(advice.box.find(text), std::string::npos) << text << "\n" << advice.box;
        }
        for (const std::string& text : c.not_said) {
            EXPECT_EQ(advice.box.find(text), std::string::npos) << text << "\n" << advice.box;
        }
        // The status line shows the text whole: every character has a CP932 code, and it fits.
        const std::string cp932 = Utf8ToCp932(advice.status);
        // No expected status has a question mark of its own, so one found here stands for a
        // character that could not be converted.
        EXPECT_EQ(cp932.find('?'), std::string::npos);
        // The limit counts CP932 bytes, where kana and kanji take two each instead of three in
        // UTF-8: "GNOME拡張がGNOME 52に未対応" is 27 bytes here, not 34.
        EXPECT_LE(cp932.size(), kTitleBytes);
    }
}

TEST(GnomeAdvice, NothingToSayWhenServedOrOutsideGnome) {
    // Version and UUID are filled in as for a real report, so it is the state alone that silences
    // the advice.
    for (const ExtensionState state : {ExtensionState::Running, ExtensionState::NoShell}) {
        const Advice advice = AdviceFor({state, "48.0", kModuleUuid, ""}, kExe, kClients);
        EXPECT_TRUE(advice.status.empty());
        EXPECT_TRUE(advice.box.empty());
    }
}

TEST(GnomeAdvice, ShellMajorReadsTheLeadingNumberOnly) {
    // Zero stands for no usable number: empty text, text that starts with no digit, or a number
    // too large for an int.
    const std::vector<std::pair<std::string, int>> cases = {
        {"43.9", 43}, {"48.beta", 48}, {"51", 51}, {"", 0}, {"GNOME", 0}, {"99999999999", 0}};
    for (const auto& [version, major] : cases) {
        EXPECT_EQ(ShellMajor(version), major) << version;
    }
}

// Every GNOME version an extension's metadata lists is one for which Kazelo names that
// extension; and a GNOME newer than all lists gets the module-format one.
TEST(GnomeAdvice, TheUuidChosenForAGnomeIsTheExtensionThatListsIt) {
    // Counted so that lists without a single match cannot let the test pass unnoticed.
    int versions = 0;
    for (const char* uuid : {kModuleUuid, kScriptUuid}) {
        std::ifstream file(std::string(KAZELO_GNOME_SHELL_DATA) + "/" + uuid + "/metadata.json");
        ASSERT_TRUE(file) << uuid;
        std::stringstream text;
        text << file.rdbuf();
        const std::string metadata = text.str();
        std::smatch list;
        ASSERT_TRUE(
            std::regex_search(metadata, list, std::regex(R"("shell-version":\s*\[([^\]]*)\])")))
            << uuid;
        // A named copy, because the regex iterators below point into this string and need it alive
        // throughout the loop.
        const std::string listed = list[1];
        // Only whole numbers in quotes match; an entry with a dot, such as "3.38", would be passed
        // over.
        const std::regex number("\"([0-9]+)\"");
        for (auto it = std::sregex_iterator(listed.begin(), listed.end(), number);
             it != std::sregex_iterator(); ++it) {
            // Group 1 is the digits without their quotes; std::stoi would throw on a leading
            // quote.
            const int major = std::stoi((*it)[1]);
            EXPECT_STREQ(UuidForShell(major), uuid) << "GNOME " << major;
            ++versions;
        }
    }
    EXPECT_GT(versions, 0);
    // Zero is what ShellMajor gives for an unreadable version, so an unknown GNOME gets the
    // module-format extension too.
    EXPECT_STREQ(UuidForShell(0), kModuleUuid);
    EXPECT_STREQ(UuidForShell(99), kModuleUuid);
}

}  // namespace
}  // namespace kazelo::gnome
