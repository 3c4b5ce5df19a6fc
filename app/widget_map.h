#pragma once
// For driving Kazelo from outside (end-to-end tests, the demonstration): when the environment
// variable KAZELO_WIDGET_MAP names a file, the window writes there, once shown, one line per
// named control (rewritten when it changes: the window is resized or a page shown; pages are
// built when first shown): "name left top width height" relative to the window's client area,
// and for every page selector "PageControlN.I ..."; and the texts of the status line and of
// the mode button (rewritten when the control is painted with a new text) as
// "#text StatusBar1Panel <UTF-8 in hex>" and "#text ApChengeBtn <UTF-8 in hex>", and the status
// line's hint (its tooltip: how the target's paste keys were chosen) as
// "#hint StatusBar1Panel <UTF-8 in hex>".
class QTimer;
class QWidget;

namespace kazelo {

// Returns the timer of the writer's looks at the window (nullptr when no map is asked for): it
// runs while a look is due, and stops once a look finds the map unchanged.
const QTimer* WriteWidgetMapWhenShown(QWidget* window);

}  // namespace kazelo
