#pragma once
// The tab control of the window and of its pages.
#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QStackedWidget>
#include <QString>
#include <QWidget>

class QTabBar;
class QToolButton;

namespace kazelo {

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

}  // namespace kazelo
