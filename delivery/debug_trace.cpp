/*
 * Chooses a trace sink from the environment at the time of the call; later changes to the variable
 * do not affect it.
 */
#include "delivery/debug_trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kazelo {

DebugTrace TraceFromEnvironment() {
    const char* value = std::getenv("KAZELO_DEBUG");
    if (value == nullptr || std::strcmp(value, "1") != 0) return {};
    return [](const std::string& line) { std::fprintf(stderr, "kazelo: %s\n", line.c_str()); };
}

}  // namespace kazelo
