/*
 * A combo box with a narrow arrow, fixed row heights and a font fitted to its items. The
 * constructor installs the style, whose edit field FitItems later measures to choose the font. The
 * row delegate waits until showPopup, so a list that is never opened does not make one.
 */
#include "app/list_box.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>

#include "app/fit_caption.h"
#include "app/shared_object.h"

namespace kazelo {
namespace {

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
                // QRect's right() is the last pixel inside, hence the + 1. In a box 100 wide
                // starting at 0 the arrow covers 84 to 97, and the edit field below covers 3 to
                // 83, so the two meet without overlapping.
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

}  // namespace

ListBox::ListBox(int rowHeight, QWidget* parent) : QComboBox(parent), rowHeight_(rowHeight) {
    // setStyle does not take ownership, so the style must outlive the box. The proxy does own its
    // base style, which is why it gets a newly created one and not the application's.
    setStyle(Shared<NarrowArrowStyle>(QStringLiteral("KazeloNarrowArrowStyle"), [] {
        return new NarrowArrowStyle(QStyleFactory::create(QApplication::style()->name()));
    }));
}

// The popup (and the row delegate with it) is made at the first drop-down, not at start.
void ListBox::showPopup() {
    // The cast tells whether the delegate is already in place, so later drop-downs do not make
    // another.
    if (!dynamic_cast<RowDelegate*>(itemDelegate()))
        setItemDelegate(new RowDelegate(rowHeight_, this));
    QComboBox::showPopup();
}

void ListBox::FitItems() {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QSize room =
        style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
            .size();
    // The label stands a pixel inside the field on either side.
    QString widest;
    // Measured in the current font; items added afterwards count only at the next call.
    for (int i = 0; i < count(); ++i)
        if (fontMetrics().horizontalAdvance(itemText(i)) > fontMetrics().horizontalAdvance(widest))
            widest = itemText(i);
    setFont(FitFont(font(), widest, room - QSize(2, 0)));
}

}  // namespace kazelo
