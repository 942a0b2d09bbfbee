// Painting of TextView: only the rows on screen, glyphs placed from the glyph table.
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

#include "textview/widget/TextMotion.h"
#include "textview/widget/TextView.h"

namespace kestrove {

// Rows are painted from top_ downwards, one line height apart from the top margin, until the
// viewport's bottom or the last row; the drop caret, the preedit and the caret are drawn over
// them.
void TextView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.fillRect(event->rect(), palette().color(QPalette::Active, QPalette::Base));
  const qreal height = layout_.Glyphs().LineHeight();
  const qreal bottom = viewport()->height();
  Row row = top_;
  for (qreal y = kMargin; y < bottom; y += height) {
    PaintRow(painter, row, y, qreal(sel_.Start()), qreal(sel_.End()));
    if (!layout_.Next(row)) break;
  }
  if (dropCaret_ >= 0) {
    // The drop caret is a 1-pixel bar at the left edge of the character at the drop place.
    QRect drop = CharacterRect(dropCaret_);
    drop.setWidth(1);
    painter.fillRect(drop, palette().color(QPalette::Active, QPalette::Text));
  }
  // While text is being composed the caret shows even during the off phase of its blinking.
  if (hasFocus() && (caretOn_ || !preedit_.isEmpty())) {
    const QRect caret = CaretRect();
    if (!caret.isEmpty()) {
      if (!preedit_.isEmpty()) {
        // Text the input method is still composing, drawn at the caret and underlined.
        QFont f = font();
        f.setUnderline(true);
        painter.setFont(f);
        painter.setPen(palette().color(QPalette::Active, QPalette::Text));
        painter.drawText(QPointF(caret.left(), caret.top() + layout_.Glyphs().Ascent()), preedit_);
      }
      // The block caret is only for overwrite mode and only while nothing is being composed.
      if (overwrite_ && preedit_.isEmpty())
        PaintBlockCaret(painter, caret);
      else
        painter.fillRect(caret, palette().color(QPalette::Active, QPalette::Text));
    }
  }
}

void TextView::PaintRow(QPainter& painter, const Row& row, qreal y, qreal selA, qreal selB) {
  const GlyphTable& g = layout_.Glyphs();
  const qreal left = kMargin - HorizontalOffset();
  const auto a = std::int64_t(selA), b = std::int64_t(selB);
  // UTF-8 rows are shaped and drawn by stretches; other encodings draw one glyph per byte from the
  // glyph table.
  if (layout_.Utf8()) {
    PaintShapedRow(painter, row, y, a, b);
    return;
  }
  // The selection a..b touches this row when a <= row.end and b > row.start.
  if (a < b && a <= row.end && b > row.start) {
    const std::int64_t s = std::max(a, row.start), e = std::min(b, row.end);
    const qreal xs = layout_.XOf(row, s);
    qreal xe = layout_.XOf(row, e);
    // A selected line break shows as a blank's width of selection after the line.
    if (b > row.end && row.end == doc_.LineEnd(row.line) && row.end < doc_.Size())
      xe += g.Advance(' ');
    // Clamped to just outside the viewport, so a large horizontal offset never gives the rectangle
    // far-off coordinates.
    const qreal from = std::max<qreal>(left + xs, -1);
    const qreal to = std::min<qreal>(left + xe, viewport()->width() + 1);
    if (to > from)
      painter.fillRect(QRectF(from, y, to - from, g.LineHeight()),
                       palette().color(QPalette::Active, QPalette::Highlight));
  }
  qreal x = 0;
  // PosBefore returns the first byte at or before the left edge, with its x, so bytes scrolled out
  // to the left are skipped.
  const std::int64_t first = layout_.PosBefore(row, HorizontalOffset() - kMargin, &x);
  PaintGlyphs(painter, row, first, x, left, y, a, b);
}

void TextView::PaintShapedRow(QPainter& painter, const Row& row, qreal y, std::int64_t selFrom,
                              std::int64_t selTo) {
  const GlyphTable& g = layout_.Glyphs();
  const qreal left = kMargin - HorizontalOffset();
  const ShapedRow::Colors colors{palette().color(QPalette::Active, QPalette::Text),
                                 palette().color(QPalette::Active, QPalette::HighlightedText),
                                 palette().color(QPalette::Active, QPalette::Highlight)};
  // A selected line break shows as a blank's width of selection after the line.
  if (selTo > row.end && selFrom <= row.end && row.end == doc_.LineEnd(row.line) &&
      row.end < doc_.Size()) {
    const qreal x = left + layout_.XOf(row, row.end);
    painter.fillRect(QRectF(x, y, g.Advance(' '), g.LineHeight()), colors.highlight);
  }
  const qreal right = viewport()->width();
  // Painting starts at the stretch under the left edge and stops once a stretch reaches the row
  // end or starts past the right edge.
  ViewLayout::Stretch s = layout_.StretchAtX(row, HorizontalOffset() - kMargin);
  while (true) {
    layout_.Shaped(s).Draw(painter, left + s.x, y + g.Ascent(), selFrom, selTo, colors);
    if (s.to >= row.end || left + s.x > right) break;
    s = layout_.StretchAt(row, s.to);
  }
}

void TextView::PaintGlyphs(QPainter& painter, const Row& row, std::int64_t from, qreal x,
                           qreal left, qreal y, std::int64_t selFrom, std::int64_t selTo) {
  const GlyphTable& g = layout_.Glyphs();
  const qreal baseline = y + g.Ascent();
  const qreal right = viewport()->width();
  const QColor text = palette().color(QPalette::Active, QPalette::Text);
  const QColor selected = palette().color(QPalette::Active, QPalette::HighlightedText);
  QList<quint32> glyphs;
  QList<QPointF> positions;
  int runFont = -1;
  bool runSelected = false;
  // Consecutive glyphs with the same font and selection state are drawn as one QGlyphRun; a change
  // of either flushes the run so far.
  const auto flush = [&] {
    if (glyphs.isEmpty()) return;
    QGlyphRun run;
    run.setRawFont(g.Fonts()[size_t(runFont)]);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.setPen(runSelected ? selected : text);
    painter.drawGlyphRun(QPointF(0, 0), run);
    glyphs.clear();
    positions.clear();
  };
  const qreal startX = x;
  std::int64_t p = from;
  while (p < row.end && left + x <= right) {
    // Run returns the bytes that lie together in the buffer from p, so a row may take several
    // passes of this loop.
    const std::string_view chunk = doc_.Run(p, row.end - p);
    for (const char c : chunk) {
      const auto byte = static_cast<unsigned char>(c);
      if (left + x > right) break;
      // Bytes without a glyph still advance x below; they only leave a gap.
      if (g.Drawn(byte)) {
        const bool sel = p >= selFrom && p < selTo;
        if (g.FontIndex(byte) != runFont || sel != runSelected) {
          flush();
          runFont = g.FontIndex(byte);
          runSelected = sel;
        }
        glyphs.append(g.Glyph(byte));
        // Whole pixels: glyphs at fractional offsets are rasterised again for every offset.
        positions.append(QPointF(std::round(left + x), baseline));
      }
      // AdvanceAt is given the current x, so a byte's advance may depend on where it stands in the
      // row.
      x += g.AdvanceAt(byte, x);
      ++p;
    }
  }
  flush();
  const QFont& f = font();
  // The glyph runs above are drawn without the font's decorations, so underline and strike-out are
  // drawn as lines over the painted span, from startX to the final x.
  if (f.underline() || f.strikeOut()) {
    const QFontMetricsF m(f);
    painter.setPen(QPen(text, std::max<qreal>(1, m.lineWidth())));
    if (f.underline())
      painter.drawLine(QPointF(left + startX, baseline + m.underlinePos()),
                       QPointF(left + x, baseline + m.underlinePos()));
    if (f.strikeOut())
      painter.drawLine(QPointF(left + startX, baseline - m.strikeOutPos()),
                       QPointF(left + x, baseline - m.strikeOutPos()));
  }
}

void TextView::PaintBlockCaret(QPainter& painter, const QRect& caret) {
  // Overwrite mode: the character the next key replaces shows inverted inside the block.
  painter.fillRect(caret, palette().color(QPalette::Active, QPalette::Text));
  const Row row = CaretRow();
  const std::int64_t pos = sel_.caret;
  // At the row end there is no character to redraw inside the block.
  if (pos >= row.end) return;
  const GlyphTable& g = layout_.Glyphs();
  if (layout_.Utf8()) {
    // The cluster the next key replaces, drawn again inside the block.
    const std::int64_t end = std::min(row.end, TextMotion::NextChar(doc_, pos, encoding_));
    const ViewLayout::Stretch s = layout_.StretchAt(row, pos);
    const qreal x = kMargin - HorizontalOffset() + s.x;
    painter.save();
    painter.setClipRect(caret);
    // With transparent text colour only the selected cluster pos..end shows, in the base colour on
    // the text colour, clipped to the block.
    layout_.Shaped(s).Draw(painter, x, caret.top() + g.Ascent(), pos, end,
                           {Qt::transparent, palette().color(QPalette::Active, QPalette::Base),
                            palette().color(QPalette::Active, QPalette::Text)});
    painter.restore();
    return;
  }
  const auto byte = static_cast<unsigned char>(doc_.At(pos));
  if (!g.Drawn(byte)) return;
  QGlyphRun run;
  run.setRawFont(g.Fonts()[size_t(g.FontIndex(byte))]);
  run.setGlyphIndexes({g.Glyph(byte)});
  // Where PaintGlyphs put it, on whole pixels.
  const qreal x = std::round(kMargin - HorizontalOffset() + layout_.XOf(row, pos));
  run.setPositions({QPointF(x, caret.top() + g.Ascent())});
  painter.save();
  painter.setClipRect(caret);
  painter.setPen(palette().color(QPalette::Active, QPalette::Base));
  painter.drawGlyphRun(QPointF(0, 0), run);
  painter.restore();
}

QRect TextView::CharacterRect(std::int64_t pos) { return CharacterRectIn(layout_.RowAt(pos), pos); }

QRect TextView::CharacterRectIn(const Row& row, std::int64_t pos) {
  // Where a character is on screen; empty when its row is not on screen.
  const int rows = VisibleRows() + 1;
  Row r = top_;
  int i = 0;
  while (r.start < row.start && i <= rows && layout_.Next(r)) ++i;
  // The rectangle is empty when the row was not reached within that count or lies above top_.
  if (r.start != row.start || row.start < top_.start) return {};
  const GlyphTable& g = layout_.Glyphs();
  const qreal x = kMargin - HorizontalOffset() + layout_.XOf(row, pos);
  qreal width = g.Advance(' ');
  qreal left = x;
  if (pos < row.end && layout_.Utf8()) {
    // The cluster's own box: right to left, it lies left of its caret place.
    const std::int64_t next = std::min(row.end, TextMotion::NextChar(doc_, pos, encoding_));
    const qreal other = kMargin - HorizontalOffset() + layout_.XOf(row, next);
    left = std::min(x, other);
    // Width is at least 1, so a zero-width cluster still has a box.
    width = std::max<qreal>(1, std::abs(other - x));
  } else if (pos < row.end) {
    width = g.AdvanceAt(doc_.At(pos), layout_.XOf(row, pos));
  }
  // toAlignedRect rounds outwards to whole pixels.
  return QRectF(left, kMargin + i * g.LineHeight(), width, g.LineHeight()).toAlignedRect();
}

QRect TextView::SelectionRect() {
  const QRect first = CharacterRect(sel_.Start());
  const QRect last = CharacterRect(sel_.End());
  // Empty when either end is off screen, so the union never stretches to an off-screen edge.
  if (first.isEmpty() || last.isEmpty()) return {};
  return first.united(last);
}

QRect TextView::CaretRect() {
  const Row row = CaretRow();
  QRect r = CharacterRectIn(row, sel_.caret);
  if (r.isEmpty()) return r;
  // A caret stands at its place, on either side of its character.
  if (layout_.Utf8() && !overwrite_)
    r.moveLeft(int(std::floor(kMargin - HorizontalOffset() + layout_.XOf(row, sel_.caret))));
  // A bar caret is 1 pixel wide; in overwrite mode the rectangle keeps the character's width for
  // the block.
  if (!overwrite_) r.setWidth(preedit_.isEmpty() ? 1 : 1);
  return r;
}

}  // namespace kestrove
