// The third output form of the pictograms, the standard Unicode emoji: chosen in a context menu
// of the pictogram buttons and of the radio group, so that no control of the window moves and
// the two radio buttons keep their meaning for the other two forms. The same menu switches the
// restoring of the clipboard after each paste.
#include <QAction>
#include <QMenu>
#include <QRadioButton>

#include "app/KazeloUnit1.h"
#include "app/colours.h"
#include "app/tooltip_filter.h"

namespace kazelo {

namespace {

// The radio buttons' caption colour, and theirs while the emoji form overrides them.
const QColor kRadioColour(128, 0, 0);
const QColor kOverriddenColour(128, 128, 128);

}  // namespace

void TForm1::BuildEmojiMenu() {
    emojiMenu_ = new QMenu(this);
    emojiMenu_->setObjectName(QStringLiteral("EmojiMenu"));
    UnicodeEmojiAction = emojiMenu_->addAction(QStringLiteral("Unicodeの絵文字で貼り付ける"));
    UnicodeEmojiAction->setObjectName(QStringLiteral("UnicodeEmojiAction"));
    UnicodeEmojiAction->setCheckable(true);
    connect(UnicodeEmojiAction, &QAction::toggled, this, [this](bool on) { ShowEmojiForm(on); });
    // Not about the emoji, but about every click: it lives in the one menu Kazelo has.
    emojiMenu_->addSeparator();
    RestoreClipboardAction =
        emojiMenu_->addAction(QStringLiteral("貼り付けた後、元のクリップボードに戻す"));
    RestoreClipboardAction->setObjectName(QStringLiteral("RestoreClipboardAction"));
    RestoreClipboardAction->setCheckable(true);
    connect(RestoreClipboardAction, &QAction::toggled, this, [this](bool on) {
        if (frame_) frame_->SetRestoreClipboard(on);
    });
}

// While the emoji form is on, the radio buttons' choice does not apply to pictograms: their
// captions go grey and their hint says why. They stay enabled, so that a right-click on them
// still opens the menu, and a click on them still chooses the form for later.
void TForm1::ShowEmojiForm(bool on) {
    for (QRadioButton* radio : {RButtonMtab1a, RButtonMtab1b}) {
        if (radio == nullptr) continue;
        SetTextColor(radio, on ? kOverriddenColour : kRadioColour);
        SetHint(radio,
                on ? QStringLiteral("Unicodeの絵文字で貼り付け中（右クリックで切替）") : QString());
    }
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
