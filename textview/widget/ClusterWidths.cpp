#include "textview/widget/ClusterWidths.h"

#include <QTextLayout>

#include "textview/widget/Utf8Text.h"

namespace kestrove {

ClusterWidths::ClusterWidths(const QFont& font) : font_(font), bmp_(0x10000, -1.0f) {
  box_ = Measure(QString(QChar(Utf8Text::kBoxStandIn)));
}

qreal ClusterWidths::Measure(const QString& text) const {
  // As the rows on screen are laid out: design metrics, the font's fallback included.
  QTextLayout layout(text, font_);
  QTextOption option;
  option.setUseDesignMetrics(true);
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  return line.isValid() ? line.horizontalAdvance() : 0;
}

qreal ClusterWidths::Of(char32_t c) {
  if (Utf8Text::Extends(c)) return 0;
  if (c >= 0x10000) return Of(QString::fromUcs4(&c, 1));
  if (bmp_[c] < 0) bmp_[c] = float(Measure(QString(QChar(char16_t(c)))));
  return bmp_[c];
}

qreal ClusterWidths::Of(const QString& cluster) {
  const auto found = others_.constFind(cluster);
  if (found != others_.constEnd()) return *found;
  const qreal width = Measure(cluster);
  others_.insert(cluster, width);
  return width;
}

}  // namespace kestrove
