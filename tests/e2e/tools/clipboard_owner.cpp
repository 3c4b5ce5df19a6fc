// A user's program holding the clipboard with a text and an image, for the end-to-end tests of
// Kazelo's restoring of the clipboard (xclip offers one format at a time).
//   clipboard_owner <UTF-8 text file> <PNG file>
// Offers the text (as Qt does: UTF8_STRING, text/plain, STRING...) and the PNG's bytes as
// image/png, prints "ready" once it owns the clipboard, and ends as soon as another program
// takes it: from then on, whatever serves these formats is not this program.
#include <QByteArray>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <cstdio>

namespace {

QByteArray ReadAll(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: clipboard_owner <UTF-8 text file> <PNG file>\n", stderr);
        return 2;
    }
    const QByteArray text = ReadAll(argv[1]);
    const QByteArray png = ReadAll(argv[2]);
    if (text.isEmpty() || png.isEmpty()) {
        std::fputs("clipboard_owner: a file is missing or empty\n", stderr);
        return 2;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(text));
    data->setData(QStringLiteral("image/png"), png);
    clipboard->setMimeData(data, QClipboard::Clipboard);
    if (!clipboard->ownsClipboard()) {
        std::fputs("clipboard_owner: the clipboard was not taken\n", stderr);
        return 1;
    }
    QObject::connect(clipboard, &QClipboard::dataChanged, &app, [clipboard] {
        if (!clipboard->ownsClipboard()) QGuiApplication::quit();
    });
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
