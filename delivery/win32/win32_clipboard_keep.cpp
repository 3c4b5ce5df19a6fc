/*
 * Copies what the clipboard holds into named byte strings and later puts them back. KeepClipboard
 * walks the formats, names each through NameOf, passes over those Skipped picks and copies the
 * rest; exceeding the bound discards the whole copy. RestoreClipboard turns the names back into
 * numbers with FormatOf and hands newly made memory to the system. Both open the clipboard for the
 * one window Owner makes.
 */
#include "win32_clipboard_keep.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace kazelo::win32 {

namespace {

// Another program may hold the clipboard open for a moment: a few tries, a few milliseconds
// apart.
bool Open(HWND owner) {
    // Ten tries with a 5 ms sleep after each failure: roughly 50 ms or more before giving up.
    for (int tries = 0; tries < 10; ++tries) {
        if (OpenClipboard(owner)) return true;
        Sleep(5);
    }
    return false;
}

// Kept names: "#<number>" for the system's formats, the registered name for the others.
std::string NameOf(UINT format) {
    // Registered formats start at 0xC000, and their numbers are only good for the session, so the
    // name is kept. CF_UNICODETEXT, 13, becomes "#13", which FormatOf reads back as 13.
    if (format < 0xC000) {
        char number[16];
        std::snprintf(number, sizeof number, "#%u", format);
        return number;
    }
    char name[256] = {};
    const int length = GetClipboardFormatNameA(format, name, sizeof name);
    return length > 0 ? std::string(name, static_cast<std::size_t>(length)) : std::string();
}
UINT FormatOf(const std::string& name) {
    if (!name.empty() && name[0] == '#') return static_cast<UINT>(std::stoul(name.substr(1)));
    return RegisterClipboardFormatA(name.c_str());
}

// Formats that are handles of the owner's or of OLE's, which no bytes stand for.
bool Skipped(UINT format, const std::string& name) {
    switch (format) {
        case CF_BITMAP:
        case CF_PALETTE:
        case CF_METAFILEPICT:
        case CF_OWNERDISPLAY:
        case CF_DSPTEXT:
        case CF_DSPBITMAP:
        case CF_DSPMETAFILEPICT:
        case CF_DSPENHMETAFILE:
            return true;
        default:
            break;
    }
    // One range takes in both the private formats (0x200 to 0x2FF) and the GDI object formats
    // (0x300 to 0x3FF), which adjoin.
    if (format >= CF_PRIVATEFIRST && format <= CF_GDIOBJLAST) return true;
    return name.empty() || name == "DataObject" || name == "Ole Private Data";
}

// A window of Kazelo's that owns what Restore sets (the clipboard needs an owner for
// SetClipboardData); a message-only window, never shown.
HWND Owner() {
    static HWND owner = CreateWindowExW(0, L"STATIC", L"Kazelo clipboard", 0, 0, 0, 0, 0,
                                        HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    return owner;
}

}  // namespace

bool KeepClipboard(KeptClipboard& kept) {
    kept.Clear();
    if (!Open(Owner())) return false;
    bool tooLarge = false;
    for (UINT format = EnumClipboardFormats(0); format != 0 && !tooLarge;
         format = EnumClipboardFormats(format)) {
        const std::string name = NameOf(format);
        if (Skipped(format, name)) continue;
        // The handle stays the clipboard's: its contents are copied while the clipboard is open,
        // and it is never freed here.
        HANDLE data = GetClipboardData(format);
        if (data == nullptr) continue;
        std::string bytes;
        if (format == CF_ENHMETAFILE) {
            auto* metafile = static_cast<HENHMETAFILE>(data);
            // With no buffer the call only tells the size, so the bound is checked before anything
            // is allocated.
            const UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
            if (size > kKeptClipboardBytes) {
                tooLarge = true;
                break;
            }
            bytes.resize(size);
            GetEnhMetaFileBits(metafile, size, reinterpret_cast<BYTE*>(bytes.data()));
        } else {
            // GlobalSize may be more than the owner asked for, so the kept bytes can have a tail
            // after the real data.
            const SIZE_T size = GlobalSize(data);
            if (size > kKeptClipboardBytes) {
                tooLarge = true;
                break;
            }
            const void* memory = GlobalLock(data);
            if (memory == nullptr) continue;
            bytes.assign(static_cast<const char*>(memory), size);
            GlobalUnlock(data);
        }
        // A refusal by Add ends the loop through its condition, like the two breaks above.
        tooLarge = !kept.Add(name, std::move(bytes));
    }
    CloseClipboard();
    if (tooLarge) {
        SayClipboardTooLarge();
        kept.Clear();
        return false;
    }
    return !kept.Empty();
}

bool RestoreClipboard(const KeptClipboard& kept) {
    // An empty copy returns before EmptyClipboard, so it leaves the present contents alone.
    if (kept.Empty() || !Open(Owner())) return false;
    EmptyClipboard();
    for (const auto& [name, bytes] : kept.Formats()) {
        const UINT format = FormatOf(name);
        if (format == 0) continue;
        if (format == CF_ENHMETAFILE) {
            HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()),
                                                       reinterpret_cast<const BYTE*>(bytes.data()));
            // As with memory blocks, the system owns the metafile only after a successful set;
            // otherwise it is deleted here.
            if (metafile != nullptr && SetClipboardData(format, metafile) == nullptr) {
                DeleteEnhMetaFile(metafile);
            }
            continue;
        }
        // A movable block of zero bytes cannot be locked, so an empty format gets one byte.
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.empty() ? 1 : bytes.size());
        if (memory == nullptr) continue;
        if (void* target = GlobalLock(memory)) {
            std::memcpy(target, bytes.data(), bytes.size());
            GlobalUnlock(memory);
        }
        // The system owns the memory once it is set; not when the set fails.
        if (SetClipboardData(format, memory) == nullptr) GlobalFree(memory);
    }
    CloseClipboard();
    return true;
}

}  // namespace kazelo::win32
