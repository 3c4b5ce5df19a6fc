/*
 * Supplies the palettes' fonts, tooltips, list boxes, page switching and small painted controls,
 * all sized in fixed pixels. Text is squeezed into its room by FitFont, which FitCaption and
 * ListBox::FitItems call once they have worked out how much room the control leaves; caption,
 * picture, size and font must be set before that. Helpers that many widgets need, the tooltip
 * filter and the list box style, exist once as named children of the application object, so that
 * object must exist first. Tag numbers and pictures travel with their widget as dynamic
 * properties.
 */
#include "app/controls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStyleOptionTabWidgetFrame>
#include <QStyleOptionToolButton>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QToolTip>
#include <QVariant>
#include <algorithm>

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
    // Qt tries the families in this order. The last entry still offers a Japanese font when the
    // fixed-width one is not installed. A family other than kPGothic is treated as the fixed-width
    // case.
    font.setFamilies({family, english, fallback, QStringLiteral("IPAPGothic")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Narrows the font in three stages, each begun only if the text still does not fit: word spacing,
// letter spacing, then pixel size. Later stages keep what earlier ones changed. If even the last
// step is too large, that smallest font is returned, so a fit is not guaranteed.
QFont FitFont(QFont font, const QString& text, QSize room) {
    const auto fits = [&] {
        const QFontMetrics metrics(font);
        const QRect ink = metrics.tightBoundingRect(text);
        // Height is judged by the inked pixels, not by the line height. In a room 14 high, a font
        // of height 16 and ascent 13 has its baseline at -1 + 13 = 12; ink from -10 to 1 then
        // covers rows 2 to 13 and fits.
        const int baseline = (room.height() - metrics.height()) / 2 + metrics.ascent();
        return metrics.horizontalAdvance(text) <= room.width() && baseline + ink.top() >= 0 &&
               baseline + ink.bottom() < room.height();
    };
    // Spaces first: the characters keep their shape. A space keeps at least one pixel.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); })) {
        // Lower limit for the word spacing: with a space 6 pixels wide it is -5, which leaves 1. A
        // space of one pixel or less gives a limit of 0 or more, and the loop does not run.
        const qreal least = 1 - QFontMetricsF(font).horizontalAdvance(QLatin1Char(' '));
        for (qreal spacing = -0.25; !fits() && spacing >= least; spacing -= 0.25)
            font.setWordSpacing(spacing);
    }
    // Four steps at most, down to one pixel less per character.
    for (qreal spacing = -0.25; !fits() && spacing >= -1; spacing -= 0.25)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    // The size stops at 6 pixels. A font whose size was set in points reports -1 here and is not
    // shrunk.
    for (int size = font.pixelSize() - 1; !fits() && size >= 6; --size) font.setPixelSize(size);
    return font;
}

// Works from the button's present font, so a pixel size reduced by an earlier call does not grow
// back when the button gets larger.
void FitCaption(QToolButton* button) {
    QString text = button->text();
    QSize room = button->size();
    // This button paints itself without a frame, so it gives up just the picture and the 2 pixel
    // gap that its paintEvent uses.
    if (auto* glyphButton = dynamic_cast<CaptionGlyphButton*>(button)) {
        const QPixmap glyph = GlyphOf(glyphButton);
        if (!glyph.isNull()) room.rwidth() -= glyph.width() + 2;
    } else {
        QStyleOptionToolButton option;
        option.initFrom(button);
        const int frame =
            button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
        room -= QSize(2 * frame, 2 * frame);
        if (button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon) {
            // Left-aligned beside the picture: trailing blanks take no room.
            room.rwidth() -= button->iconSize().width() + 4;
            while (text.endsWith(QLatin1Char(' '))) text.chop(1);
        }
    }
    button->setFont(FitFont(button->font(), text, room));
}

namespace {

// Shows a widget's tooltip as plain text; the widget keeps its tooltip text unchanged.
class PlainToolTip : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Returning true keeps the widget from showing its tooltip itself, which would let Qt guess
    // whether the text is rich text.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->toolTip().isEmpty()) return false;
        // The conversion escapes markup, so a hint such as <BR> appears as typed instead of
        // breaking the line, and runs of blanks are kept.
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                           Qt::convertFromPlainText(widget->toolTip(), Qt::WhiteSpacePre), widget,
                           QRect(), widget->toolTipDuration());
        return true;
    }
};

// Runs a page's builder at its first Show event and shows what the builder added.
class FirstShow : public QObject {
  public:
    // The page is the parent, so a page that is never shown still deletes this object along with
    // its unused builder.
    FirstShow(QWidget* page, std::function<void()> build)
        : QObject(page), page_(page), build_(std::move(build)) {
        page->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Show || !build_) return false;
        // Filter and builder are both cleared before the call, so a Show event arriving while the
        // builder runs cannot start it again. The explicit nullptr is needed because a moved-from
        // std::function has no specified content.
        page_->removeEventFilter(this);
        const std::function<void()> build = std::move(build_);
        build_ = nullptr;
        build();
        // A child added to a visible parent stays hidden until shown; one added to a hidden
        // parent shows with it. Pages hidden on purpose stay hidden, and windows (the popup of
        // a list box) are not children to show.
        for (QWidget* w : page_->findChildren<QWidget*>())
            if (!w->isWindow() && w->isHidden() &&
                !w->testAttribute(Qt::WA_WState_ExplicitShowHide))
                w->show();
        // Deletion waits for the event loop because this object's own handler is still running.
        // Returning false lets the page receive its Show event.
        deleteLater();
        return false;
    }

  private:
    QWidget* page_;
    std::function<void()> build_;
};

// The list box's arrow 14 pixels wide; its item text takes the rest.
class NarrowArrowStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override {
        if (control != CC_ComboBox)
            return QProxyStyle::subControlRect(control, option, sub, widget);
        const QRect r = option->rect;
        constexpr int kArrow = 14, kFrame = 2;
        switch (sub) {
            case SC_ComboBoxArrow:
                // QRect::right() is the last pixel inside, hence the + 1. For a box 60 wide at 0
                // the arrow covers 44 to 57, and the edit field, 41 wide from 3, ends at 43 right
                // beside it.
                return QRect(r.right() - kFrame - kArrow + 1, r.top(), kArrow, r.height());
            case SC_ComboBoxEditField:
                return QRect(r.left() + 3, r.top() + kFrame, r.width() - 3 - kFrame - kArrow,
                             r.height() - 2 * kFrame);
            default:
                return QProxyStyle::subControlRect(control, option, sub, widget);
        }
    }
};

class RowDelegate : public QStyledItemDelegate {
  public:
    RowDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), height_);
    }

  private:
    int height_;
};

// The one `T` that every control shares: a child of the application object, which keeps it
// (and deletes it at its end), found there by `name`; `make` makes it the first time.
template <class T, class Make>
T* Shared(const QString& name, Make&& make) {
    // The cast below is not checked, so a name must stand for one type throughout the program.
    QObject* app = QCoreApplication::instance();
    if (QObject* found = app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return static_cast<T*>(found);
    T* made = make();
    made->setObjectName(name);
    made->setParent(app);
    return made;
}

}  // namespace

// May be called again for the same widget: Qt does not install one filter object twice, so the
// hint is merely replaced.
void SetHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->installEventFilter(Shared<PlainToolTip>(QStringLiteral("KazeloPlainToolTip"),
                                                    [] { return new PlainToolTip; }));
}

// The new object is not leaked: the page owns it, and it deletes itself after building. On a page
// already visible, the builder waits for the next Show event.
void BuildOnFirstShow(QWidget* page, std::function<void()> build) {
    new FirstShow(page, std::move(build));
}

ListBox::ListBox(int rowHeight, QWidget* parent) : QComboBox(parent), rowHeight_(rowHeight) {
    // setStyle does not take ownership, so the shared style has to outlive the list boxes. The
    // proxy does own its base style, which is why it gets a fresh instance by name and not the
    // application's own style object.
    setStyle(Shared<NarrowArrowStyle>(QStringLiteral("KazeloNarrowArrowStyle"), [] {
        return new NarrowArrowStyle(QStyleFactory::create(QApplication::style()->name()));
    }));
}

// The popup (and the row delegate with it) is made at the first drop-down, not at start.
void ListBox::showPopup() {
    // The type test makes the delegate once; later drop-downs reuse it.
    if (!dynamic_cast<RowDelegate*>(itemDelegate()))
        setItemDelegate(new RowDelegate(rowHeight_, this));
    QComboBox::showPopup();
}

// Fits one font to the widest item so that the text keeps its size whichever item is selected.
// Call it after the items are added and the box has its final size.
void ListBox::FitItems() {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QSize room =
        style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
            .size();
    // The label stands a pixel inside the field on either side.
    QString widest;
    // Widths are compared in pixels, since with a proportional font the item with most characters
    // need not be the widest.
    for (int i = 0; i < count(); ++i)
        if (fontMetrics().horizontalAdvance(itemText(i)) > fontMetrics().horizontalAdvance(widest))
            widest = itemText(i);
    setFont(FitFont(font(), widest, room - QSize(2, 0)));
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
    // Without this a child widget normally leaves its background to the parent, and the new colour
    // would not show.
    widget->setAutoFillBackground(true);
}

void SetTag(QWidget* widget, int tag) {
    widget->setProperty("Tag", tag);
}

// Yields 0 both for a null object and for a widget without a tag, so 0 cannot serve as a tag of
// its own.
int TagOf(const QObject* widget) {
    return widget ? widget->property("Tag").toInt() : 0;
}

// Set the caption first: the button style is chosen from the text present at this moment and is
// not updated when the text changes later. The pixmap is also kept as a property, so GlyphOf can
// return it at its exact size.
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
    // If the block is wider than the button, left turns negative and both ends are cut about
    // equally.
    int left = (width() - textWidth - gap - glyph.width()) / 2;
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(QRect(left, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (!glyph.isNull())
        painter.drawPixmap(left + textWidth + gap, (height() - glyph.height()) / 2, glyph);
}

// The tab bar is made for Style::Tabs alone, and the other methods test tabs_ to tell the two
// selector kinds apart.
PageControl::PageControl(const QString& name, Style style, QWidget* parent)
    : QWidget(parent), style_(style), stack_(new QStackedWidget(this)) {
    setObjectName(name);
    if (style_ == Style::Tabs) {
        tabs_ = new QTabBar(this);
        tabs_->setObjectName(name + QStringLiteral("Tabs"));
        tabs_->setDrawBase(false);
        tabs_->setExpanding(false);
        tabs_->setUsesScrollButtons(false);
        // Connected before the outgoing signal, so listeners to currentChanged find the new page
        // already in the stack.
        connect(tabs_, &QTabBar::currentChanged, stack_, &QStackedWidget::setCurrentIndex);
        connect(tabs_, &QTabBar::currentChanged, this, &PageControl::currentChanged);
    }
}

QWidget* PageControl::AddPage(const QString& pageName, const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(pageName);
    // The stack takes ownership of the page. It must have the page before the tab is added,
    // because the first tab becomes current at once and signals index 0.
    const int index = stack_->addWidget(page);
    if (tabs_) {
        tabs_->addTab(caption);
    } else {
        auto* button = new QToolButton(this);
        button->setObjectName(objectName() + QStringLiteral("Sel%1").arg(index));
        button->setText(caption);
        button->setCheckable(true);
        // Exclusive among the buttons with the same parent, so checking one releases the previous
        // one.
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
    // Choosing the current page again ends here, so no change is reported.
    if (index < 0 || index >= count() || index == currentIndex()) return;
    stack_->setCurrentIndex(index);
    if (tabs_) {
        tabs_->setCurrentIndex(index);  // reports the change itself
        return;
    }
    // setChecked does not emit clicked, so this does not come back through the button's handler.
    if (index < buttons_.size()) buttons_[index]->setChecked(true);
    emit currentChanged(index);
}

QRect PageControl::SelectorRect(int index) const {
    // Tab rectangles are relative to the tab bar; moving them by its position gives coordinates of
    // this control, as the button geometry already has.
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
    // Button widths come from the font metrics, so a new font needs a new layout.
    Arrange();
}

// Reaches the buttons that exist now; pages added later are not covered.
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
        // At 200 x 100 the tab bar gets 196 x 24 and the page 192 x 72, with 4 pixels left below
        // it.
        tabs_->setGeometry(2, 0, width() - 4, 24);
        stack_->setGeometry(4, 24, width() - 8, height() - 28);
        return;
    }
    int left = 0;
    for (QToolButton* button : buttons_) {
        // A caption 40 pixels wide gives a button of 54, and the next one starts at 56.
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
    // The frame begins 2 pixels above the lower edge of the tab row, so the tabs, painted later as
    // a child, overlap its top line.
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
    // The content keeps its own size instead of following the viewport, so whoever builds it
    // decides how far the box scrolls.
    box->setWidgetResizable(false);
    box->setAlignment(Qt::AlignLeft | (alignBottom ? Qt::AlignBottom : Qt::AlignTop));
    if (content) box->setWidget(content);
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
