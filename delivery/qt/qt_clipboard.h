#pragma once
// The clipboard write through Qt, on the GUI thread.
#include <QClipboard>
#include <QMimeData>
#include <memory>

#include "delivery/kept_clipboard.h"
#include "delivery/platform.h"

namespace kazelo {

std::unique_ptr<ClipboardWriter> NewQtClipboardWriter();

// ClipboardWriter::Keep and Restore through Qt: every format the clipboard offers now, as the
// toolkit names them (on X11 the targets of the owner, text under text/plain; on Wayland the
// MIME types), read as bytes, and set on `data` to be offered again as they were. A clipboard
// larger than the bound is not kept, and stderr says so.
bool KeepClipboard(KeptClipboard& kept, QClipboard::Mode mode = QClipboard::Clipboard);
void FillMimeData(QMimeData& data, const KeptClipboard& kept);

}  // namespace kazelo
