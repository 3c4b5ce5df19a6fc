#include "qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>
#include <QVariant>
#include <memory>
#include <utility>

#include "texts/cp932.h"
#include "texts/kazelo_error.h"

namespace kazelo {

namespace {

// The MIME type under which the exact CP932 bytes are offered.
constexpr char kShiftJisType[] = "text/plain;charset=Shift_JIS";

// Counts the reads of its data: the toolkit asks for the data of a format each time another
// program requests the clipboard in it (the list of formats is answered without a read).
class CountingMimeData : public QMimeData {
  public:
    explicit CountingMimeData(std::shared_ptr<int> reads) : reads_(std::move(reads)) {}

  protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        ++*reads_;
        return QMimeData::retrieveData(mimeType, type);
    }

  private:
    std::shared_ptr<int> reads_;
};

class QtClipboardWriter : public ClipboardWriter {
  public:
    // Two offers of the same text: the bytes as they are, CR LF included, for targets that ask
    // for Shift_JIS; and Unicode text for all others (X11 programs read text in UTF-8 and
    // expect LF line ends: a CR would show as a stray character). Qt then serves the data from
    // the GUI thread's event loop whenever the target asks for it.
    void SetText(const std::string& cp932) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        auto* data = new CountingMimeData(reads_);
        data->setData(kShiftJisType,
                      QByteArray(cp932.data(), static_cast<qsizetype>(cp932.size())));
        QString text = QString::fromStdString(Cp932ToUtf8(cp932));
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        data->setText(text);
        clipboard->setMimeData(data, QClipboard::Clipboard);  // Qt owns `data` from here
        // Qt keeps the data only when it became the clipboard's owner.
        if (!clipboard->ownsClipboard()) {
            throw KazeloError(kClipboardError);
        }
        data_ = data;
    }

    // Qt drops its data when another program takes the clipboard.
    bool Owned() override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        return data_ != nullptr && clipboard->ownsClipboard() &&
               clipboard->mimeData(QClipboard::Clipboard) == data_;
    }

    int Fetches() override { return *reads_; }

    // The Unicode text alone, with LF line ends (Qt offers it as UTF-8 on X11; as UTF-16 on
    // Windows, with CR LF again).
    void SetUtf8Text(const std::string& utf8) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        auto* data = new CountingMimeData(reads_);
        QString text = QString::fromStdString(utf8);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        data->setText(text);
        clipboard->setMimeData(data, QClipboard::Clipboard);  // Qt owns `data` from here
        if (!clipboard->ownsClipboard()) throw KazeloError(kClipboardError);
        data_ = data;
    }

  private:
    std::shared_ptr<int> reads_ = std::make_shared<int>(0);
    const QMimeData* data_ = nullptr;  // owned by Qt; only compared, never used
};

}  // namespace

std::unique_ptr<ClipboardWriter> NewQtClipboardWriter() {
    return std::make_unique<QtClipboardWriter>();
}

}  // namespace kazelo
