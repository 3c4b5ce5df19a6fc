#pragma once
// The window's fonts: the Windows Japanese families first, then the IPA fonts that Debian ships
// in the same roles (proportional / fixed pitch).
#include <QFont>
#include <QString>

namespace kazelo {

inline const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kGothic = QStringLiteral("ＭＳ ゴシック");
inline const QString kTerminal = QStringLiteral("Terminal");

// A font of `family` (one of the above) with the fallbacks of its role.
QFont KazeloFont(const QString& family, int pixelSize, bool bold = false);

}  // namespace kazelo
