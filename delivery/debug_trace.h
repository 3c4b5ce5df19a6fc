#pragma once
// A debug trace for code without Qt: a sink that takes one line at a time. Empty means off, the
// default; tests set their own to capture the lines, and KAZELO_DEBUG=1 in the environment
// turns on a trace to stderr for a running Kazelo.
#include <functional>
#include <string>

namespace kazelo {

using DebugTrace = std::function<void(const std::string& line)>;

// Lines to stderr, each prefixed with "kazelo: ", when KAZELO_DEBUG is "1"; else off (empty).
DebugTrace TraceFromEnvironment();

}  // namespace kazelo
