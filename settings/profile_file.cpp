#include "settings/profile_file.h"

#include "settings/profile_text.h"

#ifdef _WIN32
#include "settings/replace_file_win32.inc"
#else
#include "settings/replace_file_posix.inc"
#endif

namespace kazelo {

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value) {
    std::string old;
    if (PathExists(path)) {
        auto content = ReadWholeFile(path);
        if (!content) return false;
        old = std::move(*content);
    }
    ProfileText text(old);
    text.Set(section, key, value);
    return ReplaceFile(path, text.Bytes());
}

}  // namespace kazelo
