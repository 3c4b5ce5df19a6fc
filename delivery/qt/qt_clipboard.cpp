#include "qt_clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <memory>
#include <utility>

#ifdef _WIN32
#include "delivery/win32/win32_clipboard_keep.h"
#endif
#include "delivery/debug_trace.h"
#include "texts/compound_text.h"
#include "texts/cp932.h"
#include "texts/insert_text.h"
#include "texts/kazelo_error.h"

namespace kazelo {

namespace {

// The MIME type under which the exact CP932 bytes are offered.
constexpr char kShiftJisType[] = "text/plain;charset=Shift_JIS";
// On X11 a format named like an atom is offered as that target, its bytes as they are: X
// programs outside a UTF-8 locale ask for Compound Text (Qt's own STRING and TEXT are Latin-1,
// in which Japanese becomes "?").
constexpr char kCompoundTextType[] = "COMPOUND_TEXT";

// Counts the reads of its data and all requests: the toolkit asks for the data of a format each
// time another program requests the clipboard in it, and for the list of formats alone when a
// program asks which types there are (TARGETS on X11) as well as before each read.
class CountingMimeData : public QMimeData {
  public:
    struct Counts {
        int reads = 0;
        int requests = 0;
        DebugTrace trace = TraceFromEnvironment();  // KAZELO_DEBUG=1: each request
    };
    explicit CountingMimeData(std::shared_ptr<Counts> counts) : counts_(std::move(counts)) {}

    QStringList formats() const override {
        ++counts_->requests;
        if (counts_->trace) counts_->trace("clipboard: its types asked");
        return QMimeData::formats();
    }

  protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        ++counts_->reads;
        ++counts_->requests;
        if (counts_->trace) counts_->trace("clipboard: read as " + mimeType.toStdString());
        return QMimeData::retrieveData(mimeType, type);
    }

  private:
    std::shared_ptr<Counts> counts_;
};

class QtClipboardWriter : public ClipboardWriter {
  public:
    // Two offers of the same text: the bytes as they are, CR LF included, for targets that ask
    // for Shift_JIS; and Unicode text for all others (X11 programs read text in UTF-8 and
    // expect LF line ends: a CR would show as a stray character). Qt then serves the data from
    // the GUI thread's event loop whenever the target asks for it.
    void SetText(const std::string& cp932) override { Set(cp932, TextEncoding::Cp932); }

    // The emoji form's text, which has no CP932 form: the Unicode text alone, with LF line ends
    // (Qt offers it as UTF-8 on X11; as UTF-16 on Windows, with CR LF again).
    void SetUtf8Text(const std::string& utf8) override { Set(utf8, TextEncoding::Utf8); }

    // The same offers as the clipboard's, counted alike: a read of PRIMARY is the target
    // taking the text. Given up only while still ours: PRIMARY may since be someone else's.
    void OfferPrimary(bool offer) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard->supportsSelection()) return;
        if (offer) {
            CountingMimeData* data = Offers(text_, encoding_);
            clipboard->setMimeData(data, QClipboard::Selection);
            primary_ = data;
            return;
        }
        if (primary_ != nullptr && clipboard->ownsSelection() &&
            clipboard->mimeData(QClipboard::Selection) == primary_) {
            clipboard->clear(QClipboard::Selection);
        }
        primary_ = nullptr;
    }

    // Qt drops its data when another program takes the clipboard.
    bool Owned() override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        return data_ != nullptr && clipboard->ownsClipboard() &&
               clipboard->mimeData(QClipboard::Clipboard) == data_;
    }

    int Fetches() override { return counts_->reads; }
    int Requests() override { return counts_->requests; }

    // On Windows through the clipboard calls themselves, which see every format.
    bool Keep() override {
#ifdef _WIN32
        return win32::KeepClipboard(kept_);
#else
        return KeepClipboard(kept_);
#endif
    }

    // Kazelo owns the clipboard from here with the kept formats, no longer with its text; the
    // reads of them are counted as those of a text (GNOME's shell reads the clipboard it is
    // given, which tells that it has taken it).
    bool Restore() override {
        if (kept_.Empty()) return false;
        data_ = nullptr;
#ifdef _WIN32
        win32::RestoreClipboard(kept_);
#else
        auto* data = new CountingMimeData(counts_);
        FillMimeData(*data, kept_);
        QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
#endif
        return false;
    }

    void Forget() override {
        kept_.Clear();
    }

  private:
    void Set(const std::string& text, TextEncoding encoding) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        auto* data = Offers(text, encoding);
        clipboard->setMimeData(data, QClipboard::Clipboard);  // Qt owns `data` from here
        // Qt keeps the data only when it became the clipboard's owner.
        if (!clipboard->ownsClipboard()) {
            throw KazeloError(kClipboardError);
        }
        data_ = data;
        text_ = text;
        encoding_ = encoding;
    }

    // A UTF-8 text (the standard emoji) has neither Shift-JIS bytes nor a Compound Text form.
    CountingMimeData* Offers(const std::string& text, TextEncoding encoding) {
        auto* data = new CountingMimeData(counts_);
        if (encoding == TextEncoding::Cp932) {
            data->setData(kShiftJisType,
                          QByteArray(text.data(), static_cast<qsizetype>(text.size())));
            if (QGuiApplication::platformName() == QLatin1String("xcb")) {
                const std::string compound = Cp932ToCompoundText(text);
                data->setData(kCompoundTextType,
                              QByteArray(compound.data(), static_cast<qsizetype>(compound.size())));
            }
        }
        QString unicode =
            QString::fromStdString(encoding == TextEncoding::Cp932 ? Cp932ToUtf8(text) : text);
        unicode.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        data->setText(unicode);
        return data;
    }

    std::shared_ptr<CountingMimeData::Counts> counts_ =
        std::make_shared<CountingMimeData::Counts>();
    const QMimeData* data_ = nullptr;     // owned by Qt; only compared, never used
    const QMimeData* primary_ = nullptr;  // likewise
    std::string text_;                    // the text set last
    TextEncoding encoding_ = TextEncoding::Cp932;
    KeptClipboard kept_;
};

// Names the toolkit lists among a clipboard's formats that are no data of the owner's: the X11
// selection protocol's own targets.
bool ProtocolFormat(const QString& format) {
    static const QStringList kNames = {
        QStringLiteral("TARGETS"),         QStringLiteral("MULTIPLE"),
        QStringLiteral("TIMESTAMP"),       QStringLiteral("SAVE_TARGETS"),
        QStringLiteral("DELETE"),          QStringLiteral("INSERT_SELECTION"),
        QStringLiteral("INSERT_PROPERTY"),
    };
    return kNames.contains(format);
}

// Qt's name for an image in whatever form the owner offers it; Qt offers it again in every
// image format. Kept as PNG bytes; the owner's own image formats are kept as they are too.
constexpr char kQtImage[] = "application/x-qt-image";

// The bytes of `format` as they are to be offered again.
QByteArray FormatBytes(const QMimeData& data, const QString& format) {
    if (format != QLatin1String(kQtImage)) return data.data(format);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    qvariant_cast<QImage>(data.imageData()).save(&buffer, "PNG");
    return png;
}

}  // namespace

bool KeepClipboard(KeptClipboard& kept, QClipboard::Mode mode) {
    kept.Clear();
    const QMimeData* now = QGuiApplication::clipboard()->mimeData(mode);
    if (now == nullptr) return false;
    const QStringList formats = now->formats();
    // An image the owner offers in image formats of its own is kept in those alone.
    const bool ownImageFormats = std::any_of(
        formats.begin(), formats.end(),
        [](const QString& format) { return format.startsWith(QLatin1String("image/")); });
    for (const QString& format : formats) {
        if (ProtocolFormat(format) || (format == QLatin1String(kQtImage) && ownImageFormats)) {
            continue;
        }
        const QByteArray bytes = FormatBytes(*now, format);
        if (!kept.Add(format.toStdString(), std::string(bytes.constData(), bytes.size()))) {
            SayClipboardTooLarge();
            kept.Clear();
            return false;
        }
    }
    return !kept.Empty();
}

void FillMimeData(QMimeData& data, const KeptClipboard& kept) {
    for (const auto& [format, bytes] : kept.Formats()) {
        const QByteArray raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
        if (format == kQtImage) {
            data.setImageData(QImage::fromData(raw, "PNG"));
        } else {
            data.setData(QString::fromStdString(format), raw);
        }
    }
}

std::unique_ptr<ClipboardWriter> NewQtClipboardWriter() {
    return std::make_unique<QtClipboardWriter>();
}

}  // namespace kazelo
