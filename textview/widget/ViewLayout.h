#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "textview/widget/GlyphTable.h"
#include "textview/model/TextDocument.h"

namespace kestrove {

// One row on screen: the characters [start, end) of a line. Without word wrap a line is one row
// however long it is; with word wrap a line is broken after blanks where the next word would
// cross the right edge (a word wider than the whole row is broken where it reaches the edge).
struct Row {
  std::int64_t line = 0;
  std::int64_t start = 0;
  std::int64_t end = 0;
  bool operator==(const Row&) const = default;
};

// Lays out rows on demand, only where they are looked at. Positions, row numbers and widths
// are computed from the glyph table of the font.
//
// Long lines keep what was learnt of them (row starts with word wrap, the x of every 4096th
// character without), so scrolling through them costs nothing the second time and an edit loses
// only what follows it. With word wrap, the rows of lines not laid out yet are estimated from
// their length; a line's estimate is replaced by its true count as soon as it is laid out, so
// the scroll bar only grows more exact.
class ViewLayout {
 public:
  explicit ViewLayout(const TextDocument& doc) : doc_(doc) {}

  void SetGlyphs(std::shared_ptr<const GlyphTable> glyphs);
  const GlyphTable& Glyphs() const { return *glyphs_; }
  // `width` is the room for text in a row, used only with word wrap.
  void SetWrap(bool wrap, qreal width);
  bool Wrap() const { return wrap_; }
  qreal WrapWidth() const { return width_; }
  // Must be told every change of the document.
  void Follow(const TextDocument::Change& change);

  // The row that shows a caret at `pos`; a caret at a wrap point is shown at the start of the
  // row that follows it.
  Row RowAt(std::int64_t pos);
  Row FirstRow(std::int64_t line);
  Row LastRow(std::int64_t line);
  bool Next(Row& row);
  bool Previous(Row& row);

  qreal XOf(const Row& row, std::int64_t pos);
  // The caret position in `row` nearest to `x`.
  std::int64_t PosAt(const Row& row, qreal x);
  // The last character boundary in `row` whose x is not beyond `x`, with that x.
  std::int64_t PosBefore(const Row& row, qreal x, qreal* atX);

  // Row numbers from the top of the text, for the vertical scroll bar (estimated with word wrap
  // where lines are not laid out yet).
  std::int64_t TotalRows();
  std::int64_t RowNumber(const Row& row);
  Row RowFromNumber(std::int64_t number);

  // The width of the widest line without word wrap; an estimate until ComputeLongest runs.
  qreal LongestWidth();
  void ComputeLongest();
  // Until ComputeLongest runs, the widest of these lines stands for the widest of all (each
  // measured over at most its first kLongLine bytes, so it costs nothing even for a huge line):
  // a text wider than the view gets its scroll bar with its first picture.
  void EstimateLongest(std::int64_t firstLine, std::int64_t count);
  bool LongestKnown() const { return longestKnown_; }

  static constexpr std::int64_t kLongLine = 4096;

  // Bytes held for what is known of the rows (estimates and sums with word wrap, long lines'
  // memories), for memory figures.
  size_t Footprint() const;

 private:
  struct LineMemory {
    std::vector<std::int64_t> rowStarts{0};  // from the line start; with word wrap
    bool complete = false;
    std::vector<qreal> marks{0};  // x of every kMarkStep-th character; without word wrap
  };
  static constexpr std::int64_t kMarkStep = 4096;

  std::int64_t WrapEnd(std::int64_t start, std::int64_t lineEnd) const;
  // x advanced over [from, to) starting at x.
  qreal Measure(std::int64_t from, std::int64_t to, qreal x) const;
  // The row starts of `line` known at least past `rel` (from the line start).
  const LineMemory& RowsUpTo(std::int64_t line, std::int64_t rel);
  LineMemory& Memory(std::int64_t line);
  bool IsLong(std::int64_t line) const;
  void Forget(const TextDocument::Change& change);

  std::int32_t Estimate(std::int64_t line) const;
  void RebuildEstimates();
  void Refine(std::int64_t line, const LineMemory& rows);
  // Rows before `line`, from the sums of whole blocks and the estimates of the block's lines.
  std::int64_t Prefix(std::int64_t line);
  std::int64_t BlockPrefix(std::int64_t block);
  std::int64_t SumEstimates(std::int64_t from, std::int64_t to) const;
  // The rows of `line` changed: the sums of the blocks after it are to be added up again.
  void Invalidate(std::int64_t line);

  const TextDocument& doc_;
  std::shared_ptr<const GlyphTable> glyphs_;
  bool wrap_ = false;
  qreal width_ = 100;
  std::map<std::int64_t, LineMemory> memory_;
  LineMemory scratch_;

  // With word wrap: the rows of each line, and the rows before every kBlock-th line (valid up to
  // block blocksValid_). Sums per block rather than per line keep this at a little over 4 bytes
  // a line, and an edit adds up again only the blocks after it.
  static constexpr std::int64_t kBlock = 64;
  std::vector<std::int32_t> estimate_;
  std::vector<std::int64_t> blockPrefix_{0, 0};
  std::int64_t blocksValid_ = 0;
  std::int64_t lineCount_ = 1;

  qreal longest_ = 0;
  std::int64_t longestLine_ = -1;
  bool longestKnown_ = false;
};

}  // namespace kestrove
