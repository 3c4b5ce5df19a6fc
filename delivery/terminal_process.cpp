#include "delivery/terminal_process.h"

#include <filesystem>
#include <system_error>

namespace kazelo {

namespace {

bool IsPtyMaster(const std::filesystem::path& target) {
    return target == "/dev/ptmx" || target == "/dev/pts/ptmx";
}

}  // namespace

ProcessKind TerminalProcess(std::uint32_t pid, const std::string& procRoot) {
    namespace fs = std::filesystem;
    if (pid == 0) return ProcessKind::Unknown;
    std::error_code error;
    // Another user's process refuses the listing (EACCES); one that has ended has no folder.
    fs::directory_iterator fd(fs::path(procRoot) / std::to_string(pid) / "fd", error);
    if (error) return ProcessKind::Unknown;
    for (const fs::directory_iterator end; fd != end; fd.increment(error)) {
        if (error) return ProcessKind::Unknown;
        // A file closed since the listing reads as no link: it is skipped.
        std::error_code linkError;
        const fs::path target = fs::read_symlink(fd->path(), linkError);
        if (!linkError && IsPtyMaster(target)) return ProcessKind::Terminal;
    }
    return error ? ProcessKind::Unknown : ProcessKind::NotTerminal;
}

const char* ProcessKindName(ProcessKind kind) {
    switch (kind) {
        case ProcessKind::Terminal:
            return "terminal";
        case ProcessKind::NotTerminal:
            return "not a terminal";
        case ProcessKind::Unknown:
            break;
    }
    return "unknown";
}

}  // namespace kazelo
