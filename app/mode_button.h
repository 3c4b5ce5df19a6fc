#pragma once
// The mode button of the bottom strip ("ApChengeBtn"): its caption shows the Watcher's mode,
// "自動" while the Watcher follows the window in front, "固定" while it keeps the target; a
// click switches the mode.
#include <QString>
#include <QToolButton>

#include "delivery/watcher.h"

namespace kazelo {

class ModeButton : public QToolButton {
  public:
    using Mode = THdlkansiThread::Mode;

    // Made in auto mode, the Watcher's mode at its start.
    explicit ModeButton(QWidget* parent);

    // The Watcher whose mode the button shows and switches, or none (before it starts and
    // after it has ended: a click then only switches the caption, as nothing follows it).
    void Follow(THdlkansiThread* watcher) { watcher_ = watcher; }

    // The click: the caption first, then the mode.
    void Switch();
    // The Watcher lost its fixed target: auto mode, caption first.
    void FallBackToAuto();

    static QString CaptionOf(Mode mode);

  private:
    void Apply(Mode mode);
    Mode Shown() const;

    THdlkansiThread* watcher_ = nullptr;
};

}  // namespace kazelo
