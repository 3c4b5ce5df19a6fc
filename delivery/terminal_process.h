#pragma once
// Whether a program is a terminal, told by what it is rather than by its name: a terminal holds
// the master side of a pseudo-terminal, on which the shell inside it reads what is typed. On
// Linux a process's open files are the links in /proc/PID/fd, and a master opened through
// /dev/ptmx links to it (or to /dev/pts/ptmx, the same device inside a devpts mount).
// Platform-free: where there is no /proc (Windows), every answer is Unknown.
#include <cstdint>
#include <string>

namespace kazelo {

enum class ProcessKind {
    Terminal,     // the process holds a pseudo-terminal's master side
    NotTerminal,  // its open files are visible and none is one
    Unknown,      // they cannot be seen: another user's process, one that has ended, a sandbox
};

// Looks at the open files of process `pid` under `procRoot` (the tests give a folder of their
// own, laid out as /proc is: PID/fd/N links).
ProcessKind TerminalProcess(std::uint32_t pid, const std::string& procRoot = "/proc");

const char* ProcessKindName(ProcessKind kind);  // "terminal", "not a terminal", "unknown"

}  // namespace kazelo
