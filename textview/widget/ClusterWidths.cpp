/*
 * Measures the advance of single characters and of whole clusters in one font by laying each out
 * once with QTextLayout, and keeps the result. Characters of the first plane go into a flat table
 * indexed by code point, where the header's inline Of reads them and calls Learn only on a miss.
 * Characters beyond that plane and multi-character clusters go into hashes.
 */
#include "textview/widget/ClusterWidths.h"

#include <QTextLayout>

#include "textview/widget/Utf8Characters.h"

namespace kestrove {

ClusterWidths::ClusterWidths(const QFont& font) : font_(font), bmp_(0x10000, -1.0f) {
  box_ = Measure(QString(Utf8Characters::kBoxUnitsShown, QChar(Utf8Characters::kBoxStandIn)));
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

qreal ClusterWidths::Learn(char32_t c) {
  // An extending character is stored as 0 in the table so that the inline lookup hits the next
  // time. Past the first plane it is not cached and goes through Extends on every call.
  if (Utf8Characters::Extends(c)) return c < 0x10000 ? bmp_[c] = 0 : 0;
  if (c >= 0x10000) {
    const auto found = astral_.constFind(c);
    if (found != astral_.constEnd()) return *found;
    return *astral_.insert(c, Measure(QString::fromUcs4(&c, 1)));
  }
  return bmp_[c] = float(Measure(QString(QChar(char16_t(c)))));
}

qreal ClusterWidths::Of(const QString& cluster) {
  const auto found = others_.constFind(cluster);
  if (found != others_.constEnd()) return *found;
  const qreal width = Measure(cluster);
  others_.insert(cluster, width);
  return width;
}

}  // namespace kestrove
