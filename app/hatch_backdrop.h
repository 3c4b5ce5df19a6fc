#pragma once
// The hatched backdrop behind the palettes' buttons.
#include <QWidget>

namespace kazelo {

// A rectangle filled with a backward-diagonal hatch in the light 3-D colour, no outline.
class HatchBackdrop : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kazelo
