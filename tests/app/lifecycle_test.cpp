// Start and end: the settings applied by FormCreat and written by FormDestroy, the errors that
// stop them, and easy focus.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDevice>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include "app/tag_and_glyph.h"
#include "tests/app/window_fixture.h"

namespace kazelo {
namespace {

using Ini = std::map<std::string, std::map<std::string, std::string>>;

TEST_F(WindowTest, NoFileGivesDesignStateAndDefaultColoursAndWritesAFullFile) {
    TForm1& form = Start();
    EXPECT_TRUE(errors_.isEmpty());
    EXPECT_EQ(ColourBox(0)->currentText(), QStringLiteral("白"));
    EXPECT_EQ(ColourBox(1)->currentText(), QStringLiteral("黒"));
    EXPECT_EQ(ColourBox(2)->currentText(), QStringLiteral("赤"));
    EXPECT_EQ(form.OuterHeight(), 460);
    // The Watcher starts with Kazelo's own window as its target: no target yet.
    EXPECT_NE(form.OwnWindow(), 0u);
    EXPECT_EQ(form.Watcher()->Target().window, form.OwnWindow());
    Pages(3)->setCurrentIndex(2);
    form.Destroy();
    EXPECT_EQ(form.Watcher(), nullptr);
    const Ini ini = ReadIni(SettingsPath());
    const Ini expected = {
        {"position",
         {{"left", std::to_string(form.x())},
          {"top", std::to_string(form.y())},
          {"height", "460"}}},
        {"tab", {{"t1", "0"}, {"t2", "0"}, {"t3", "0"}, {"t4", "2"}}},
        {"emoji", {{"s-jis", "1"}, {"unicode", "0"}}},
        {"tagdoc", {{"set", "1"}}},
        {"html", {{"bgcolor", "15"}, {"text", "0"}, {"link", "9"}}},
        {"efocus", {{"set", "0"}}},
        {"clipboard", {{"restore", "0"}}},
    };
    EXPECT_EQ(ini, expected);
}

TEST_F(WindowTest, SettingsAreAppliedAtStartAndWrittenBackAtExit) {
    WriteSettingsText(
        "[POSITION]\r\nleft=30\r\ntop=40\r\nheight=300\r\n"
        "[TAB]\r\nt1=2\r\nt2=1\r\nt3=2\r\nt4=1\r\n"
        "[EMOJI]\r\ns-jis=0\r\nunicode=1\r\n[TAGDOC]\r\nset=0\r\n"
        "[HTML]\r\nbgcolor=3\r\ntext=16\r\nlink=0x0C\r\n[EFOCUS]\r\nset=7\r\n"
        "[CLIPBOARD]\r\nrestore=1\r\n");
    TForm1& form = Start();
    EXPECT_TRUE(errors_.isEmpty());
    form.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.pos(), QPoint(30, 40));
    EXPECT_EQ(form.OuterHeight(), 360);
    EXPECT_EQ(Pages(0)->currentIndex(), 2);
    EXPECT_EQ(Pages(1)->currentIndex(), 1);
    EXPECT_EQ(Pages(2)->currentIndex(), 2);
    EXPECT_EQ(Pages(3)->currentIndex(), 1);
    EXPECT_TRUE(Child<QRadioButton>("RButtonMtab1b")->isChecked());
    EXPECT_FALSE(Child<QRadioButton>("RButtonMtab1a")->isChecked());
    EXPECT_TRUE(EmojiAction()->isChecked());
    EXPECT_TRUE(RestoreAction()->isChecked());
    EXPECT_FALSE(Child<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_EQ(ColourBox(0)->currentIndex(), 3);
    EXPECT_EQ(ColourBox(1)->currentIndex(), -1);
    EXPECT_EQ(ColourBox(2)->currentIndex(), 12);
    EXPECT_EQ(EasyFocus(), 7);
    // Previews coloured after the read; the access-key buttons in their on look.
    EXPECT_EQ(Child<QLabel>("Label1")->palette().color(QPalette::Window), QColor(128, 128, 0));
    EXPECT_EQ(Child<QLabel>("Label2")->palette().color(QPalette::Window), QColor(128, 128, 0));
    EXPECT_EQ(Child<QLabel>("Label2")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(Child<QToolButton>("BitBtn199")->text().isEmpty());

    form.Destroy();
    const Ini ini = ReadIni(SettingsPath());
    const Ini expected = {
        {"position", {{"left", "30"}, {"top", "40"}, {"height", "360"}}},
        {"tab", {{"t1", "2"}, {"t2", "1"}, {"t3", "2"}, {"t4", "1"}}},
        {"emoji", {{"s-jis", "0"}, {"unicode", "1"}}},
        {"tagdoc", {{"set", "0"}}},
        {"html", {{"bgcolor", "3"}, {"text", "-1"}, {"link", "12"}}},
        {"efocus", {{"set", "7"}}},
        {"clipboard", {{"restore", "1"}}},
    };
    EXPECT_EQ(ini, expected);
}

// The user's paste rules are read at start: a usable line wins over the built-in rule, a line
// that cannot be used is named on stderr and skipped, and the section is written back as it was.
TEST_F(WindowTest, PasteRulesFromTheSettingsFile) {
    const char* text =
        "[PASTEKEYS]\r\nxterm = Ctrl+Shift+V\r\nbroken line\r\nmyterm=Ctrl+Y\r\n"
        "emacs = Alt+V\r\n[EMOJI]\r\ns-jis=0\r\n";
    WriteSettingsText(text);
    ::testing::internal::CaptureStderr();
    TForm1& form = Start();
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(errors_.isEmpty());
    const auto chord = [&form](std::vector<std::string> identity) {
        return form.ChordFor(identity, ProcessKind::Unknown).chord;
    };
    EXPECT_EQ(chord({"xterm", "XTerm"}), PasteChord::CtrlShiftV);
    EXPECT_EQ(chord({"myterm"}), PasteChord::CtrlY);
    EXPECT_EQ(chord({"emacs", "Emacs"}), PasteChord::CtrlY);  // the built-in rule
    EXPECT_EQ(chord({"konsole"}), PasteChord::CtrlShiftV);
    // A rule holds for a terminal known by its pseudo-terminal too.
    EXPECT_EQ(form.ChordFor({"myterm"}, ProcessKind::Terminal),
              (ChordChoice{PasteChord::CtrlY, ChordSource::UserRule, false}));
    EXPECT_NE(stderrText.find("kazelo.ini:3:"), std::string::npos) << stderrText;
    EXPECT_NE(stderrText.find("broken line"), std::string::npos) << stderrText;
    EXPECT_NE(stderrText.find("kazelo.ini:5:"), std::string::npos) << stderrText;
    EXPECT_EQ(stderrText.find(":2:"), std::string::npos) << stderrText;
    form.Destroy();
    QFile file(SettingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        file.readAll().startsWith("[PASTEKEYS]\r\nxterm = Ctrl+Shift+V\r\nbroken "
                                  "line\r\nmyterm=Ctrl+Y\r\nemacs = Alt+V\r\n"));
}

// A page index out of range stops FormCreat at the read: the keys before it stay applied, the
// later ones, the preview colouring and the access-key labelling do not happen.
TEST_F(WindowTest, PageIndexOutOfRangeStopsStartUpWithTheErrorBox) {
    WriteSettingsText(
        "[TAB]\nt1=1\nt2=2\nt3=1\n[TAGDOC]\nset=0\n[HTML]\nbgcolor=4\n[EFOCUS]\nset=1\n");
    TForm1& form = Start();
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_[0], QStringLiteral("リストのインデックスが範囲を超えています (2)"));
    EXPECT_EQ(Pages(0)->currentIndex(), 1);
    EXPECT_EQ(Pages(1)->currentIndex(), 0);
    EXPECT_EQ(Pages(2)->currentIndex(), 0);
    EXPECT_TRUE(Child<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_EQ(ColourBox(0)->currentIndex(), -1);
    EXPECT_EQ(EasyFocus(), 0);
    EXPECT_EQ(Child<QLabel>("Label1")->palette().color(QPalette::Window), QColor(Qt::white));
    ShowEveryPage();
    EXPECT_EQ(Child<QToolButton>("BitBtn199")->text(), QStringLiteral("1."));
    // The Watcher was started before the read and the window works.
    ASSERT_NE(form.Watcher(), nullptr);
    Click("BitBtn1");
    EXPECT_EQ(desktop_.ClipboardBytes(), "\xF8\x9F");
    form.Destroy();
    EXPECT_EQ(ReadIni(SettingsPath())["html"]["bgcolor"], "-1");
    EXPECT_EQ(errors_.size(), 1);
}

// Closing the window is the exit: the Watcher ends, the settings are written, the error box
// names the file that could not be written, and Ended reports whether the settings were saved.
TEST_F(WindowTest, CloseRunsTheExitOnceAndReportsTheSave) {
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable" : "a folder in the file's place");
        errors_.clear();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kazelo.ini"));
        if (!writable) {
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("kazelo.ini")));
        }
        TForm1& form = Start(path);
        form.show();
        QList<int> ended;
        QObject::connect(&form, &TForm1::Ended, [&ended](int status) { ended.append(status); });
        EXPECT_TRUE(form.close());
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.Watcher(), nullptr);
        EXPECT_EQ(ended, QList<int>{writable ? 0 : 1});
        EXPECT_EQ(form.ExitStatus(), writable ? 0 : 1);
        if (writable) {
            EXPECT_TRUE(errors_.isEmpty());
            EXPECT_EQ(ReadIni(path)["tab"].size(), 4u);
        } else {
            EXPECT_EQ(errors_, QStringList{path + QStringLiteral(" に書き込めません")});
        }
        form.close();
        form_.reset();  // FormDestroy ran once: no second box, no second end
        EXPECT_EQ(errors_.size(), writable ? 0 : 1);
        EXPECT_EQ(ended.size(), 1);
    }
}

// A session manager's request to save writes the settings at once and the program goes on; a
// repeat of the same values writes nothing.
TEST_F(WindowTest, SaveSettingsNowWritesWithoutEnding) {
    TForm1& form = Start();
    Pages(3)->setCurrentIndex(1);
    form.SaveSettingsNow();
    EXPECT_EQ(ReadIni(SettingsPath())["tab"]["t4"], "1");
    EXPECT_FALSE(form.Ending());
    ASSERT_NE(form.Watcher(), nullptr);
    ASSERT_TRUE(QFile::remove(SettingsPath()));
    form.SaveSettingsNow();
    EXPECT_FALSE(QFile::exists(SettingsPath()));
    Pages(3)->setCurrentIndex(2);
    form.SaveSettingsNow();
    EXPECT_EQ(ReadIni(SettingsPath())["tab"]["t4"], "2");
}

// Toggling relabels the access-key buttons with copies of the digit pictures; two toggles
// bring back the off look; the toggle itself never changes.
TEST_F(WindowTest, EasyFocusTogglesTheAccessKeyButtons) {
    TForm1& form = Start();
    ShowEveryPage();
    QToolButton* toggle = Child<QToolButton>("SpeedButton344");
    const QImage toggleGlyph = GlyphOf(toggle).toImage();
    const QString offCaptions[12] = {"1.", "2.", "3.", "4.", "5.", "6.",
                                     "7.", "8.", "9.", "*.", "0.", "#."};
    const int digit[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, -1, 9, -1};
    // The access-key buttons in the order of their keys, and the digits "１" ... "９", "０".
    const char* const keyNames[12] = {"BitBtn199", "BitBtn213", "BitBtn214", "BitBtn220",
                                      "BitBtn221", "BitBtn222", "BitBtn217", "BitBtn218",
                                      "BitBtn219", "BitBtn223", "BitBtn224", "BitBtn225"};
    QToolButton* keys[12] = {};
    for (int k = 0; k < 12; ++k) ASSERT_NE(keys[k] = Child<QToolButton>(keyNames[k]), nullptr);
    const auto digitButton = [&](int d) {
        return Child<QToolButton>(QStringLiteral("BitBtn%1").arg(125 + d));
    };
    auto expectOff = [&] {
        for (int k = 0; k < 12; ++k) {
            EXPECT_EQ(keys[k]->text(), offCaptions[k]);
            EXPECT_TRUE(GlyphOf(keys[k]).isNull()) << k;
        }
    };
    expectOff();
    toggle->click();
    EXPECT_EQ(EasyFocus(), 1);
    for (int k = 0; k < 12; ++k) {
        QToolButton* button = keys[k];
        const QPixmap glyph = GlyphOf(button);
        if (digit[k] < 0) {
            EXPECT_EQ(button->text(), k == 9 ? QStringLiteral("＊") : QStringLiteral("＃"));
            EXPECT_TRUE(glyph.isNull());
            continue;
        }
        const QPixmap source = GlyphOf(digitButton(digit[k]));
        EXPECT_TRUE(button->text().isEmpty());
        ASSERT_FALSE(glyph.isNull()) << k;
        EXPECT_EQ(glyph.toImage(), source.toImage()) << k;
        EXPECT_NE(glyph.cacheKey(), source.cacheKey()) << "shared, not copied: " << k;
    }
    toggle->click();
    EXPECT_EQ(EasyFocus(), 0);
    expectOff();
    EXPECT_EQ(toggle->text(), QStringLiteral("1.⇔"));
    EXPECT_EQ(GlyphOf(toggle).toImage(), toggleGlyph);
    EXPECT_EQ(toggleGlyph, GlyphOf(digitButton(0)).toImage());
    // A stored 7 counts as on; the first toggle turns it off, the next on again.
    form.ApplyEasyFocus(7);
    toggle->click();
    EXPECT_EQ(EasyFocus(), 0);
    toggle->click();
    EXPECT_EQ(EasyFocus(), 1);
}

}  // namespace
}  // namespace kazelo

namespace kazelo {
namespace {

// Closing right after a click, with the Watcher busy reporting a new target: the exit ends,
// writes the settings once, and a report still queued for the window is dropped.
TEST_F(WindowTest, ClosingRightAfterAClickEndsCleanly) {
    TForm1& form = Start();
    form.show();
    const WindowId editor = desktop_.AddWindow("editor");
    desktop_.SetForeground(editor);
    Click("BitBtn1");
    form.PostStatusText("late");
    form.Destroy();
    EXPECT_EQ(form.Watcher(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_NE(form.StatusText(), QStringLiteral("late"));
    EXPECT_TRUE(errors_.isEmpty());
    EXPECT_EQ(ReadIni(SettingsPath())["tab"].size(), 4u);
}

// A close while the error box of a failed delivery is open (a signal, the session's end) ends
// at once: the click queued behind the failed one cannot go on while the box is open, and the
// exit does not wait for it (it waited for an event that never came).
TEST_F(WindowTest, CloseWithTheErrorBoxOpenEndsAtOnce) {
    TForm1& form = Start();
    form.show();
    desktop_.SetForeground(desktop_.AddWindow("editor"));
    desktop_.SetClipboardBusy(true);
    bool closed = false;
    qint64 waited = -1;
    form.SetErrorBoxHook([&](QWidget*, const QString& message) {
        errors_.append(message);
        if (closed) return;
        Child<QAbstractButton>("BitBtn2")->click();
        QElapsedTimer timer;
        timer.start();
        closed = form.close();
        waited = timer.elapsed();
    });
    Child<QAbstractButton>("BitBtn1")->click();
    desktop_.RunTimers(3000);
    EXPECT_TRUE(closed);
    EXPECT_LT(waited, 2000);  // the exit's bound for the clicks made is 5 s
    EXPECT_EQ(errors_.size(), 1);
    EXPECT_EQ(ReadIni(SettingsPath())["tab"].size(), 4u);
}

}  // namespace
}  // namespace kazelo
