#include "delivery/qt/qt_clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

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

}  // namespace
}  // namespace kazelo

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
