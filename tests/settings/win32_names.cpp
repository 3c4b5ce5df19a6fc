// Built for Windows only (by the settings_win32_links check): <windows.h> comes first, as in a
// Windows caller, so that a function of ours named like a Win32 macro (ReplaceFile,
// WriteProfileString) would be renamed here and not link against the settings code.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "settings/kazelo_settings.h"
#include "settings/profile_file.h"

int main(int argc, char** argv) {
    if (argc < 2) return 0;
    const std::string path = kazelo::SettingsFileFor(argv[0]);
    const kazelo::ProfileEntry entry{"A", "k", "1"};
    bool ok = kazelo::WriteProfileEntries(path, {&entry, 1});
    ok = kazelo::ReplaceWholeFile(path, argv[1]) && ok;
    ok = kazelo::PathExists(path) && kazelo::ReadWholeFile(path).has_value() && ok;
    ok = kazelo::CreateFolders(kazelo::FolderOf(path)) && ok;
    kazelo::WriteSettings(path, {});
    return ok ? 0 : 1;
}
