#include "win32_text_mime.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qwindowsmime_p.h>

#include <QGuiApplication>
#include <QMimeData>
#include <cstring>

namespace kazelo {

namespace {

constexpr char kShiftJisType[] = "text/plain;charset=Shift_JIS";

FORMATETC TextFormat() {
    return FORMATETC{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

// Qt asks its converters, the ones registered by the program first, which of them renders a
// clipboard format; this one renders CF_TEXT from the raw bytes. CF_UNICODETEXT stays with
// Qt's own text converter (LF turned into CR LF). The data is read when a program asks for
// the format, not when the clipboard is set.
class ShiftJisTextMime : public QNativeInterface::Private::QWindowsMime {
  public:
    bool canConvertFromMime(const FORMATETC& format, const QMimeData* data) const override {
        return format.cfFormat == CF_TEXT && (format.tymed & TYMED_HGLOBAL) != 0 &&
               data->hasFormat(QLatin1String(kShiftJisType));
    }

    // One movable, shareable block: the bytes and a zero byte. The clipboard owns it after.
    bool convertFromMime(const FORMATETC& format, const QMimeData* data,
                         STGMEDIUM* medium) const override {
        if (!canConvertFromMime(format, data)) return false;
        const QByteArray bytes = data->data(QLatin1String(kShiftJisType));
        HGLOBAL block =
            GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<SIZE_T>(bytes.size()) + 1);
        if (block == nullptr) return false;
        auto* target = static_cast<char*>(GlobalLock(block));
        if (target == nullptr) {
            GlobalFree(block);
            return false;
        }
        std::memcpy(target, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        target[bytes.size()] = '\0';
        GlobalUnlock(block);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        medium->pUnkForRelease = nullptr;
        return true;
    }

    QList<FORMATETC> formatsForMime(const QString& mimeType, const QMimeData* data) const override {
        if (mimeType == QLatin1String(kShiftJisType) && data->hasFormat(mimeType)) {
            return {TextFormat()};
        }
        return {};
    }

    // Kazelo never reads the clipboard.
    bool canConvertToMime(const QString&, IDataObject*) const override { return false; }
    QVariant convertToMime(const QString&, IDataObject*, QMetaType) const override { return {}; }
    QString mimeForFormat(const FORMATETC&) const override { return {}; }
};

}  // namespace

void RegisterShiftJisClipboardText() {
    using QNativeInterface::Private::QWindowsApplication;
    static ShiftJisTextMime mime;  // Qt keeps the pointer and never deletes it
    if (auto* windows = qGuiApp->nativeInterface<QWindowsApplication>()) {
        windows->registerMime(&mime);
    }
}

}  // namespace kazelo
