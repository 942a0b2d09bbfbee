#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/TextEncoding.h"
#include "textview/widget/RowCounts.h"
#include "textview/widget/WidestLines.h"
#include "textview/model/TextDocument.h"
#include "textview/widget/ClusterWidths.h"
#include "textview/widget/GlyphTable.h"
#include "textview/widget/ShapedRow.h"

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
// Long lines keep what was learnt of them (row starts with word wrap, the x of about every
// 4096th character), so scrolling through them costs nothing the second time. An edit keeps what
// lies before it and moves what follows it: row starts after it are laid out again, the x marks
// after it are shifted, and the memories of the lines after it move by the lines it added or
// removed. With word wrap, the rows of lines not laid out yet are estimated from their length; a
// line's estimate is replaced by its true count as soon as it is laid out, so the scroll bar only
// grows more exact.
//
// The width of the widest line is kept from the lines each edit changes (WidestLines): their old
// widths go, their new ones come. The old width of a short line is measured from its old bytes
// (the edit's removed bytes with the unchanged bytes around them); a long line's width is kept
// for it, and its new width comes from its marks, so typing in a 10 MB line measures a few
// thousand characters, not the line.
//
// UTF-8 text is measured by clusters (a letter with its accents, an emoji sequence) whose widths
// are learnt once per font; the rows on screen are shaped by the text engine, a stretch at a
// time (a whole row, or in a long line without word wrap the stretch between two marks), and
// positions and x within them come from that shaping.
class ViewLayout {
 public:
  explicit ViewLayout(const TextDocument& doc) : doc_(doc) {}

  // How the bytes read as characters; forgets what was learnt of the rows.
  void SetEncoding(kestrove::TextEncoding encoding);
  bool Utf8() const { return utf8_; }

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

  // UTF-8: a stretch of a row shaped whole, starting at x in the row.
  struct Stretch {
    std::int64_t from = 0, to = 0;
    qreal x = 0;
  };
  Stretch StretchAt(const Row& row, std::int64_t pos);
  Stretch StretchAtX(const Row& row, qreal x);
  const ShapedRow& Shaped(const Stretch& stretch);

  // Row numbers from the top of the text, for the vertical scroll bar (estimated with word wrap
  // where lines are not laid out yet).
  std::int64_t TotalRows();
  std::int64_t RowNumber(const Row& row);
  Row RowFromNumber(std::int64_t number);

  // The width of the widest line without word wrap; an estimate until ComputeLongest runs.
  qreal LongestWidth();
  // Measures every line; after it, edits keep the widest width up to date.
  void ComputeLongest();
  // The same a slice at a time, so a huge text never holds up the interface: goes on measuring
  // from where the last call stopped for about `budgetMs` milliseconds, and tells whether every
  // line is measured (the widest known). A change to the text starts it over.
  bool ComputeLongestFor(qint64 budgetMs);
  // Until ComputeLongest runs, the widest of these lines stands for the widest of all (each
  // measured over at most its first kLongLine bytes, so it costs nothing even for a huge line):
  // a text wider than the view gets its scroll bar with its first picture.
  void EstimateLongest(std::int64_t firstLine, std::int64_t count);
  bool LongestKnown() const { return widest_.Known(); }
  // The width of `line` without word wrap, measured now.
  qreal LineWidth(std::int64_t line);

  static constexpr std::int64_t kLongLine = 4096;

  // Bytes held for what is known of the rows (estimates and sums with word wrap, long lines'
  // memories), for memory figures.
  size_t Footprint() const;

 private:
  // The x before the character `offset` (from the line start); `tab`: a tab lies between this
  // mark and the next.
  struct Mark {
    std::int64_t offset = 0;
    qreal x = 0;
    bool tab = false;
  };
  struct LineMemory {
    std::vector<std::int64_t> rowStarts{0};  // from the line start; with word wrap
    bool complete = false;
    // Measured as far as the last one; about kMarkStep characters apart.
    std::vector<Mark> marks{Mark{}};
  };
  static constexpr std::int64_t kMarkStep = 4096;
  // Long lines whose memories are kept; beyond it, the one farthest from the line asked for goes.
  static constexpr size_t kMemories = 32;

  // The one place that measures: x advanced over `run`, one line's characters, starting at x.
  qreal MeasureRun(std::string_view run, qreal x) const;
  // The same over [from, to) of the text.
  qreal Measure(std::int64_t from, std::int64_t to, qreal x) const;
  std::int64_t WrapEnd(std::int64_t start, std::int64_t lineEnd) const;
  std::int64_t WrapEndUtf8(std::int64_t start, std::int64_t lineEnd) const;
  qreal MeasureUtf8(std::int64_t from, std::int64_t to, qreal x) const;
  qreal MeasureRunUtf8(std::string_view run, qreal x) const;
  // UTF-8: the cluster at the start of `bytes` (its length) and its advance at x; *first is its
  // first code point.
  size_t ClusterIn(std::string_view bytes, qreal x, qreal* advance, char32_t* first) const;
  // The same at `pos` of the document, wherever the buffer's gap lies.
  std::int64_t ClusterAt(std::int64_t pos, qreal x, qreal* advance, char32_t* first) const;
  // The first cluster start at or after `pos`.
  std::int64_t ClusterBoundary(std::int64_t pos) const;
  // The stretch of a long line from its k-th mark to the next.
  Stretch LongStretch(const Row& row, const LineMemory& m, size_t k) const;
  void ForgetShaped(const TextDocument::Change& change);
  // The row starts of `line` known at least past `rel` (from the line start).
  const LineMemory& RowsUpTo(std::int64_t line, std::int64_t rel);
  LineMemory& Memory(std::int64_t line);
  bool IsLong(std::int64_t line) const;
  // Measures from the last mark of `m` (a line starting at `ls`) to `to`, a mark from there on.
  void AppendMark(LineMemory& m, std::int64_t ls, std::int64_t to) const;
  // Marks every kMarkStep characters until the last is less than a step before `rel`.
  void ExtendMarks(LineMemory& m, std::int64_t ls, std::int64_t rel) const;
  // The mark at or before `rel`.
  static const Mark& MarkBefore(const LineMemory& m, std::int64_t rel);

  // What an edit changes in the long lines' memories and the widths; see Follow.
  struct Edited;
  void ReplaceText();
  void ForgetOldWidths(const Edited& e, const TextDocument::Change& change);
  void MoveMemories(const Edited& e, const TextDocument::Change& change);
  void AddNewWidths(const Edited& e);
  // Adds the widths of lines `first` to `last` to `into`, and those of long lines to `longInto`
  // too (the key: the line).
  void AddWidths(std::int64_t first, std::int64_t last, WidestLines& into,
                 std::map<std::int64_t, qreal>& longInto);
  // With a font of one advance: adds the widths of the lines from `line` on (up to `last`)
  // that are short and hold none of the odd bytes, by counting their bytes, and returns the
  // first line it left for LineWidth.
  std::int64_t AddUniformWidths(std::int64_t line, std::int64_t last, WidestLines& into);
  // UTF-8: how many advances a line without tabs or odd bytes takes, when each of its
  // characters is one of the first code points (Latin, Greek, Cyrillic) taking the common
  // advance on its own; -1 when it has to be measured.
  std::int64_t Utf8Units(std::string_view line);
  bool TakesCommonAdvance(char32_t c);
  static constexpr char32_t kCountedCharactersEnd = 0x530;
  // The marks of `old` from `oldFrom` on (old line offsets) into `into`, whose marks are
  // measured as far as `newFrom`: the bytes that follow are the same, at `newFrom` in the new
  // line. They move by the same x until the first tab after the edit, by whole tab stops after.
  void ShiftMarks(const std::vector<Mark>& old, std::int64_t oldFrom, LineMemory& into,
                  std::int64_t newLs, std::int64_t newFrom) const;

  std::int32_t Estimate(std::int64_t line) const;
  void RebuildEstimates();
  void Refine(std::int64_t line, const LineMemory& rows);

  const TextDocument& doc_;
  std::shared_ptr<const GlyphTable> glyphs_;
  bool utf8_ = false;
  std::unique_ptr<ClusterWidths> widths_;  // UTF-8 only
  // UTF-8: the stretches shaped lately, by their ranges.
  std::map<std::pair<std::int64_t, std::int64_t>, std::unique_ptr<ShapedRow>> shaped_;
  bool wrap_ = false;
  qreal width_ = 100;
  std::map<std::int64_t, LineMemory> memory_;
  LineMemory scratch_;

  // With word wrap: the rows of each line.
  RowCounts rows_;
  std::int64_t lineCount_ = 1;

  // Without word wrap: the widest width (kept once ComputeLongest has run), the width of every
  // long line (the key: its line), and until then the estimate of EstimateLongest.
  WidestLines widest_;
  std::map<std::int64_t, qreal> longWidths_;
  qreal widestEstimate_ = 0;
  // ComputeLongestFor's work so far: the next line to measure (-1: none under way) and the
  // widths of the lines before it.
  std::int64_t nextToMeasure_ = -1;
  WidestLines measured_;
  std::map<std::int64_t, qreal> measuredLong_;
  // AddUniformWidths' count of lines by their length, and the lengths it has counted.
  std::vector<std::int64_t> linesOfLength_;
  std::vector<std::int32_t> countedLengths_;
  // UTF-8: whether each code point below kCountedCharactersEnd takes the common advance on
  // its own (-1: not asked yet); the font's, so forgotten with it.
  std::vector<std::int8_t> commonAdvance_;
};

}  // namespace kestrove
