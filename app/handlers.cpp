// The click and change handlers of TForm1. Each insertion handler only gathers its inputs and
// hands the composition to the paste frame, which suspends the Watcher before the inputs are
// read and resumes it on every path.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <utility>

#include "app/KazeloUnit1.h"
#include "app/colours.h"
#include "app/error_box.h"
#include "app/mode_button.h"
#include "app/tag_and_glyph.h"
#include "app/tag_help.h"
#include "delivery/paste_frame.h"
#include "texts/colors.h"
#include "texts/emoji.h"
#include "texts/pictogram.h"
#include "texts/tag_texts.h"

namespace kazelo {

void TForm1::Deliver(const std::function<std::string()>& compose) {
    if (!frame_) return;  // FormCreat never got as far as starting the Watcher
    frame_->Click(compose);
}

void TForm1::Deliver(const std::function<InsertText()>& compose) {
    if (!frame_) return;
    frame_->Click(compose);
}

// A delivery that fails while Kazelo closes (the clicks made before the close are finished)
// must not hold the exit in a box nobody asked for: it is said on stderr instead.
void TForm1::ShowError(const std::string& utf8) {
    if (destroyed_) {
        std::fprintf(stderr, "kazelo: %s\n", utf8.c_str());
        return;
    }
    ShowErrorBox(this, QString::fromStdString(utf8));
}

void TForm1::ShowNote(const std::string& utf8) {
    StatusPanel->setText(QString::fromStdString(utf8));
    noteShown_ = true;
}

void TForm1::ClearNote() {
    if (!std::exchange(noteShown_, false)) return;
    StatusPanel->setText(targetStatus_);
}

void TForm1::OnClickEmoji(QObject* sender) {
    Deliver([&] {
        const int code = TagOf(sender) + kPictogramTagOffset;
        const OutputForm form = PictogramForm();
        if (form == OutputForm::Emoji) return ComposeEmojiPictogram(code);
        return InsertText{EncodePictogram(code, form)};
    });
    NoteInsertion(sender, EntryKind::Pictogram);
}

void TForm1::OnClickKigou(QObject* sender) {
    Deliver([&] { return sender->property("Caption").toByteArray().toStdString(); });
    NoteInsertion(sender, EntryKind::Symbol);
}

void TForm1::OnClickTag(QObject* sender) {
    Deliver([&] {
        const int form = CheckBox1->isChecked() ? 1 : 0;
        return ComposeTagInsert(TagOf(sender), form, EasyFocus, PictogramForm());
    });
    NoteInsertion(sender, EntryKind::Tag);
}

void TForm1::OnClickTag_html(QObject* sender) {
    Deliver([&] {
        return ComposeNewPageText(TagOf(sender), CheckBox1->isChecked() ? 1 : 0,
                                  ComboBoxes[0]->currentIndex(), ComboBoxes[1]->currentIndex(),
                                  ComboBoxes[2]->currentIndex(), ColorName);
    });
    NoteInsertion(sender, EntryKind::Tag);
}

namespace {
QColor Preview(int index) {
    return QColor::fromRgb(PreviewColor(index));
}
QColor BackOf(const QLabel* label) {
    return label->palette().color(QPalette::Window);
}
}  // namespace

void TForm1::OnChangeBoxColor(QObject* sender) {
    SetBackColor(Label1, Preview(static_cast<QComboBox*>(sender)->currentIndex()));
    SetBackColor(Label2, BackOf(Label1));
}

void TForm1::OnChangeBoxText(QObject* sender) {
    SetTextColor(Label1, Preview(static_cast<QComboBox*>(sender)->currentIndex()));
}

void TForm1::OnChangeBoxLink(QObject* sender) {
    SetTextColor(Label2, Preview(static_cast<QComboBox*>(sender)->currentIndex()));
}

// Start-up colouring: the same four assignments, as the program's own selections raise no
// change events.
void TForm1::ColourPreviews() {
    SetBackColor(Label1, Preview(ComboBoxes[0]->currentIndex()));
    SetBackColor(Label2, BackOf(Label1));
    SetTextColor(Label1, Preview(ComboBoxes[1]->currentIndex()));
    SetTextColor(Label2, Preview(ComboBoxes[2]->currentIndex()));
}

void TForm1::ApChengeBtnClick(QObject*) {
    ApChengeBtn->Switch();
}

void TForm1::OnClickTagHelp(QObject*) {
    OpenTagHelp(this);
}

void TForm1::OnClickEfocus(QObject*) {
    EasyFocus = EasyFocus == 0 ? 1 : 0;
    UpdateAccessKeyButtons();
}

// Off: captions "1." ... "#." and an empty picture (a copy of BitBtn170's, which has none).
// On: the ten digits show a copy of their pictogram's picture and no caption; * and # show
// "＊" and "＃" and keep the picture they have.
void TForm1::UpdateAccessKeyButtons() {
    static const char* const kOff[12] = {"1.", "2.", "3.", "4.", "5.", "6.",
                                         "7.", "8.", "9.", "*.", "0.", "#."};
    // Position in DigitButtons ("１" ... "９", "０") of each key; -1 for * and #.
    static const int kDigit[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, -1, 9, -1};
    for (int k = 0; k < 12; ++k) {
        QToolButton* button = AccessKeyButtons[k];
        if (!button) continue;
        if (EasyFocus == 0) {
            button->setText(QString::fromLatin1(kOff[k]));
            SetGlyph(button, BitBtn170 ? GlyphOf(BitBtn170).copy() : QPixmap());
        } else if (kDigit[k] >= 0) {
            button->setText(QString());
            if (DigitButtons[kDigit[k]]) SetGlyph(button, GlyphOf(DigitButtons[kDigit[k]]).copy());
        } else {
            button->setText(k == 9 ? QStringLiteral("＊") : QStringLiteral("＃"));
            SetGlyph(button, GlyphOf(button));
        }
    }
}

}  // namespace kazelo
