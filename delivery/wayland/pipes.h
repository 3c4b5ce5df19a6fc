#pragma once
// The pipes through which Wayland programs hand clipboard data to each other: the reader makes
// a pipe per format and the owner writes each one whole, then closes it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "delivery/kept_clipboard.h"

namespace kazelo::wayland {

// Reads every pipe (format name, read end) to its end, all at once, as the owner may write
// them in any order; each read end is closed. A format whose end has not come within
// `timeoutMs` in all is left out. False when together they hold more than the bound:
// `kept` is then empty.
bool ReadPipes(const std::vector<std::pair<std::string, int>>& pipes, KeptClipboard& kept,
               int timeoutMs);

// Writes `bytes` to the pipe `fd` from a thread of its own, so that a reader that takes its
// time (an image of megabytes fills many pipe buffers) never holds up the caller; then closes
// it. A reader that goes away, or reads nothing for `timeoutMs`, ends the write.
void WriteInBackground(int fd, std::shared_ptr<const std::string> bytes, int timeoutMs = 10000);

}  // namespace kazelo::wayland
