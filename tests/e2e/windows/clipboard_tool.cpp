// A small Windows helper for the Wine end-to-end test.
//   clipboard_tool acp                 prints the ANSI code page (GetACP)
//   clipboard_tool text                writes the clipboard's CF_TEXT bytes (without the zero)
//   clipboard_tool unicode             writes its CF_UNICODETEXT as UTF-8
//   clipboard_tool front               prints the title of the foreground window (UTF-8)
//   clipboard_tool hold <ms> <file>    opens the clipboard, creates <file>, keeps the clipboard
//                                      open for <ms> milliseconds, closes it
//   clipboard_tool own <ASCII text>    as another program copying: the clipboard emptied, then
//                                      the text (CF_UNICODETEXT) and the four bytes 00 01 02 FF
//                                      in a registered format of the tool's own, "KazeloTestFormat"
//   clipboard_tool format              writes the clipboard's bytes in that format
// Exit code 1 when the clipboard cannot be opened or holds no such format.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

static bool open_clipboard() {
    // Another program (Kazelo) may be rendering a format at this moment: retry briefly.
    for (int i = 0; i < 50; ++i) {
        if (OpenClipboard(nullptr)) return true;
        Sleep(20);
    }
    return false;
}

static UINT test_format() {
    return RegisterClipboardFormatA("KazeloTestFormat");
}

static HGLOBAL global_copy(const void* bytes, std::size_t size) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (memory == nullptr) return nullptr;
    std::memcpy(GlobalLock(memory), bytes, size);
    GlobalUnlock(memory);
    return memory;
}

static int own(const char* ascii) {
    std::wstring text;
    for (const char* p = ascii; *p != '\0'; ++p) text += static_cast<wchar_t>(*p);
    static const unsigned char kBytes[] = {0x00, 0x01, 0x02, 0xff};
    if (!open_clipboard()) return 1;
    EmptyClipboard();
    const bool set =
        SetClipboardData(CF_UNICODETEXT, global_copy(text.c_str(), (text.size() + 1) * 2)) &&
        SetClipboardData(test_format(), global_copy(kBytes, sizeof kBytes));
    CloseClipboard();
    return set ? 0 : 1;
}

static int write_format(UINT format) {
    if (!open_clipboard()) return 1;
    HANDLE data = GetClipboardData(format);
    int rc = 1;
    if (data != nullptr) {
        const void* p = GlobalLock(data);
        if (p != nullptr) {
            _setmode(_fileno(stdout), _O_BINARY);
            if (format == CF_TEXT) {
                fwrite(p, 1, std::strlen(static_cast<const char*>(p)), stdout);
            } else if (format != CF_UNICODETEXT) {
                fwrite(p, 1, GlobalSize(data), stdout);
            } else {
                const auto* w = static_cast<const wchar_t*>(p);
                const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
                std::string utf8(static_cast<std::size_t>(n), '\0');
                WideCharToMultiByte(CP_UTF8, 0, w, -1, utf8.data(), n, nullptr, nullptr);
                fwrite(utf8.data(), 1, std::strlen(utf8.c_str()), stdout);
            }
            GlobalUnlock(data);
            rc = 0;
        }
    }
    CloseClipboard();
    return rc;
}

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "acp") == 0) {
        printf("%u\n", GetACP());
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "front") == 0) {
        wchar_t title[256] = {};
        GetWindowTextW(GetForegroundWindow(), title, 256);
        char utf8[1024] = {};
        WideCharToMultiByte(CP_UTF8, 0, title, -1, utf8, sizeof utf8, nullptr, nullptr);
        printf("%s\n", utf8);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "text") == 0) return write_format(CF_TEXT);
    if (argc >= 2 && std::strcmp(argv[1], "unicode") == 0) return write_format(CF_UNICODETEXT);
    if (argc >= 2 && std::strcmp(argv[1], "format") == 0) return write_format(test_format());
    if (argc >= 3 && std::strcmp(argv[1], "own") == 0) return own(argv[2]);
    if (argc >= 4 && std::strcmp(argv[1], "hold") == 0) {
        if (!open_clipboard()) return 1;
        FILE* ready = fopen(argv[3], "w");
        if (ready != nullptr) fclose(ready);
        Sleep(static_cast<DWORD>(std::atoi(argv[2])));
        CloseClipboard();
        return 0;
    }
    fprintf(
        stderr,
        "usage: clipboard_tool acp | text | unicode | format | hold <ms> <file> | own <text>\n");
    return 2;
}
