#pragma once
// Profile files on disk: reading one whole, and replacing one whole with new keys set.
//
// The names here are Kazelo's own: <windows.h> turns Win32 names such as ReplaceFile and
// WriteProfileString into macros, which would rename any function of ours called the same.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kazelo {

// True when anything exists at path: a file, a folder, a device, even a dangling link.
bool PathExists(const std::string& path);

// The whole content of the file at path, or nullopt when it cannot be read (missing, a folder,
// no permission).
std::optional<std::string> ReadWholeFile(const std::string& path);

// Replaces the content of the file at path with bytes, or creates it. The new content is
// written to a temporary file in the same folder (unnamed where the system allows, so that a
// kill leaves nothing behind), flushed to disk and moved over the old file, and the folder is
// flushed, so that a crash, a power loss or a full disk leaves either the old or the new
// content, never a mix or a cut. Temporary files that dead writers left beside it are removed.
// Refused (false), with the old content intact and no temporary file left:
// - a file that we may not write to (read-only, or anything but a regular file), even where
//   the folder would allow the move;
// - a link, unless every link on the way and the file it leads to have the same owner (a link
//   planted by someone else never makes us write into a file of another owner);
// - a write that exceeds the file-size limit, which is a failed write, not the process's end.
// The file keeps its permissions and owner; an allowed link is kept and its target replaced.
bool ReplaceWholeFile(const std::string& path, std::string_view bytes);

// One key to set: section, key and value as ProfileText::Set takes them.
struct ProfileEntry {
    std::string_view section;
    std::string_view key;
    std::string value;
};

// A section written whole (ProfileText::ReplaceSection).
struct ProfileSection {
    std::string_view name;
    std::vector<std::string> lines;
};

// Sets every entry, in order, in the profile file at path, then writes each section whole,
// with one replacement of the file (a missing file counts as empty). Refused (false) as
// ReplaceWholeFile, and also when the file exists but cannot be read, since its other content
// could not be kept.
bool WriteProfileEntries(const std::string& path, std::span<const ProfileEntry> entries,
                         std::span<const ProfileSection> sections = {});

// The folder part of path ("." when it has none).
std::string FolderOf(const std::string& path);

// True when the running user may create files in folder.
bool FolderWritable(const std::string& folder);

// Creates folder and the folders above it that are missing, each for the running user only.
// True when folder exists afterwards.
bool CreateFolders(const std::string& folder);

}  // namespace kazelo
