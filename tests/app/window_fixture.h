#pragma once
// A TForm1 on the offscreen platform with the recording fake desktop, a settings file in a
// temporary folder and the error box intercepted.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/KazeloUnit1.h"
#include "app/error_box.h"
#include "app/page_control.h"
#include "delivery/fake/fake_desktop.h"
#include "delivery/watcher.h"

namespace kazelo {

// Section -> key -> value text of a settings file, names lower-cased.
inline std::map<std::string, std::map<std::string, std::string>> ReadIni(const QString& path) {
    std::map<std::string, std::map<std::string, std::string>> ini;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return ini;
    std::string section;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2).toLower().toStdString();
        } else if (const int eq = line.indexOf('='); eq > 0) {
            ini[section][line.left(eq).trimmed().toLower().toStdString()] =
                line.mid(eq + 1).trimmed().toStdString();
        }
    }
    return ini;
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    void TearDown() override { form_.reset(); }

    // The window's error boxes are recorded in errors_ instead of blocking.
    void RecordErrors(TForm1& form) {
        form.SetErrorBoxHook([this](QWidget*, const QString& message) { errors_.append(message); });
    }

    QString SettingsPath() const { return folder_.filePath(QStringLiteral("kazelo.ini")); }

    void WriteSettingsText(const char* text) {
        QFile file(SettingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Builds the window and runs FormCreat, as the program does before showing it.
    TForm1& Start(QString settingsPath = {}) {
        if (settingsPath.isEmpty()) settingsPath = SettingsPath();
        form_ = std::make_unique<TForm1>(desktop_, settingsPath.toStdString());
        RecordErrors(*form_);
        form_->Create();
        return *form_;
    }

    // A control of the window by its object name; a control that is not there fails the test.
    template <class W = QWidget>
    W* Child(const QString& name) {
        W* widget = form_->findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    template <class W = QWidget>
    W* Child(const char* name) {
        return Child<W>(QString::fromLatin1(name));
    }
    // The tab controls: 0 the window's, 1 to 3 those of its three pages.
    PageControl* Pages(int index) {
        return Child<PageControl>(QStringLiteral("PageControl%1").arg(index + 1));
    }
    // The colour boxes: 0 background, 1 text, 2 link.
    QComboBox* ColourBox(int index) {
        return Child<QComboBox>(QStringLiteral("ComboBox%1").arg(index + 1));
    }
    // "Unicodeの絵文字で貼り付ける" in the pictograms' context menu.
    QAction* EmojiAction() { return Child<QAction>("UnicodeEmojiAction"); }
    // "貼り付けた後、元のクリップボードに戻す" in the same menu.
    QAction* RestoreAction() { return Child<QAction>("RestoreClipboardAction"); }
    // 0 off, else on, as the settings file keeps it.
    int EasyFocus() { return form_->CurrentSettings().easyFocus; }

    // Shows the window and every page once, sub-pages last to first, and comes back to the
    // first page of each: pages are laid out, the symbol and tag tabs built, when first shown.
    // `visit` (if any) runs while each sub-page is on screen.
    void ShowEveryPage(const std::function<void()>& visit = {}) {
        form_->show();
        for (int main = 0; main < 3; ++main) {
            Pages(0)->setCurrentIndex(main);
            PageControl* sub = Pages(main + 1);
            for (int i = sub->count() - 1; i >= 0; --i) {
                sub->setCurrentIndex(i);
                QCoreApplication::processEvents();
                if (visit) visit();
            }
        }
        Pages(0)->setCurrentIndex(0);
        QCoreApplication::processEvents();
    }

    // A real click, then the delivery it started runs to its end on the fake's clock.
    void Click(const char* name) {
        if (auto* button = Child<QAbstractButton>(name)) button->click();
        desktop_.RunTimers(3000);
    }

    FakeDesktop desktop_;
    QTemporaryDir folder_;
    std::unique_ptr<TForm1> form_;
    QStringList errors_;
};

// A started window with every page built, and an empty log of the fake desktop: what the click
// tests begin with.
class ShownWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        Start();
        ShowEveryPage();
        desktop_.ClearLog();
    }
};

}  // namespace kazelo
