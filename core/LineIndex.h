#pragma once
#include <QStringView>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrove {

// The hard lines of a text: lines are separated by the pair CR LF only (a lone CR or LF is an
// ordinary character), so word wrap plays no part.
struct LineIndex {
  // The number of CR LF pairs plus 1.
  std::int32_t LineCount = 1;
  // LineCount entries. Entry 0 is 0; entry k is the 1-based position of the CR of the k-th
  // CR LF pair, so line k + 1 begins at caret position entry k + 1.
  std::vector<std::int32_t> LineStarts{0};
};

// Builds the index a slice at a time, so a caller with a window can let events run between
// slices of a long text. The text must stay alive and unchanged until the index is taken.
class LineIndexBuilder {
 public:
  explicit LineIndexBuilder(std::string_view text) : text_(text) {}

  // Scans on up to (not including) the 0-based position `end`; true once the whole text is
  // scanned.
  bool ScanTo(size_t end);
  bool Done() const { return scanned_ >= text_.size(); }
  // The number of characters scanned so far.
  size_t Scanned() const { return scanned_; }
  LineIndex Take() { return std::move(index_); }

 private:
  std::string_view text_;
  size_t scanned_ = 0;
  LineIndex index_;
};

LineIndex BuildLineIndex(std::string_view text);

// The line that holds a caret at `selStart`: 1 + the number of CR LF pairs wholly before it. A
// caret at the end of a line (before its CR) belongs to that line, one right after the LF to
// the next.
std::int32_t ProposeLine(const std::vector<std::int32_t>& lineStarts, std::int64_t selStart);

// The caret position (from 0) at the start of `line`, which must lie in 1..lineStarts.size().
std::int64_t LineStartPosition(const std::vector<std::int32_t>& lineStarts, std::int32_t line);

// A line number entry read as a whole number: decimal digits only, blanks around them allowed.
// Anything else (empty, signs, separators, fractions, other scripts' digits, a value beyond the
// 32-bit range) reads as 0, which no line has.
std::int32_t ReadLineNumber(QStringView entry);

}  // namespace kestrove
