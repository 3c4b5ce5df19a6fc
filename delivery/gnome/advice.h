#pragma once
// What Kazelo tells the user on GNOME Shell when its extension does not serve it: the state of
// the extension for the running GNOME, and the texts of the status line and the one box. No
// D-Bus here (bridge.h asks the shell).
#include <string>

namespace kazelo::gnome {

// Two extensions, one per format GNOME Shell loads: modules from GNOME 45 on, scripts before.
inline constexpr char kModuleUuid[] = "kazelo-bridge@kazelo";
inline constexpr char kScriptUuid[] = "kazelo-bridge-legacy@kazelo";

// The extension that the GNOME Shell of major version `major` loads (0: unknown, taken as new).
const char* UuidForShell(int major);

enum class ExtensionState {
    Running,    // the bridge serves this Kazelo
    Refused,    // the bridge answers, and refuses this Kazelo (not the installed one, not listed)
    Disabled,   // installed, known to the shell, not enabled
    OutOfDate,  // installed, and its "shell-version" does not name the running GNOME
    Error,      // installed, and it failed to load or to start
    Unknown,    // the shell has not found it: not installed, or installed since the login
    NoShell,    // no GNOME Shell on the session bus
};

struct ExtensionReport {
    ExtensionState state = ExtensionState::NoShell;
    std::string shellVersion;  // as the shell says it, "43.9"; empty when unknown
    std::string uuid;          // the extension for the running GNOME
    std::string error;         // the shell's message for Error, the bridge's for Refused
};

// The major version in "43.9" or "48.beta"; 0 when there is none.
int ShellMajor(const std::string& shellVersion);

// UTF-8. The status line's text is shown while a Wayland window is in front (at most 34 bytes
// in CP932); the box's once at the start. Both empty when there is nothing to say.
struct Advice {
    std::string status;
    std::string box;
};

// `exe`: this Kazelo's program file; `clientsFile`: where the bridge reads the other programs
// it serves.
Advice AdviceFor(const ExtensionReport& report, const std::string& exe,
                 const std::string& clientsFile);

}  // namespace kazelo::gnome
