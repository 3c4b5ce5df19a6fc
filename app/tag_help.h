#pragma once
// The tag help: the page "taghelp.htm" of the current directory. The desktop opens it where it
// can; where it cannot (no program for the page's type), Kazelo shows the page in a help window
// of its own, and where the file is missing, a message says where it was looked for.
class QWidget;

namespace kazelo {

void OpenTagHelp(QWidget* owner);

}  // namespace kazelo
