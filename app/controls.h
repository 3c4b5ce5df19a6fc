#pragma once
// Small widgets and helpers that the window's page builders share: fonts with Japanese
// fallbacks, the tab control with tab or button selectors, the hatched backdrop, button tags
// and pictures.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QScrollArea>
#include <QStackedWidget>
#include <QString>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>
#include <functional>

namespace kazelo {

// Font families of the window: the Windows Japanese family first, then the IPA fonts that Debian
// ships with the same metrics role (proportional / fixed pitch).
inline const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kGothic = QStringLiteral("ＭＳ ゴシック");
inline const QString kTerminal = QStringLiteral("Terminal");
QFont KazeloFont(const QString& family, int pixelSize, bool bold = false);

// Foreground colour of a widget's text (labels, buttons, check boxes).
void SetTextColor(QWidget* widget, QColor color);
void SetBackColor(QWidget* widget, QColor color);

// A font like `font` in which `text` fits `room`: as wide as the room at most, and its ink
// inside the room's height when centred vertically. Narrowed just enough: first the spaces, then
// every character by up to a pixel, last the size. Unchanged when the text fits.
QFont FitFont(QFont font, const QString& text, QSize room);

// A tooltip shown as the plain text it is: the tag hints are HTML, which a tooltip would
// otherwise render (a list, a link, a broken image) instead of showing.
void SetHint(QWidget* widget, const QString& hint);

// Runs `build` when `page` is shown for the first time (its palette is made only when needed).
// Widgets that `build` adds to a page already on screen are shown with it.
void BuildOnFirstShow(QWidget* page, std::function<void()> build);

// The integer every clickable button of the palettes carries ("Tag").
void SetTag(QWidget* widget, int tag);
int TagOf(const QObject* widget);

// A button's own picture ("Glyph"): kept as the button's pixmap and shown as its icon at the
// pixmap's own size. A null pixmap removes the picture.
void SetGlyph(QToolButton* button, const QPixmap& glyph);
QPixmap GlyphOf(const QToolButton* button);

// Gives a tool button (placed, captioned, with its picture) a font in which its caption fits
// the room the button draws it in: inside its frame, beside its picture.
void FitCaption(QToolButton* button);

// A child at a fixed place and size, as the palettes are laid out in pixels.
template <class W>
W* Place(W* widget, int left, int top, int width, int height) {
    widget->setGeometry(left, top, width, height);
    return widget;
}

// A rectangle filled with a backward-diagonal hatch in the light 3-D colour, no outline.
class HatchBackdrop : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A flat button whose caption and picture sit side by side, centred, picture on the right,
// 2 pixels apart, without the margins a tool button keeps (the easy-focus toggle is 36 x 14).
class CaptionGlyphButton : public QToolButton {
  public:
    using QToolButton::QToolButton;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A tab control: a row of selectors above a stack of pages. Tabs draws the selectors as tabs
// with a frame round the page; Buttons draws them as a row of push buttons, no frame.
class PageControl : public QWidget {
    Q_OBJECT
  public:
    enum class Style { Tabs, Buttons };
    PageControl(const QString& name, Style style, QWidget* parent);

    // Adds a page named `pageName` with selector caption `caption`; returns the page.
    QWidget* AddPage(const QString& pageName, const QString& caption);
    int count() const { return stack_->count(); }
    int currentIndex() const { return stack_->currentIndex(); }
    void setCurrentIndex(int index);
    QWidget* page(int index) const { return stack_->widget(index); }
    // The selector of page `index` (for clicking it), in this control's coordinates.
    QRect SelectorRect(int index) const;
    void SetSelectorFont(const QFont& font, QColor color);
    void SetHotTracking(bool on);

  signals:
    void currentChanged(int index);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void Arrange();

    Style style_;
    QTabBar* tabs_ = nullptr;      // Style::Tabs
    QList<QToolButton*> buttons_;  // Style::Buttons
    QStackedWidget* stack_;
};

// A scroll box that never scrolls sideways: fixed-size content, vertical bar as needed. The
// content stands at the top, or at the bottom when the box is taller (`alignBottom`); without
// `content` the box stays empty until setWidget.
QScrollArea* MakeScrollBox(const QString& name, QWidget* content, int singleStep, QWidget* parent,
                           bool alignBottom = false);

// A drop-down list whose arrow takes 14 pixels, so that its item texts have the room of the
// designed 50-pixel box; its popup rows are `rowHeight` high and its font is narrowed, where
// needed, so that the widest item fits.
class ListBox : public QComboBox {
  public:
    ListBox(int rowHeight, QWidget* parent);
    // Call once the items are in and the box has its size.
    void FitItems();
    void showPopup() override;

  private:
    int rowHeight_;
};

// A panel without bevel, optionally with a centred caption.
QLabel* MakePanel(const QString& name, QWidget* parent, const QString& caption = {});

}  // namespace kazelo
