/*
 * Shapes the document bytes [from, to) into a single unwrapped QTextLayout line, maps between
 * document positions and x, and paints the line. The constructor decodes the bytes with invalid
 * bytes turned into box units, and keeps each such byte in bytes_, in the same order as
 * decoded_.invalid. X and PosAt convert between document positions and layout units through
 * decoded_.offsets, UnitOf and the line's cursor functions. Draw paints the layout with the
 * selection as a format range, then DrawBoxes frames each invalid byte and writes its hex digits.
 */
#include "textview/widget/ShapedRow.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "textview/model/TextDocument.h"
#include "textview/widget/GlyphTable.h"

namespace kestrove {

ShapedRow::ShapedRow(const TextDocument& doc, std::int64_t from, std::int64_t to,
                     const GlyphTable& glyphs)
    : from_(from), to_(to) {
  const WipedBytes bytes = doc.WipedSlice(from, to);
  const std::string_view view(bytes.data(), bytes.size());
  decoded_ = Utf8Characters::Decode(view, true);
  // bytes_[i] is the raw byte at the offset of decoded_.invalid[i], which DrawBoxes relies on.
  for (const std::int32_t unit : decoded_.invalid) bytes_ += view[size_t(decoded_.offsets[size_t(unit)])];
  layout_ = std::make_unique<QTextLayout>(decoded_.text, glyphs.Font());
  QTextOption option;
  option.setUseDesignMetrics(true);
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(Qt::LeftToRight);
  option.setTabStopDistance(glyphs.TabStop());
  layout_->setTextOption(option);
  layout_->setCacheEnabled(true);
  layout_->beginLayout();
  line_ = layout_->createLine();
  // The width is large enough that the whole stretch stays on this one line.
  line_.setLineWidth(1e6);
  line_.setPosition(QPointF(0, 0));
  layout_->endLayout();
}

ShapedRow::~ShapedRow() {
  // The text may be a decrypted one: the layout lets go of it first, then its copy is wiped.
  layout_.reset();
  std::memset(bytes_.data(), 0, bytes_.size());
}

qreal ShapedRow::X(std::int64_t pos) const {
  // The position is made relative to the stretch, then converted to a text unit.
  pos = std::clamp(pos, from_, to_);
  return line_.cursorToX(int(decoded_.UnitOf(pos - from_)));
}

std::int64_t ShapedRow::PosAt(qreal x, bool between) const {
  const auto& offsets = decoded_.offsets;
  int unit = line_.xToCursor(
      x, between ? QTextLine::CursorBetweenCharacters : QTextLine::CursorOnCharacter);
  // Keeps the index inside offsets, so that offsets[unit] below stays readable.
  unit = std::clamp(unit, 0, int(offsets.size()) - 1);
  // Inside a box: to the side of it nearer to x, or its start.
  if (unit > 0 && unit + 1 < int(offsets.size()) && offsets[size_t(unit)] == offsets[size_t(unit - 1)])
    unit = between && x > line_.cursorToX(unit) ? unit + 1 : unit - 1;
  return from_ + offsets[size_t(unit)];
}

void ShapedRow::Draw(QPainter& painter, qreal left, qreal baseline, std::int64_t selFrom,
                     std::int64_t selTo, const Colors& colors) const {
  QList<QTextLayout::FormatRange> selections;
  // This is the overlap of the selection and the stretch. For a stretch [100, 200) and a selection
  // [150, 300), a is 150 and b is 200, giving units UnitOf(50) up to UnitOf(100).
  const std::int64_t a = std::max(selFrom, from_), b = std::min(selTo, to_);
  if (a < b) {
    QTextLayout::FormatRange range;
    range.start = int(decoded_.UnitOf(a - from_));
    range.length = int(decoded_.UnitOf(b - from_)) - range.start;
    range.format.setBackground(colors.highlight);
    range.format.setForeground(colors.selectedText);
    selections.append(range);
  }
  painter.setPen(colors.text);
  // The layout is placed by its top-left corner, so the top is the baseline minus the ascent.
  const qreal top = baseline - line_.ascent();
  layout_->draw(&painter, QPointF(left, top), selections);
  if (!decoded_.invalid.empty()) DrawBoxes(painter, left, baseline, selFrom, selTo, colors);
}

void ShapedRow::DrawBoxes(QPainter& painter, qreal left, qreal baseline, std::int64_t selFrom,
                          std::int64_t selTo, const Colors& colors) const {
  QFont small = layout_->font();
  // The digits use 70% of the point size, but never less than 4 points: 10pt gives 7pt.
  small.setPointSizeF(std::max<qreal>(4, small.pointSizeF() * 0.7));
  small.setUnderline(false);
  small.setStrikeOut(false);
  // Metrics come from the full font, so each box spans the row's ascent plus descent.
  const QFontMetricsF metrics(layout_->font());
  painter.save();
  painter.setFont(small);
  for (size_t i = 0; i < decoded_.invalid.size(); ++i) {
    const int unit = decoded_.invalid[i];
    const qreal x0 = line_.cursorToX(unit),
                x1 = line_.cursorToX(unit + Utf8Characters::kBoxUnitsShown);
    // min and abs keep the box the right way round even when x1 lies left of x0; it is inset by 1
    // pixel on each side.
    const QRectF box(left + std::min(x0, x1) + 1, baseline - metrics.ascent() + 1,
                     std::abs(x1 - x0) - 2, metrics.ascent() + metrics.descent() - 2);
    const std::int64_t pos = from_ + decoded_.offsets[size_t(unit)];
    // A box is drawn in the selected-text colour when its byte lies inside [selFrom, selTo).
    const QColor& pen = pos >= selFrom && pos < selTo ? colors.selectedText : colors.text;
    painter.setPen(pen);
    painter.drawRect(box);
    const auto byte = static_cast<unsigned char>(bytes_[i]);
    // The byte is written as two uppercase hex digits with zero padding, so 0x9 shows as 09.
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("%1").arg(byte, 2, 16, QChar(u'0')).toUpper());
  }
  painter.restore();
}

}  // namespace kestrove
