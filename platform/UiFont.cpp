#include "platform/UiFont.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStringList>
#include <algorithm>

#include "core/FontChoice.h"

namespace kestrove {

QFont WindowFont() { return QGuiApplication::font(); }

QFont ClassicWindowFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(8.25);
  return font;
}

namespace {
// The size asked for; a font set in pixels has none of its own, so the one it is drawn at.
double PointSize(const QFont& font) {
  return font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
}
}  // namespace

double InterfaceScale(const QFont& font) {
  const QFont classic = ClassicWindowFont();
  // Both measured at the same resolution: the ratios are the same on every screen.
  const double size = PointSize(font) / PointSize(classic);
  const double height = QFontMetricsF(font).height() / QFontMetricsF(classic).height();
  return std::max(size, height);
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
