#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "textview/widget/FenwickTree.h"

namespace kestrove {

// The number of rows of every line (word wrap), with the rows before any line and the line of
// any row number found in logarithmic time.
//
// Lines are held in blocks of about kBlock; two Fenwick trees over the blocks keep the lines and
// the rows of the blocks before each one. A change of one line's count adds to one block, so
// typing costs log(blocks); lines added or dropped change one block (split when it grows past
// twice its size, dropped when empty, which renumbers the blocks after it once in a while).
// About 4 bytes a line.
class RowCounts {
 public:
  static constexpr std::int64_t kBlock = 64;

  void Assign(std::int64_t lines, const std::function<std::int32_t(std::int64_t)>& count);
  std::int64_t Lines() const { return lines_.Prefix(blocks_.size()); }
  std::int32_t Get(std::int64_t line) const;
  void Set(std::int64_t line, std::int32_t count);
  // Lines [first, first + oldCount) become `counts`.
  void Replace(std::int64_t first, std::int64_t oldCount, const std::vector<std::int32_t>& counts);
  // The rows of the lines before `line` (any line up to Lines()).
  std::int64_t Before(std::int64_t line) const;
  std::int64_t Total() const { return rows_.Prefix(blocks_.size()); }
  // The line holding row `row` (the last line when the row is past the end), with the rows
  // before that line in *before.
  std::int64_t LineOfRow(std::int64_t row, std::int64_t* before) const;
  size_t Footprint() const;

 private:
  // The block holding `line`, with the lines before that block in *first.
  size_t BlockOf(std::int64_t line, std::int64_t* first) const;
  void Rebuild();

  std::vector<std::vector<std::int32_t>> blocks_;
  FenwickTree lines_;
  FenwickTree rows_;
};

}  // namespace kestrove
