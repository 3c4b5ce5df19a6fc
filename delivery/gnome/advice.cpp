/*
 * Turns an ExtensionReport into the Japanese texts for the user: a short status line and a longer
 * box with the steps to take. AdviceFor picks both by the report's state, naming the GNOME version
 * through ShellMajor and setting off lines to type or copy with Command. UuidForShell serves the
 * step before, when the caller has to know which extension to ask about. The results depend on the
 * arguments alone, so the functions can be called in any order and from any thread.
 */
#include "advice.h"

#include <cctype>

namespace kazelo::gnome {

namespace {

// The status line while a Wayland window is in front and the extension is not there or off.
constexpr char kNeedsExtension[] = "Waylandの窓にはGNOME拡張が必要";

// "GNOME 48", or "このGNOME" when the shell did not say its version.
std::string Gnome(const ExtensionReport& report) {
    const int major = ShellMajor(report.shellVersion);
    return major > 0 ? "GNOME " + std::to_string(major) : std::string("このGNOME");
}

std::string Command(const std::string& line) {
    return "\n\n    " + line + "\n\n";
}

}  // namespace

const char* UuidForShell(int major) {
    // 44 gives the script extension and 45 the module one; 0 fails the first test and so counts as
    // new.
    return major > 0 && major < 45 ? kScriptUuid : kModuleUuid;
}

int ShellMajor(const std::string& shellVersion) {
    int major = 0;
    for (const char c : shellVersion) {
        // Parsing stops at the first non-digit, so "48.beta" gives 48 and a text without leading
        // digits gives 0. The cast matters because isdigit is undefined for negative char values.
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        // Tested before multiplying, so the result never exceeds 10009 and cannot overflow:
        // "10010" reaches 1001, and the next digit makes it 0.
        if (major > 1000) return 0;
        major = major * 10 + (c - '0');
    }
    return major;
}

Advice AdviceFor(const ExtensionReport& report, const std::string& exe,
                 const std::string& clientsFile) {
    const std::string gnome = Gnome(report);
    const std::string& uuid = report.uuid;
    switch (report.state) {
        case ExtensionState::Running:
        case ExtensionState::NoShell:
            // NoShell is also the default state of a report, so a query that never reached the bus
            // stays quiet too.
            return {};
        case ExtensionState::Disabled:
            return {kNeedsExtension,
                    "GNOMEのWaylandのウィンドウに貼るには、Kazeloの拡張機能を有効にしてください:" +
                        Command("gnome-extensions enable " + uuid) +
                        "その後Kazeloを起動し直してください。"};
        case ExtensionState::Unknown:
            return {
                kNeedsExtension,
                "GNOMEのWaylandのウィンドウに貼るには、Kazeloの拡張機能(kazeloパッケージに含まれ"
                "ます)が必要です。パッケージを入れた後、一度ログアウトしてログインし直し、次を実行"
                "してください:" +
                    Command("gnome-extensions enable " + uuid) +
                    "その後Kazeloを起動し直してください。"};
        case ExtensionState::OutOfDate: {
            const int major = ShellMajor(report.shellVersion);
            std::string box = "Kazeloの拡張機能 " + uuid + " は" + gnome +
                              "に対応していないため、GNOME Shellが読み込んでいません(OUT OF "
                              "DATE)。";
            // An unknown version (0) takes the other branch, whose text then speaks of "このGNOME".
            if (major > 0 && major < 43) {
                box += "KazeloのGNOME拡張はGNOME 43以降用です。";
            } else {
                box += "GNOMEのWaylandのウィンドウに貼るには、" + gnome +
                       "に対応した新しいKazeloを入れ、一度ログアウトしてログインし直してください"
                       "(拡張機能のファイルは書き換えないでください)。\n\n新しいKazeloがまだ無い"
                       "ときは、GNOMEによる拡張機能のバージョン確認を止めて試すことはできます(動く"
                       "保証はありません。ログアウトしてログインし直した後に効きます):" +
                       Command(
                           "gsettings set org.gnome.shell disable-extension-version-validation "
                           "true");
            }
            box += "それまではX11のウィンドウにだけ貼り付けます。";
            // The version is part of the status line, which must stay within 34 CP932 bytes: with
            // "GNOME 48" it takes 27.
            return {"GNOME拡張が" + gnome + "に未対応", box};
        }
        case ExtensionState::Error: {
            std::string box = "Kazeloの拡張機能 " + uuid + " は" + gnome +
                              "でエラーになり、止まって"
                              "います";
            // Without a message the sentence just ends; with one, the message gets a block of its
            // own.
            box += report.error.empty() ? "。" : ":" + Command(report.error);
            box += "GNOMEのWaylandのウィンドウに貼るには、" + gnome +
                   "に対応したKazeloを入れ直し、一度ログアウトしてログインし直してください。"
                   "それまではX11のウィンドウにだけ貼り付けます。";
            return {gnome + "でGNOME拡張がエラー", box};
        }
        case ExtensionState::Refused:
            return {
                "GNOME拡張がこのKazeloを拒否",
                "Kazeloの拡張機能 " + uuid +
                    " は、インストールされたKazeloと、次のファイルに一行ずつ書かれたプログラム"
                    "にだけ応えます:" +
                    Command(clientsFile) + "このKazelo(" + exe +
                    ")はどちらでもないため断られました。このKazeloでGNOMEのWaylandのウィンドウ"
                    "に貼るには、そのファイルに次の一行を書き加えて、Kazeloを起動し直してください"
                    ":" +
                    Command(exe) + "それまではX11のウィンドウにだけ貼り付けます。"};
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new state lacks a case.
    return {};
}

}  // namespace kazelo::gnome
