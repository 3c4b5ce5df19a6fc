#include "delivery/qt/qt_clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QColor>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QUrl>
#include <QWindow>
#include <cstdio>
#include <cstring>

#include "delivery/qt/own_window.h"
#include "texts/kazelo_error.h"

namespace kazelo {
namespace {

// The "offscreen" platform keeps what is set but never owns the clipboard, as when another
// program took it at once: the write must then fail with the clipboard error, after having
// offered both forms of the text.
TEST(QtClipboard, OffersBothFormsAndFailsWithoutOwnership) {
    auto writer = NewQtClipboardWriter();
    const std::string text = "A\xf8\x9f\x81\xe0\xb1\r\nB\r\n";
    try {
        writer->SetText(text);
        ADD_FAILURE() << "no error without clipboard ownership";
    } catch (const KazeloError& e) {
        EXPECT_STREQ(e.what(), "クリップボードを開くことができません");
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QByteArray raw = data->data("text/plain;charset=Shift_JIS");
    EXPECT_EQ(std::string(raw.constData(), raw.size()), text);
    EXPECT_EQ(data->text().toStdString(), "A\xee\x98\xbe\xe2\x89\x92\xef\xbd\xb1\nB\n");
}

// The emoji form's text: Unicode text alone (no Shift-JIS bytes for it), LF line ends.
TEST(QtClipboard, Utf8TextHasNoShiftJisOffer) {
    auto writer = NewQtClipboardWriter();
    EXPECT_THROW(writer->SetUtf8Text("\u2600\uFE0F<BR>\r\n1\uFE0F\u20E3"), KazeloError);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->hasFormat("text/plain;charset=Shift_JIS"));
    EXPECT_EQ(data->text().toStdString(), "\u2600\uFE0F<BR>\n1\uFE0F\u20E3");
}

// What another program put on the clipboard, in the forms programs use: plain and rich text,
// an image, files, a format of its own.
QImage TestImage() {
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    image.setPixel(3, 2, qRgb(250, 1, 2));
    return image;
}
QMimeData* UsersClipboard() {
    auto* data = new QMimeData;
    data->setText(QStringLiteral("user's text ＡＢ"));
    data->setHtml(QStringLiteral("<b>user's</b> text"));
    data->setImageData(TestImage());
    data->setUrls({QUrl::fromLocalFile(QStringLiteral("/home/u/a.txt"))});
    data->setData(QStringLiteral("application/x-kazelo-test"), QByteArray("\0\1\2\xff", 4));
    return data;
}
void ExpectUsersClipboard(const QMimeData* data) {
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("user's text ＡＢ"));
    EXPECT_EQ(data->html(), QStringLiteral("<b>user's</b> text"));
    EXPECT_EQ(data->urls(), QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/u/a.txt"))});
    EXPECT_EQ(data->data(QStringLiteral("application/x-kazelo-test")), QByteArray("\0\1\2\xff", 4));
    ASSERT_TRUE(data->hasImage());
    const QImage image =
        qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image, TestImage());
}

// The writer keeps every format of the clipboard before its text goes on it, and puts them back
// as they were: text, rich text, image, files, a program's own format.
TEST(QtClipboard, KeepsAndRestoresEveryFormat) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) GTEST_SKIP();
    QGuiApplication::clipboard()->setMimeData(UsersClipboard());
    auto writer = NewQtClipboardWriter();
    ASSERT_TRUE(writer->Keep());
    EXPECT_THROW(writer->SetText("\xf8\x9f"), KazeloError);  // offscreen: never owned
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->text(), QStringLiteral("\uE63E"));
    writer->Restore();
    ExpectUsersClipboard(QGuiApplication::clipboard()->mimeData());
    EXPECT_FALSE(writer->Owned());
    // Once forgotten, nothing is put back any more.
    const QMimeData* restored = QGuiApplication::clipboard()->mimeData();
    writer->Forget();
    writer->Restore();
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData(), restored);
}

// A clipboard larger than the bound is not kept, and stderr says so with the bound; an empty
// one leaves nothing to keep.
TEST(QtClipboard, KeepsNothingBeyondTheBound) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) GTEST_SKIP();
    auto* big = new QMimeData;
    big->setText(QStringLiteral("a"));
    big->setData(QStringLiteral("image/png"),
                 QByteArray(static_cast<qsizetype>(kKeptClipboardBytes), 'x'));
    QGuiApplication::clipboard()->setMimeData(big);
    auto writer = NewQtClipboardWriter();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(writer->Keep());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("16 MiB"), std::string::npos) << said;
    writer->Restore();
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData(), big);

    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(writer->Keep());
}

// On a real X server, from another program: the clipboard of a separate process (this program
// run with --own-clipboard) is kept across Kazelo's text and served again by Kazelo after the
// other program has gone, as a third program (xclip) reads it.
QByteArray Xclip(const QString& target) {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-t"), target, QStringLiteral("-o")});
    // Kazelo answers from this thread's event loop: it must run while xclip asks.
    QDeadlineTimer deadline(10000);
    while (xclip.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(xclip.state(), QProcess::NotRunning)
        << "xclip got no answer for " << target.toStdString();
    return xclip.readAllStandardOutput();
}

TEST(QtClipboardX11, AnotherProgramsClipboardComesBack) {
    if (qgetenv("KAZELO_TEST_PLATFORM") != "xcb") GTEST_SKIP() << "not on an X display";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QProcess owner;
    owner.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--own-clipboard")});
    ASSERT_TRUE(owner.waitForReadyRead(10000)) << "the other program did not take the clipboard";
    const QByteArray png = Xclip(QStringLiteral("image/png"));
    ASSERT_FALSE(png.isEmpty());
    ASSERT_FALSE(QGuiApplication::clipboard()->ownsClipboard());

    auto writer = NewQtClipboardWriter();
    ASSERT_TRUE(writer->Keep());
    writer->SetText("\xf8\x9f");
    ASSERT_TRUE(writer->Owned());
    EXPECT_EQ(Xclip(QStringLiteral("UTF8_STRING")), QByteArray("\xee\x98\xbe"));
    owner.kill();
    owner.waitForFinished(10000);

    EXPECT_FALSE(writer->Restore());  // X11 sets the clipboard without the focus
    writer->Forget();
    EXPECT_FALSE(writer->Owned());
    EXPECT_TRUE(QGuiApplication::clipboard()->ownsClipboard());
    EXPECT_EQ(QString::fromUtf8(Xclip(QStringLiteral("UTF8_STRING"))),
              QStringLiteral("user's text ＡＢ"));
    EXPECT_EQ(QString::fromUtf8(Xclip(QStringLiteral("text/html"))),
              QStringLiteral("<b>user's</b> text"));
    EXPECT_EQ(Xclip(QStringLiteral("image/png")), png);
    EXPECT_EQ(QImage::fromData(png).convertToFormat(QImage::Format_RGB32), TestImage());
    EXPECT_EQ(Xclip(QStringLiteral("application/x-kazelo-test")), QByteArray("\0\1\2\xff", 4));
    EXPECT_TRUE(Xclip(QStringLiteral("text/uri-list")).startsWith("file:///home/u/a.txt"));
}

// Kazelo's windows are reported under its main window's id, the one the Watcher knows as its
// own: a second top-level window (the search window) shown later must not take its place.
TEST(OwnWindowId, StaysTheMainWindowsWhenAnotherWindowShows) {
    OwnWindowId own;
    QWindow palette;
    palette.show();
    const WindowId paletteId = static_cast<WindowId>(palette.winId());
    EXPECT_EQ(own.Load(), paletteId);
    QWindow search;
    search.show();
    ASSERT_NE(static_cast<WindowId>(search.winId()), paletteId);
    EXPECT_EQ(own.Load(), paletteId);
    search.hide();
    search.show();
    palette.hide();
    palette.show();
    EXPECT_EQ(own.Load(), static_cast<WindowId>(palette.winId()));
}

}  // namespace
}  // namespace kazelo

// Tests run on Qt's offscreen platform, or on the one KAZELO_TEST_PLATFORM names (xcb, on the
// virtual display of their CTest entry). With --own-clipboard the program is only the other
// program of QtClipboardX11: it takes the clipboard, says so on stdout and waits to be ended.
int main(int argc, char** argv) {
    const QByteArray platform = qgetenv("KAZELO_TEST_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    QGuiApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--own-clipboard") == 0) {
        QGuiApplication::clipboard()->setMimeData(kazelo::UsersClipboard());
        std::fputs("owner ready\n", stdout);
        std::fflush(stdout);
        return app.exec();
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
