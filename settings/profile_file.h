#pragma once
// Profile files on disk: one read or one write of a key, the way the settings file is used.
#include <optional>
#include <string>
#include <string_view>

namespace kazelo {

// True when anything exists at path: a file, a folder, a device, even a dangling link.
bool PathExists(const std::string& path);

// The whole content of the file at path, or nullopt when it cannot be read (missing, a folder,
// no permission).
std::optional<std::string> ReadWholeFile(const std::string& path);

// Replaces the content of the file at path with bytes, or creates it. The new content goes to a
// temporary file in the same folder, is flushed to disk and renamed over the old file, and the
// folder is flushed, so that a crash, a power loss or a full disk leaves either the old or the
// new content, never a mix or a cut. The file keeps its permissions; a link is followed and its
// target replaced. A file that we may not write to (read-only, or anything but a regular file)
// is refused even where the folder would allow the rename. Returns false when refused; the old
// content is then intact and no temporary file remains.
bool ReplaceFile(const std::string& path, std::string_view bytes);

// One write of a key: reads the file (a missing file counts as empty), sets section/key to value
// and replaces the file. Refused (false) also when the file exists but cannot be read, since its
// other content could not be kept.
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace kazelo
