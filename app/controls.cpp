#include "app/controls.h"

#include <QButtonGroup>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionTabWidgetFrame>
#include <QStyleOptionToolButton>
#include <QVariant>

namespace kazelo {

QFont KazeloFont(const QString& family, int pixelSize, bool bold) {
    QFont font;
    // Windows names the fonts in Japanese or in English, by the system's language; elsewhere
    // the IPA fonts stand in for them.
    const bool proportional = family == kPGothic;
    const QString english =
        proportional ? QStringLiteral("MS PGothic") : QStringLiteral("MS Gothic");
    const QString fallback =
        proportional ? QStringLiteral("IPAPGothic") : QStringLiteral("IPAGothic");
    font.setFamilies({family, english, fallback, QStringLiteral("IPAPGothic")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void SetTextColor(QWidget* widget, QColor color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

void SetBackColor(QWidget* widget, QColor color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void SetTag(QWidget* widget, int tag) {
    widget->setProperty("Tag", tag);
}

int TagOf(const QObject* widget) {
    return widget ? widget->property("Tag").toInt() : 0;
}

void SetGlyph(QToolButton* button, const QPixmap& glyph) {
    button->setProperty("Glyph", QVariant::fromValue(glyph));
    if (glyph.isNull()) {
        button->setIcon(QIcon());
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return;
    }
    button->setIcon(QIcon(glyph));
    button->setIconSize(glyph.size());
    button->setToolButtonStyle(button->text().isEmpty() ? Qt::ToolButtonIconOnly
                                                        : Qt::ToolButtonTextBesideIcon);
}

QPixmap GlyphOf(const QToolButton* button) {
    return button->property("Glyph").value<QPixmap>();
}

void HatchBackdrop::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QBrush(palette().color(QPalette::Midlight), Qt::BDiagPattern));
}

void CaptionGlyphButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    if (option.state & (QStyle::State_MouseOver | QStyle::State_Sunken))
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
    const QPixmap glyph = GlyphOf(this);
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int gap = glyph.isNull() ? 0 : 2;
    int left = (width() - textWidth - gap - glyph.width()) / 2;
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(QRect(left, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (!glyph.isNull())
        painter.drawPixmap(left + textWidth + gap, (height() - glyph.height()) / 2, glyph);
}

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
    }
}

QWidget* PageControl::AddPage(const QString& pageName, const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(pageName);
    const int index = stack_->addWidget(page);
    if (tabs_) {
        tabs_->addTab(caption);
    } else {
        auto* button = new QToolButton(this);
        button->setObjectName(objectName() + QStringLiteral("Sel%1").arg(index));
        button->setText(caption);
        button->setCheckable(true);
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
    if (index < 0 || index >= count()) return;
    stack_->setCurrentIndex(index);
    if (tabs_) tabs_->setCurrentIndex(index);
    if (index < buttons_.size()) buttons_[index]->setChecked(true);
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
    if (tabs_) {
        tabs_->setGeometry(2, 0, width() - 4, 24);
        stack_->setGeometry(4, 24, width() - 8, height() - 28);
        return;
    }
    int left = 0;
    for (QToolButton* button : buttons_) {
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
    frame.rect = QRect(0, 22, width(), height() - 22);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

QScrollArea* MakeScrollBox(const QString& name, QWidget* content, int singleStep, QWidget* parent,
                           bool alignBottom) {
    auto* box = new QScrollArea(parent);
    box->setObjectName(name);
    box->setFrameShape(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->setWidgetResizable(false);
    box->setAlignment(Qt::AlignLeft | (alignBottom ? Qt::AlignBottom : Qt::AlignTop));
    box->setWidget(content);
    box->verticalScrollBar()->setSingleStep(singleStep);
    return box;
}

QLabel* MakePanel(const QString& name, QWidget* parent, const QString& caption) {
    auto* panel = new QLabel(caption, parent);
    panel->setObjectName(name);
    panel->setAlignment(Qt::AlignCenter);
    return panel;
}

}  // namespace kazelo
