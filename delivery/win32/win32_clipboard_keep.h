#pragma once
// ClipboardWriter::Keep and Restore on Windows, through the clipboard calls themselves rather
// than Qt: Qt's Windows clipboard names only the formats it has a conversion for, and a
// program may put many more there (rich text, metafiles, formats of its own).
#include "delivery/kept_clipboard.h"

namespace kazelo::win32 {

// Every format on the clipboard now, as the system holds it: each format's memory, an enhanced
// metafile's bits; not the formats that stand for handles of the owner's (bitmaps and palettes,
// which the system makes again from the device-independent bitmap, and the formats of its
// display), nor OLE's own bookkeeping. Registered formats are kept by name. False when the
// clipboard is empty, cannot be opened, or holds more than the bound (stderr says so).
bool KeepClipboard(KeptClipboard& kept);

// Empties the clipboard and sets every kept format again, owned by a window of Kazelo's from
// then on. False when the clipboard cannot be opened.
bool RestoreClipboard(const KeptClipboard& kept);

}  // namespace kazelo::win32
