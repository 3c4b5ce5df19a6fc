#pragma once
// The colour boxes' drop-down list.
#include <QComboBox>

namespace kazelo {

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

}  // namespace kazelo
