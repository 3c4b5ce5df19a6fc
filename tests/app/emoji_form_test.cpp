// The emoji form in the window: chosen in the context menu of the pictogram buttons and of the
// radio group, what its clicks hand to the clipboard (UTF-8 only), the numeric stand-in with its
// note, and the hints.
#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

#include "tests/app/window_fixture.h"
#include "texts/cp932.h"

namespace kazelo {
namespace {

class EmojiFormTest : public ShownWindowTest {
  protected:
    // A right-click on `name`: the menu it opens, closed again; nullptr when none opened.
    QMenu* ContextMenuOf(const char* name) {
        QWidget* widget = Child(name);
        if (widget == nullptr) return nullptr;
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4),
                                widget->mapToGlobal(QPoint(4, 4)));
        QCoreApplication::sendEvent(widget, &event);
        QMenu* shown = nullptr;
        for (QMenu* menu : form_->findChildren<QMenu*>()) {
            if (menu->isVisible()) shown = menu;
        }
        if (shown != nullptr) shown->close();
        return shown;
    }

    // The clipboard's bytes after a click, and whether they went as UTF-8 only.
    std::pair<std::string, bool> ClickAndRead(const char* name) {
        Click(name);
        return {desktop_.ClipboardBytes(), desktop_.ClipboardIsUtf8()};
    }
};

TEST_F(EmojiFormTest, ContextMenuOnPictogramsAndRadioGroupChoosesIt) {
    const QString item = QStringLiteral("Unicodeの絵文字で貼り付ける");
    for (const char* name :
         {"BitBtn1", "BitBtn166", "RButtonMtab1a", "RButtonMtab1b", "RGroupMtab1", "PanelMtab1"}) {
        QMenu* menu = ContextMenuOf(name);
        ASSERT_NE(menu, nullptr) << name;
        // The emoji form first; below it, apart, the restoring of the clipboard.
        ASSERT_EQ(menu->actions().size(), 3) << name;
        EXPECT_EQ(menu->actions()[0], EmojiAction()) << name;
        EXPECT_TRUE(menu->actions()[1]->isSeparator()) << name;
        EXPECT_EQ(menu->actions()[2], RestoreAction()) << name;
        EXPECT_EQ(menu->actions()[0]->text(), item);
        EXPECT_TRUE(menu->actions()[0]->isCheckable());
    }
    // Other buttons keep no menu.
    EXPECT_EQ(ContextMenuOf("SpeedButton1"), nullptr);

    const QRect radioA = Child<QRadioButton>("RButtonMtab1a")->geometry(),
                radioB = Child<QRadioButton>("RButtonMtab1b")->geometry();
    EXPECT_FALSE(EmojiAction()->isChecked());
    EmojiAction()->trigger();
    EXPECT_TRUE(EmojiAction()->isChecked());
    // Nothing moves and the radio buttons keep their choice.
    EXPECT_EQ(Child<QRadioButton>("RButtonMtab1a")->geometry(), radioA);
    EXPECT_EQ(Child<QRadioButton>("RButtonMtab1b")->geometry(), radioB);
    EXPECT_TRUE(Child<QRadioButton>("RButtonMtab1a")->isChecked());
    EXPECT_EQ(form_->CurrentSettings().unicodeEmoji, true);
    EXPECT_EQ(form_->CurrentSettings().shiftJis, true);
    // They show that they do not apply now, and go back to their look when it is off.
    const auto colour = [](QWidget* w) { return w->palette().color(QPalette::WindowText); };
    for (QRadioButton* radio :
         {Child<QRadioButton>("RButtonMtab1a"), Child<QRadioButton>("RButtonMtab1b")}) {
        EXPECT_EQ(colour(radio), QColor(128, 128, 128));
        EXPECT_TRUE(radio->isEnabled());
        EXPECT_FALSE(radio->toolTip().isEmpty());
    }
    EmojiAction()->trigger();
    for (QRadioButton* radio :
         {Child<QRadioButton>("RButtonMtab1a"), Child<QRadioButton>("RButtonMtab1b")}) {
        EXPECT_EQ(colour(radio), QColor(128, 0, 0));
        EXPECT_TRUE(radio->toolTip().isEmpty());
    }
}

TEST_F(EmojiFormTest, ClicksGoAsUtf8WhateverTheRadioButtons) {
    for (QRadioButton* radio :
         {Child<QRadioButton>("RButtonMtab1a"), Child<QRadioButton>("RButtonMtab1b")}) {
        radio->setChecked(true);
        EmojiAction()->setChecked(true);
        SCOPED_TRACE(radio->objectName().toStdString());
        EXPECT_EQ(ClickAndRead("BitBtn1"), std::make_pair(std::string("\u2600\uFE0F"), true));
        EXPECT_EQ(ClickAndRead("BitBtn125"), std::make_pair(std::string("1\uFE0F\u20E3"), true));
        EXPECT_EQ(ClickAndRead("BitBtn139"), std::make_pair(std::string("\U0001F603"), true));
        // Off again: the radio buttons' form, as CP932.
        EmojiAction()->setChecked(false);
        const std::string sjis =
            Child<QRadioButton>("RButtonMtab1a")->isChecked() ? "\xF8\x9F" : "&#63647;";
        EXPECT_EQ(ClickAndRead("BitBtn1"), std::make_pair(sjis, false));
    }
}

// A pictogram without a standard emoji goes in the numeric form, and the status line says so
// until the next delivery.
TEST_F(EmojiFormTest, PictogramWithoutEmojiGoesNumericWithANote) {
    const WindowId editor = desktop_.AddWindow("a.txt");
    desktop_.SetForeground(editor);
    for (int i = 0; i < 100 && form_->StatusText() != QStringLiteral("a.txt"); ++i) {
        QTest::qWait(20);
    }
    ASSERT_EQ(form_->StatusText(), QStringLiteral("a.txt"));
    EmojiAction()->setChecked(true);
    EXPECT_EQ(ClickAndRead("BitBtn108"), std::make_pair(std::string("&#63861;"), true));
    EXPECT_EQ(form_->StatusText(), QStringLiteral("絵文字なし: &#63861;"));
    EXPECT_EQ(ClickAndRead("BitBtn2"), std::make_pair(std::string("\u2601\uFE0F"), true));
    EXPECT_EQ(form_->StatusText(), QStringLiteral("a.txt"));
    EXPECT_EQ(desktop_.Pasted(editor), (std::vector<std::string>{"&#63861;", "\u2601\uFE0F"}));
}

// The access-key links carry the digit pictograms: with easy focus on they follow the form.
TEST_F(EmojiFormTest, AccessKeyLinkWithKeycap) {
    EmojiAction()->setChecked(true);
    Child<QCheckBox>("CheckBox1")->setChecked(false);
    Click("SpeedButton344");  // easy focus on
    EXPECT_EQ(ClickAndRead("BitBtn199"),
              std::make_pair(std::string("<A HREF=\"\" ACCESSKEY=\"1\">1\uFE0F\u20E3</A><BR>\r\n"),
                             true));
    EXPECT_EQ(ClickAndRead("BitBtn169"), std::make_pair(std::string("<!--  -->\r\n"), false));
}

TEST_F(EmojiFormTest, HintsNameTheEmojiAccessibleNamesStayJapanese) {
    auto* sun = Child<QToolButton>("BitBtn1");
    EXPECT_EQ(sun->toolTip(), QStringLiteral("晴れ  U+2600 U+FE0F BLACK SUN WITH RAYS"));
    EXPECT_EQ(sun->accessibleName(), QStringLiteral("晴れ"));
    auto* imode = Child<QToolButton>("BitBtn108");
    EXPECT_EQ(imode->toolTip(), QStringLiteral("ｉモード  Unicodeの絵文字なし"));
    EXPECT_EQ(imode->accessibleName(), QStringLiteral("ｉモード"));
}

}  // namespace
}  // namespace kazelo
