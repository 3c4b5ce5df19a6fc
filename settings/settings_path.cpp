#include "settings/kazelo_settings.h"

namespace kazelo {
namespace {

// Where a file name begins. Windows paths also use "\" and drive colons ("C:kazelo.exe").
#ifdef _WIN32
constexpr std::string_view kSeparators = "/\\:";
#else
constexpr std::string_view kSeparators = "/";
#endif

}  // namespace

std::string SettingsPathFor(std::string_view executablePath) {
    const std::size_t separator = executablePath.find_last_of(kSeparators);
    const std::size_t dot = executablePath.rfind('.');
    const bool hasExtension =
        dot != std::string_view::npos && (separator == std::string_view::npos || dot > separator);
    std::string path(hasExtension ? executablePath.substr(0, dot) : executablePath);
    return path + ".ini";
}

}  // namespace kazelo
