#include "app/mode_button.h"

namespace kazelo {

ModeButton::ModeButton(QWidget* parent) : QToolButton(parent) {
    setText(CaptionOf(Mode::Auto));
}

QString ModeButton::CaptionOf(Mode mode) {
    return mode == Mode::Fixed ? QStringLiteral("固定") : QStringLiteral("自動");
}

ModeButton::Mode ModeButton::Shown() const {
    return text() == CaptionOf(Mode::Fixed) ? Mode::Fixed : Mode::Auto;
}

// Both run on the GUI thread, the only one that sets the mode: the caption and the mode cannot
// come apart in between.
void ModeButton::Apply(Mode mode) {
    setText(CaptionOf(mode));
    if (watcher_) watcher_->SetMode(mode);
}

void ModeButton::Switch() {
    const Mode now = watcher_ ? watcher_->CurrentMode() : Shown();
    Apply(now == Mode::Auto ? Mode::Fixed : Mode::Auto);
}

void ModeButton::FallBackToAuto() {
    Apply(Mode::Auto);
}

}  // namespace kazelo
