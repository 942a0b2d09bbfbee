#pragma once
#include <QColor>
#include <QTextLayout>
#include <cstdint>
#include <memory>

#include "textview/widget/Utf8Characters.h"

class QPainter;

namespace kestrove {

class GlyphTable;
class TextDocument;

// A stretch of a row of UTF-8 text [from, to) as the text engine shapes it: clusters drawn
// whole, right-to-left runs in their order, fallback fonts for what the font lacks. Only the
// stretches on screen are shaped; x is from the stretch's start, positions are the document's.
class ShapedRow {
 public:
  ShapedRow(const TextDocument& doc, std::int64_t from, std::int64_t to, const GlyphTable& glyphs);
  ~ShapedRow();
  ShapedRow(const ShapedRow&) = delete;
  ShapedRow& operator=(const ShapedRow&) = delete;

  // The same bytes, moved by an edit before them.
  void Move(std::int64_t delta) {
    from_ += delta;
    to_ += delta;
  }
  std::int64_t From() const { return from_; }
  std::int64_t To() const { return to_; }
  // The x of a caret at `pos` (clamped into the stretch).
  qreal X(std::int64_t pos) const;
  // The caret position nearest to `x` (`between`), or the start of the character under it.
  std::int64_t PosAt(qreal x, bool between) const;

  struct Colors {
    QColor text, selectedText, highlight;
  };
  // Draws the stretch with its left at `left` and its baseline at `baseline`; [selFrom, selTo)
  // shows selected. A byte beginning no sequence shows as a box with its two hex digits.
  void Draw(QPainter& painter, qreal left, qreal baseline, std::int64_t selFrom,
            std::int64_t selTo, const Colors& colors) const;

 private:
  void DrawBoxes(QPainter& painter, qreal left, qreal top, std::int64_t selFrom,
                 std::int64_t selTo, const Colors& colors) const;

  std::int64_t from_, to_;
  std::string bytes_;  // the bytes of the boxes' digits, wiped when it goes
  Utf8Characters::Decoded decoded_;
  std::unique_ptr<QTextLayout> layout_;
  QTextLine line_;
};

}  // namespace kestrove
