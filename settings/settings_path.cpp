/*
 * Works out where the settings file lives: beside the executable when that folder is writable,
 * otherwise under the same file name in the user's own settings folder. SettingsFileFor gathers
 * the facts from the system, and ChooseSettingsPath decides from its arguments alone. The
 * environment lookup is passed in too, so UserSettingsFolder works with any source of variables.
 */
#include <cstdlib>

#include "settings/kazelo_settings.h"
#include "settings/profile_file.h"

namespace kazelo {
namespace {

// Where a file name begins. Windows paths also use "\" and drive colons ("C:kazelo.exe").
#ifdef _WIN32
constexpr std::string_view kSeparators = "/\\:";
constexpr std::string_view kJoin = "\\";
#else
constexpr std::string_view kSeparators = "/";
constexpr std::string_view kJoin = "/";
#endif

// Adds a separator only where one is missing: an empty folder gives the bare name, and on Windows
// "C:" gives "C:name".
std::string Joined(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && kSeparators.find(path.back()) == std::string_view::npos) path += kJoin;
    return path.append(name);
}

}  // namespace

std::string SettingsPathFor(std::string_view executablePath) {
    const std::size_t separator = executablePath.find_last_of(kSeparators);
    const std::size_t dot = executablePath.rfind('.');
    // A dot counts only within the file name: "/opt/app.1/kazelo" has none there and becomes
    // "/opt/app.1/kazelo.ini".
    const bool hasExtension =
        dot != std::string_view::npos && (separator == std::string_view::npos || dot > separator);
    std::string path(hasExtension ? executablePath.substr(0, dot) : executablePath);
    return path + ".ini";
}

std::string UserSettingsFolder(const std::function<const char*(const char*)>& getenv) {
    auto value = [&getenv](const char* name) {
        const char* text = getenv(name);
        // A null result must not reach the std::string constructor; unset and empty variables look
        // the same from here on.
        return std::string(text ? text : "");
    };
#ifdef _WIN32
    const std::string appData = value("APPDATA");
    return appData.empty() ? std::string() : Joined(appData, "Kazelo");
#else
    // Relative values are to be ignored, so a relative XDG_CONFIG_HOME counts as unset.
    const std::string configHome = value("XDG_CONFIG_HOME");
    if (configHome.starts_with('/')) return Joined(configHome, "kazelo");
    const std::string home = value("HOME");
    return home.starts_with('/') ? Joined(Joined(home, ".config"), "kazelo") : std::string();
#endif
}

std::string ChooseSettingsPath(std::string_view executablePath, bool besideWritable,
                               const std::string& userFolder) {
    std::string beside = SettingsPathFor(executablePath);
    // Without a user folder the path beside the executable is returned even if unwritable, so the
    // result is never empty.
    if (besideWritable || userFolder.empty()) return beside;
    const std::size_t separator = beside.find_last_of(kSeparators);
    return Joined(userFolder, separator == std::string::npos
                                  ? std::string_view(beside)
                                  : std::string_view(beside).substr(separator + 1));
}

std::string SettingsFileFor(std::string_view executablePath) {
    const std::string beside = SettingsPathFor(executablePath);
    return ChooseSettingsPath(executablePath, FolderWritable(FolderOf(beside)),
                              UserSettingsFolder([](const char* name) { return std::getenv(name); }));
}

}  // namespace kazelo
