#pragma once
// Window titles as X11 stores them, turned into what the Watcher shows.
#include <string>
#include <string_view>

#include "delivery/platform.h"

namespace kazelo::x11 {

// `bytes` is _NET_WM_NAME (UTF-8) when `utf8`, else WM_NAME, read as Latin-1 (also when it is
// COMPOUND_TEXT: its ASCII part reads right, which covers the usual titles). The result is
// CP932 with "?" for characters it lacks, cut to at most 34 bytes and never inside a
// double-byte character.
std::string TitleToCp932(std::string_view bytes, bool utf8);

}  // namespace kazelo::x11
