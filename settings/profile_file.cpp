/*
 * Edits a profile file in memory as a ProfileText and hands the result to ReplaceWholeFile once,
 * so a batch of edits lands together or not at all.
 */
#include "settings/profile_file.h"

#include "settings/profile_text.h"

#ifdef _WIN32
#include "settings/replace_file_win32.inc"
#else
#include "settings/replace_file_posix.inc"
#endif

namespace kazelo {

std::string FolderOf(const std::string& path) {
#ifdef _WIN32
    const std::size_t separator = path.find_last_of("/\\:");
    // "C:\kazelo.ini" and "C:kazelo.ini" keep the drive's root or the drive itself.
    if (separator != std::string::npos && (path[separator] == ':' || separator == 2) &&
        path.size() > 1 && path[1] == ':') {
        return path.substr(0, path[separator] == ':' ? 2 : 3);
    }
#else
    const std::size_t separator = path.rfind('/');
#endif
    if (separator == std::string::npos) return ".";
    // A separator at the start is the root itself; cutting before it would leave an empty path.
    if (separator == 0) return path.substr(0, 1);
    return path.substr(0, separator);
}

bool WriteProfileEntries(const std::string& path, std::span<const ProfileEntry> entries,
                         std::span<const ProfileSection> sections) {
    std::string old;
    if (PathExists(path)) {
        auto content = ReadWholeFile(path);
        if (!content) return false;
        old = std::move(*content);
    }
    ProfileText text(old);
    old = std::string();  // the text holds its own copy; a large file need not be kept twice
    // Set throws std::invalid_argument for an unusable name or value, which leaves the file
    // untouched.
    for (const ProfileEntry& entry : entries) text.Set(entry.section, entry.key, entry.value);
    // Sections come after the entries, so a section written whole replaces entries set in it.
    for (const ProfileSection& section : sections) text.ReplaceSection(section.name, section.lines);
    return ReplaceWholeFile(path, text.Bytes());
}

}  // namespace kazelo
