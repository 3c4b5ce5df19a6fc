#pragma once
// The clipboard through wlr-data-control: Kazelo sets the selection without having the
// keyboard focus and serves its text to whoever reads it.
#include <memory>

#include "delivery/platform.h"
#include "texts/insert_text.h"

namespace kazelo::wayland {

class Desktop;

// nullptr when the compositor offers neither ext_data_control_manager_v1 nor
// zwlr_data_control_manager_v1. The writer locks the
// Desktop's mutex itself (it is called on the GUI thread only).
std::unique_ptr<ClipboardWriter> NewDataControlClipboard(Desktop& desktop);

// The offers of one text, by MIME type, as Kazelo makes them on X11: the exact CP932 bytes
// under text/plain;charset=Shift_JIS; UTF-8 with LF line ends under the UTF-8 types; Latin-1
// with "?" for other characters under STRING and TEXT. Empty for a type not offered. A UTF-8
// text (the standard emoji) has no Shift_JIS offer.
std::string OfferedBytes(const std::string& text, const std::string& mimeType,
                         TextEncoding encoding = TextEncoding::Cp932);
// The MIME types offered, most exact first.
const char* const* OfferedTypes(TextEncoding encoding = TextEncoding::Cp932);

}  // namespace kazelo::wayland
