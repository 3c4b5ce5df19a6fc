#pragma once
// The containers the palettes are laid out in, in pixels: places, scroll boxes, panels.
#include <QLabel>
#include <QScrollArea>
#include <QString>
#include <QWidget>

namespace kazelo {

// A child at a fixed place and size, as the palettes are laid out in pixels.
template <class W>
W* Place(W* widget, int left, int top, int width, int height) {
    widget->setGeometry(left, top, width, height);
    return widget;
}

// A scroll box that never scrolls sideways: fixed-size content, vertical bar as needed. The
// content stands at the top, or at the bottom when the box is taller (`alignBottom`); without
// `content` the box stays empty until setWidget.
QScrollArea* MakeScrollBox(const QString& name, QWidget* content, int singleStep, QWidget* parent,
                           bool alignBottom = false);

// A panel without bevel, optionally with a centred caption.
QLabel* MakePanel(const QString& name, QWidget* parent, const QString& caption = {});

}  // namespace kazelo
