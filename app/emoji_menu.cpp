// The third output form of the pictograms, the standard Unicode emoji: chosen in a context menu
// of the pictogram buttons and of the radio group, so that no control of the window moves and
// the two radio buttons keep their meaning for the other two forms.
#include <QAction>
#include <QMenu>
#include <QRadioButton>

#include "app/KazeloUnit1.h"

namespace kazelo {

void TForm1::BuildEmojiMenu() {
    emojiMenu_ = new QMenu(this);
    emojiMenu_->setObjectName(QStringLiteral("EmojiMenu"));
    UnicodeEmojiAction = emojiMenu_->addAction(QStringLiteral("Unicodeの絵文字で貼り付ける"));
    UnicodeEmojiAction->setObjectName(QStringLiteral("UnicodeEmojiAction"));
    UnicodeEmojiAction->setCheckable(true);
}

void TForm1::OfferEmojiMenu(QWidget* widget) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this,
            [this, widget](const QPoint& at) { emojiMenu_->popup(widget->mapToGlobal(at)); });
}

OutputForm TForm1::PictogramForm() const {
    if (UnicodeEmojiAction->isChecked()) return OutputForm::Emoji;
    return RButtonMtab1a->isChecked() ? OutputForm::ShiftJis : OutputForm::Numeric;
}

}  // namespace kazelo
