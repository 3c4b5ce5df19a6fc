// Where the window first stands, and the tag help in its three cases: opened by the desktop,
// shown by Kazelo itself, or missing.
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QTextBrowser>

#include "tests/app/url_recorder.h"
#include "tests/app/window_fixture.h"

namespace kazelo {
namespace {

// Outer window places: none or one out of reach is centred on the screen (and written back so),
// one where the title strip and most of the window show is kept.
TEST_F(WindowTest, PlacesOutOfReachAreCentred) {
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint centre(desk.x() + (desk.width() - 205) / 2, desk.y() + (desk.height() - 460) / 2);
    const struct {
        const char* settings;
        QPoint expected;
    } cases[] = {
        {"", centre},
        {"[POSITION]\nleft=30\ntop=40\n", QPoint(30, 40)},
        {"[POSITION]\nleft=650\ntop=0\n", QPoint(650, 0)},
        {"[POSITION]\nleft=-5000\ntop=-5000\n", centre},
        {"[POSITION]\nleft=100\ntop=-430\n", centre},
        {"[POSITION]\nleft=100\ntop=-5\n", centre},
        {"[POSITION]\nleft=30\ntop=600\n", centre},
        {"[POSITION]\nleft=700\ntop=40\n", centre},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        QFile::remove(SettingsPath());
        if (*c.settings) WriteSettingsText(c.settings);
        TForm1& form = Start();
        form.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(form.pos(), c.expected);
        form.Destroy();
        const auto ini = ReadIni(SettingsPath());
        EXPECT_EQ(ini.at("position").at("left"), std::to_string(c.expected.x()));
        EXPECT_EQ(ini.at("position").at("top"), std::to_string(c.expected.y()));
        form_.reset();
    }
}

class TagHelpTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(elsewhere_.path()));
        Start();
        desktop_.ClearLog();
    }
    void TearDown() override {
        QDir::setCurrent(previous_);
        WindowTest::TearDown();
    }
    void WritePage() {
        QFile page(QDir(elsewhere_.path()).filePath(QStringLiteral("taghelp.htm")));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(
            "<html><head><meta charset=\"utf-8\"><title>Kazelo タグ解説</title></head>"
            "<body><h1>タグ解説</h1><p>&lt;BR&gt; は改行です。</p></body></html>");
    }
    // Nothing pasted, the Watcher left alone, no error box.
    void ExpectNothingElse() {
        EXPECT_TRUE(errors_.isEmpty());
        EXPECT_TRUE(desktop_.ClipboardBytes().empty());
        EXPECT_FALSE(form_->Watcher()->Suspended());
    }
    QString PagePath() const {
        return QDir(elsewhere_.path()).absoluteFilePath(QStringLiteral("taghelp.htm"));
    }

    QTemporaryDir elsewhere_;
    QString previous_;
};

// The page is looked up by its bare name in the current directory, not beside the program,
// and handed to the desktop.
TEST_F(TagHelpTest, DesktopOpensThePageOfTheCurrentDirectory) {
    WritePage();
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "Open");
    Click("SpeedButton343");
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls[0], QUrl::fromLocalFile(PagePath()));
    EXPECT_EQ(form_->findChild<QWidget*>(QStringLiteral("TagHelpWindow")), nullptr);
    ExpectNothingElse();
}

// Where the desktop cannot open it (this platform has no program for it), Kazelo shows the
// page itself, rendered, in one help window that a second click brings back.
TEST_F(TagHelpTest, WithoutADesktopProgramKazeloShowsThePage) {
    WritePage();
    Click("SpeedButton343");
    auto* window = form_->findChild<QWidget*>(QStringLiteral("TagHelpWindow"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kazelo タグ解説"));
    auto* browser = window->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("<BR> は改行です。")));
    window->close();
    Click("SpeedButton343");
    EXPECT_EQ(form_->findChildren<QTextBrowser*>().size(), 1);
    EXPECT_TRUE(window->isVisible());
    ExpectNothingElse();
}

// Without the file: a message that names the file and where it was looked for; no help window.
TEST_F(TagHelpTest, MissingPageIsSaidClearly) {
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "Open");
    Click("SpeedButton343");
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_TRUE(recorder.urls.isEmpty());
    auto* box = form_->findChild<QMessageBox*>(QStringLiteral("TagHelpMissing"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().contains(QStringLiteral("taghelp.htm")));
    EXPECT_TRUE(box->text().contains(QDir::toNativeSeparators(PagePath())));
    EXPECT_EQ(form_->findChild<QWidget*>(QStringLiteral("TagHelpWindow")), nullptr);
    box->close();
    ExpectNothingElse();
}

}  // namespace
}  // namespace kazelo
