#pragma once
// The easy-focus toggle's button: caption and picture side by side.
#include <QToolButton>

namespace kazelo {

// A flat button whose caption and picture sit side by side, centred, picture on the right,
// 2 pixels apart, without the margins a tool button keeps (the easy-focus toggle is 36 x 14).
class CaptionGlyphButton : public QToolButton {
  public:
    using QToolButton::QToolButton;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kazelo
