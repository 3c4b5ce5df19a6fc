#pragma once
// The clipboard's CF_TEXT on Windows: the exact CP932 bytes that Kazelo offers under
// "text/plain;charset=Shift_JIS", not Qt's conversion of the Unicode text to the ANSI code
// page (which would turn a NEC symbol such as 8790 into its JIS twin 81E0).

namespace kazelo {

// Registers the converter with Qt's Windows clipboard; once, on the GUI thread, after the
// QGuiApplication exists.
void RegisterShiftJisClipboardText();

}  // namespace kazelo
