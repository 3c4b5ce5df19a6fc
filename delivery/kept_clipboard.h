#pragma once
// A copy of what the clipboard held, format by format, as the clipboard writers keep it to put
// it back after Kazelo's text (ClipboardWriter::Keep): bounded by kKeptClipboardBytes in all.
#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "delivery/platform.h"

namespace kazelo {

class KeptClipboard {
  public:
    // Adds a format's bytes; false (and nothing added) once the formats together would hold
    // more than the bound: the caller then keeps nothing at all.
    bool Add(std::string format, std::string bytes) {
        if (bytes.size() > kKeptClipboardBytes - size_) return false;
        size_ += bytes.size();
        formats_.emplace_back(std::move(format), std::move(bytes));
        return true;
    }
    bool Empty() const { return formats_.empty(); }
    std::size_t Bytes() const { return size_; }
    // In the order they were added (the order the clipboard offered them).
    const std::vector<std::pair<std::string, std::string>>& Formats() const { return formats_; }
    void Clear() {
        formats_.clear();
        size_ = 0;
    }

  private:
    std::vector<std::pair<std::string, std::string>> formats_;
    std::size_t size_ = 0;
};

// Said on stderr when the clipboard holds more than the bound: it is not kept.
inline void SayClipboardTooLarge() {
    std::fprintf(stderr,
                 "kazelo: the clipboard holds more than %zu MiB: it is not kept, and Kazelo's "
                 "text stays on it after the paste\n",
                 kKeptClipboardBytes / (1024 * 1024));
}

}  // namespace kazelo
