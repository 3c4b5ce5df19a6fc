#pragma once
// Pages whose controls are made only when they are first needed.
#include <functional>

class QWidget;

namespace kazelo {

// Runs `build` when `page` is shown for the first time (its palette is made only when needed).
// Widgets that `build` adds to a page already on screen are shown with it.
void BuildOnFirstShow(QWidget* page, std::function<void()> build);

}  // namespace kazelo
