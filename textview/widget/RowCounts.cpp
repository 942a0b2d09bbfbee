/*
 * Keeps each line's row count in blocks of lines, with two Fenwick trees indexed by block. lines_
 * holds each block's line count and rows_ its row sum. Lookups find the block through one tree and
 * then scan inside that block. Set and most Replace calls only add to tree entries. A split or an
 * emptied block calls Rebuild, which recomputes both trees from the blocks in linear time.
 */
#include "textview/widget/RowCounts.h"

#include <algorithm>
#include <numeric>

namespace kestrove {

void RowCounts::Assign(std::int64_t lines,
                       const std::function<std::int32_t(std::int64_t)>& count) {
  blocks_.clear();
  // Blocks are filled kBlock lines at a time, with the last one shorter. For example, 130 lines
  // give blocks of 64, 64 and 2, and 0 lines give no blocks.
  for (std::int64_t first = 0; first < lines; first += kBlock) {
    std::vector<std::int32_t>& block = blocks_.emplace_back();
    const std::int64_t last = std::min(lines, first + kBlock);
    block.reserve(size_t(last - first));
    for (std::int64_t i = first; i < last; ++i) block.push_back(count(i));
  }
  Rebuild();
}

void RowCounts::Rebuild() {
  std::vector<std::int64_t> lines, rows;
  lines.reserve(blocks_.size());
  rows.reserve(blocks_.size());
  for (const auto& block : blocks_) {
    lines.push_back(std::int64_t(block.size()));
    rows.push_back(std::accumulate(block.begin(), block.end(), std::int64_t(0)));
  }
  lines_.Assign(lines);
  rows_.Assign(rows);
}

size_t RowCounts::BlockOf(std::int64_t line, std::int64_t* first) const {
  const size_t b = lines_.Find(line, first);
  if (b < blocks_.size()) return b;
  // Past the last line: the end of the last block.
  *first = Lines() - (blocks_.empty() ? 0 : std::int64_t(blocks_.back().size()));
  return blocks_.empty() ? 0 : blocks_.size() - 1;
}

std::int32_t RowCounts::Get(std::int64_t line) const {
  std::int64_t first = 0;
  const size_t b = BlockOf(line, &first);
  return blocks_[b][size_t(line - first)];
}

void RowCounts::Set(std::int64_t line, std::int32_t count) {
  std::int64_t first = 0;
  const size_t b = BlockOf(line, &first);
  std::int32_t& slot = blocks_[b][size_t(line - first)];
  // Only the row sum of the block changes; its line count stays.
  rows_.Add(b, std::int64_t(count) - slot);
  slot = count;
}

void RowCounts::Replace(std::int64_t first, std::int64_t oldCount,
                        const std::vector<std::int32_t>& counts) {
  // An empty view still gets one block, so blocks_[b] exists for the insertion below.
  if (blocks_.empty()) blocks_.emplace_back();
  std::int64_t blockFirst = 0;
  size_t b = BlockOf(first, &blockFirst);
  bool renumber = false;
  // Drop the old lines, from the block of the first one on.
  std::int64_t drop = oldCount;
  // The old lines can span several blocks. Each block loses what it holds of them until oldCount
  // is used up, and both trees are updated per block.
  for (size_t k = b; drop > 0 && k < blocks_.size(); ++k) {
    auto& block = blocks_[k];
    const size_t from = k == b ? size_t(first - blockFirst) : 0;
    const size_t n = std::min(size_t(drop), block.size() - from);
    std::int64_t rows = 0;
    for (size_t i = from; i < from + n; ++i) rows += block[i];
    block.erase(block.begin() + std::ptrdiff_t(from), block.begin() + std::ptrdiff_t(from + n));
    lines_.Add(k, -std::int64_t(n));
    rows_.Add(k, -rows);
    drop -= std::int64_t(n);
    // Emptied blocks keep a zero count in both trees until erase_if removes them and the trees are
    // rebuilt.
    renumber = renumber || (block.empty() && k != b);
  }
  // The new ones go where the first old one was.
  auto& block = blocks_[b];
  // The erase removed only lines at and after this position in block b, so the position still lies
  // within the block.
  block.insert(block.begin() + std::ptrdiff_t(first - blockFirst), counts.begin(), counts.end());
  lines_.Add(b, std::int64_t(counts.size()));
  rows_.Add(b, std::accumulate(counts.begin(), counts.end(), std::int64_t(0)));
  if (block.empty() && blocks_.size() > 1) renumber = true;
  // For example, a block of 64 that gains 100 lines holds 164, which is more than 128, so it is
  // split into blocks of 64, 64 and 36.
  if (std::int64_t(block.size()) > 2 * kBlock) {
    // Split into blocks of kBlock lines.
    std::vector<std::vector<std::int32_t>> parts;
    for (size_t i = 0; i < block.size(); i += size_t(kBlock))
      parts.emplace_back(block.begin() + std::ptrdiff_t(i),
                         block.begin() + std::ptrdiff_t(std::min(block.size(), i + kBlock)));
    blocks_.erase(blocks_.begin() + std::ptrdiff_t(b));
    blocks_.insert(blocks_.begin() + std::ptrdiff_t(b), parts.begin(), parts.end());
    renumber = true;
  }
  if (!renumber) return;
  std::erase_if(blocks_, [](const auto& bl) { return bl.empty(); });
  Rebuild();
}

std::int64_t RowCounts::Before(std::int64_t line) const {
  // The end of the text is answered from the total, without BlockOf.
  if (line >= Lines()) return Total();
  std::int64_t first = 0;
  const size_t b = BlockOf(line, &first);
  const auto& block = blocks_[b];
  // The rows of earlier blocks come from the tree, and the block's own lines before `line` are
  // added by a scan of at most one block.
  return rows_.Prefix(b) +
         std::accumulate(block.begin(), block.begin() + std::ptrdiff_t(line - first),
                         std::int64_t(0));
}

std::int64_t RowCounts::LineOfRow(std::int64_t row, std::int64_t* before) const {
  std::int64_t rowsBefore = 0;
  size_t b = rows_.Find(row, &rowsBefore);
  if (b >= blocks_.size()) {
    // Past the end: the last line.
    const std::int64_t last = Lines() - 1;
    *before = Before(last);
    return last;
  }
  const std::int64_t first = lines_.Prefix(b);
  const auto& block = blocks_[b];
  size_t i = 0;
  while (i + 1 < block.size() && rowsBefore + block[i] <= row) rowsBefore += block[i++];
  *before = rowsBefore;
  return first + std::int64_t(i);
}

size_t RowCounts::Footprint() const {
  // Capacities are counted, not sizes, so reserved but unused room is included.
  size_t bytes = blocks_.capacity() * sizeof(blocks_[0]) + lines_.Footprint() + rows_.Footprint();
  for (const auto& block : blocks_) bytes += block.capacity() * sizeof(std::int32_t);
  return bytes;
}

}  // namespace kestrove
