/*
 * Keeps a row of selectors and a stack of pages at matching indices. With tabs the tab bar leads:
 * its currentChanged switches the stack and is passed on as the control's own signal. With buttons
 * a click runs setCurrentIndex, which switches the stack, checks the button and emits the signal.
 * No layout manages the children, so Arrange has to run again after a resize or a new page.
 */
#include "app/page_control.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QToolButton>

#include "app/colours.h"

namespace kazelo {

PageControl::PageControl(const QString& name, Style style, QWidget* parent)
    : QWidget(parent), style_(style), stack_(new QStackedWidget(this)) {
    setObjectName(name);
    if (style_ == Style::Tabs) {
        tabs_ = new QTabBar(this);
        tabs_->setObjectName(name + QStringLiteral("Tabs"));
        tabs_->setDrawBase(false);
        tabs_->setExpanding(false);
        tabs_->setUsesScrollButtons(false);
        connect(tabs_, &QTabBar::currentChanged, stack_, &QStackedWidget::setCurrentIndex);
        connect(tabs_, &QTabBar::currentChanged, this, &PageControl::currentChanged);
    }
}

QWidget* PageControl::AddPage(const QString& pageName, const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(pageName);
    // The page enters the stack before its tab exists: the first addTab selects tab 0 and emits
    // currentChanged, and listeners then find the page in place.
    const int index = stack_->addWidget(page);
    if (tabs_) {
        tabs_->addTab(caption);
    } else {
        auto* button = new QToolButton(this);
        button->setObjectName(objectName() + QStringLiteral("Sel%1").arg(index));
        button->setText(caption);
        button->setCheckable(true);
        // The buttons share this control as parent, so checking one unchecks the others.
        button->setAutoExclusive(true);
        button->setChecked(index == 0);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, index] { setCurrentIndex(index); });
        buttons_.append(button);
    }
    Arrange();
    return page;
}

void PageControl::setCurrentIndex(int index) {
    if (index < 0 || index >= count() || index == currentIndex()) return;
    stack_->setCurrentIndex(index);
    if (tabs_) {
        tabs_->setCurrentIndex(index);  // reports the change itself
        return;
    }
    // setChecked does not emit clicked, so this does not come back into setCurrentIndex.
    if (index < buttons_.size()) buttons_[index]->setChecked(true);
    emit currentChanged(index);
}

QRect PageControl::SelectorRect(int index) const {
    if (tabs_) return tabs_->tabRect(index).translated(tabs_->pos());
    return index < buttons_.size() ? buttons_[index]->geometry() : QRect();
}

void PageControl::SetSelectorFont(const QFont& font, QColor color) {
    if (tabs_) {
        tabs_->setFont(font);
        SetTextColor(tabs_, color);
    }
    for (QToolButton* button : buttons_) {
        button->setFont(font);
        SetTextColor(button, color);
    }
    Arrange();
}

void PageControl::SetHotTracking(bool on) {
    for (QToolButton* button : buttons_) button->setAttribute(Qt::WA_Hover, on);
    if (tabs_) tabs_->setAttribute(Qt::WA_Hover, on);
}

void PageControl::resizeEvent(QResizeEvent*) {
    Arrange();
}

// Selector rows: 24 pixels for tabs, whose frame leaves 4 pixels on each side of the page;
// 26 for the button row, whose pages use the control's full width.
void PageControl::Arrange() {
    // At 200 x 300 the bar is 196 wide and the page is 192 x 272 at (4, 24), which leaves 4 pixels
    // below it.
    if (tabs_) {
        tabs_->setGeometry(2, 0, width() - 4, 24);
        stack_->setGeometry(4, 24, width() - 8, height() - 28);
        return;
    }
    int left = 0;
    for (QToolButton* button : buttons_) {
        // A caption 30 pixels wide gives a 44-pixel button, and the next one starts at 46.
        const int w = button->fontMetrics().horizontalAdvance(button->text()) + 14;
        button->setGeometry(left, 0, w, 22);
        left += w + 2;
    }
    stack_->setGeometry(0, 26, width(), height() - 26);
}

void PageControl::paintEvent(QPaintEvent*) {
    if (!tabs_) return;
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // Set after initFrom, which fills in the whole widget's rectangle. Starting at 22, the frame's
    // top runs under the last two pixel rows of the tab bar.
    frame.rect = QRect(0, 22, width(), height() - 22);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

}  // namespace kazelo
