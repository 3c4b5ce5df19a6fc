#pragma once
// The one box that tells the user what to do once so that Kazelo reaches every window (on
// GNOME: enable its shell extension). It does not hold up the palette.
#include <string>

class QWidget;

namespace kazelo {

// Opens the box beside `parent` (not modal; its text can be selected and copied) and writes
// the text on stderr as well.
void ShowAdvice(QWidget* parent, const std::string& utf8);

}  // namespace kazelo
