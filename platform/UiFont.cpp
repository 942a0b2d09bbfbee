#include "platform/UiFont.h"

#include <QStringList>

#include "core/FontChoice.h"

namespace kestrove {

QFont WindowFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(8.25);
  return font;
}

QFont DefaultTextFont() {
  QFont font;
  font.setFamilies({QString::fromUtf16(kDefaultFontName), QStringLiteral("DejaVu Sans Mono")});
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPointSizeF(kDefaultFontSize);
  return font;
}

}  // namespace kestrove
