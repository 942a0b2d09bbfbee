#include "textview/widget/GlyphTable.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "core/CodePage.h"

namespace kestrove {

namespace {

QChar ShownCharacter(int byte) {
  if (byte == 0) return QChar(u' ');
  return QChar(CodePage::ToUnicode(static_cast<unsigned char>(byte)));
}

}  // namespace

std::shared_ptr<const GlyphTable> GlyphTable::For(const QFont& font) {
  // Views share the table of a font; building one lays out 256 characters.
  static QHash<QString, std::weak_ptr<const GlyphTable>> cache;
  const QString key = font.key();
  if (auto found = cache.value(key).lock()) return found;
  auto table = std::make_shared<const GlyphTable>(font);
  cache.insert(key, table);
  return table;
}

GlyphTable::GlyphTable(const QFont& font) : font_(font) {
  const QFontMetricsF metrics(font);
  ascent_ = metrics.ascent();
  lineHeight_ = std::max<qreal>(1, std::ceil(metrics.height()));
  average_ = std::max<qreal>(1, metrics.averageCharWidth());
  fonts_.push_back(QRawFont::fromFont(font));
  for (int b = 0; b < 256; ++b) Measure(b, ShownCharacter(b));
  tabStop_ = 8 * advance_[' '];
  // Line breaks end rows; they take no room of their own.
  advance_['\n'] = 0;
  advance_['\r'] = 0;
  advance_['\t'] = 0;
  maxAdvance_ = std::max(tabStop_, *std::max_element(advance_.begin(), advance_.end()));
  FindUniformAdvance();
}

void GlyphTable::FindUniformAdvance() {
  // A line of such a font is measured by counting its bytes (ViewLayout), once a fast scan has
  // found none of the odd ones in it; that scan looks for three bytes at most, the tab included.
  const qreal common = advance_['A'];
  const bool exact = std::ldexp(common, 6) == std::round(std::ldexp(common, 6));
  oddBytes_[0] = '\t';
  oddCount_ = 1;
  for (int b = 0; b < 256 && exact; ++b) {
    if (b == '\t' || b == '\n' || b == '\r' || advance_[size_t(b)] == common) continue;
    if (oddCount_ == oddBytes_.size()) return;
    oddBytes_[oddCount_++] = char(b);
  }
  if (exact) uniform_ = common;
}

int GlyphTable::FontSlot(const QRawFont& raw) {
  for (size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i] == raw) return int(i);
  fonts_.push_back(raw);
  return int(fonts_.size() - 1);
}

void GlyphTable::Measure(int byte, QChar shown) {
  // The text engine picks the glyph, a fallback font included, once per byte.
  QTextLayout layout(QString(shown), font_);
  QTextOption option;
  option.setUseDesignMetrics(true);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  const qreal width = line.isValid() ? line.horizontalAdvance() : 0;
  const QList<QGlyphRun> runs = layout.glyphRuns();
  if (!runs.isEmpty() && !runs.front().glyphIndexes().isEmpty()) {
    fontIndex_[size_t(byte)] = FontSlot(runs.front().rawFont());
    glyph_[size_t(byte)] = runs.front().glyphIndexes().front();
  }
  // Control characters have no glyph and no width: give them the width of a blank, so that a
  // caret can stand on either side of one.
  advance_[size_t(byte)] = width > 0 ? width : average_;
}

}  // namespace kestrove
