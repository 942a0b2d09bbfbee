#include "textview/widget/ViewLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrove {

void ViewLayout::SetGlyphs(std::shared_ptr<const GlyphTable> glyphs) {
  glyphs_ = std::move(glyphs);
  memory_.clear();
  longestKnown_ = false;
  longest_ = 0;
  longestLine_ = -1;
  if (wrap_) RebuildEstimates();
}

void ViewLayout::SetWrap(bool wrap, qreal width) {
  width = std::max<qreal>(width, 1);
  if (wrap == wrap_ && (!wrap || width == width_)) return;
  wrap_ = wrap;
  width_ = width;
  memory_.clear();
  lineCount_ = doc_.LineCount();
  if (wrap_) RebuildEstimates();
}

qreal ViewLayout::Measure(std::int64_t from, std::int64_t to, qreal x) const {
  const GlyphTable& g = *glyphs_;
  while (from < to) {
    const std::string_view run = doc_.Run(from, to - from);
    for (const char c : run) {
      const auto b = static_cast<unsigned char>(c);
      x += b == '\t' ? g.AdvanceAt(b, x) : g.Advance(b);
    }
    from += std::int64_t(run.size());
  }
  return x;
}

std::int64_t ViewLayout::WrapEnd(std::int64_t start, std::int64_t lineEnd) const {
  const GlyphTable& g = *glyphs_;
  qreal x = 0;
  std::int64_t lastBreak = -1;
  std::int64_t p = start;
  while (p < lineEnd) {
    const std::string_view run = doc_.Run(p, lineEnd - p);
    for (const char c : run) {
      const auto b = static_cast<unsigned char>(c);
      if (b == ' ' || b == '\t') {
        // Blanks may hang past the edge; the row ends after them.
        x += g.AdvanceAt(b, x);
        lastBreak = ++p;
        continue;
      }
      const qreal a = g.Advance(b);
      if (x + a > width_ && p > start) return lastBreak > start ? lastBreak : p;
      x += a;
      ++p;
    }
  }
  return lineEnd;
}

bool ViewLayout::IsLong(std::int64_t line) const {
  return doc_.LineNext(line) - doc_.LineStart(line) > kLongLine;
}

ViewLayout::LineMemory& ViewLayout::Memory(std::int64_t line) {
  if (!IsLong(line)) {
    scratch_ = LineMemory{};
    return scratch_;
  }
  if (memory_.size() > 16 && !memory_.count(line)) memory_.clear();
  return memory_[line];
}

const ViewLayout::LineMemory& ViewLayout::RowsUpTo(std::int64_t line, std::int64_t rel) {
  LineMemory& m = Memory(line);
  if (!wrap_) return m;
  const std::int64_t ls = doc_.LineStart(line);
  const std::int64_t le = doc_.LineEnd(line);
  while (!m.complete && m.rowStarts.back() <= rel) {
    const std::int64_t end = WrapEnd(ls + m.rowStarts.back(), le);
    if (end >= le)
      m.complete = true;
    else
      m.rowStarts.push_back(end - ls);
  }
  Refine(line, m);
  return m;
}

Row ViewLayout::RowAt(std::int64_t pos) {
  const std::int64_t line = doc_.LineOf(pos);
  const std::int64_t ls = doc_.LineStart(line);
  const std::int64_t le = doc_.LineEnd(line);
  if (!wrap_) return {line, ls, le};
  const LineMemory& m = RowsUpTo(line, pos - ls);
  const auto it = std::upper_bound(m.rowStarts.begin(), m.rowStarts.end(), pos - ls);
  const size_t idx = size_t(it - m.rowStarts.begin()) - 1;
  const std::int64_t end = idx + 1 < m.rowStarts.size() ? ls + m.rowStarts[idx + 1] : le;
  return {line, ls + m.rowStarts[idx], end};
}

Row ViewLayout::FirstRow(std::int64_t line) { return RowAt(doc_.LineStart(line)); }

Row ViewLayout::LastRow(std::int64_t line) {
  if (!wrap_) return {line, doc_.LineStart(line), doc_.LineEnd(line)};
  const LineMemory& m = RowsUpTo(line, std::numeric_limits<std::int64_t>::max());
  return {line, doc_.LineStart(line) + m.rowStarts.back(), doc_.LineEnd(line)};
}

bool ViewLayout::Next(Row& row) {
  if (row.end < doc_.LineEnd(row.line)) {
    row = RowAt(row.end);
    return true;
  }
  if (row.line + 1 >= doc_.LineCount()) return false;
  row = FirstRow(row.line + 1);
  return true;
}

bool ViewLayout::Previous(Row& row) {
  if (row.start > doc_.LineStart(row.line)) {
    row = RowAt(row.start - 1);
    return true;
  }
  if (row.line == 0) return false;
  row = LastRow(row.line - 1);
  return true;
}

qreal ViewLayout::XOf(const Row& row, std::int64_t pos) {
  if (wrap_ || !IsLong(row.line)) return Measure(row.start, pos, 0);
  // Without wrap a long line is one row: start from the nearest mark before pos.
  LineMemory& m = Memory(row.line);
  const std::int64_t k = (pos - row.start) / kMarkStep;
  while (std::int64_t(m.marks.size()) <= k) {
    const std::int64_t i = std::int64_t(m.marks.size());
    m.marks.push_back(
        Measure(row.start + (i - 1) * kMarkStep, row.start + i * kMarkStep, m.marks.back()));
  }
  return Measure(row.start + k * kMarkStep, pos, m.marks[size_t(k)]);
}

std::int64_t ViewLayout::PosBefore(const Row& row, qreal x, qreal* atX) {
  std::int64_t p = row.start;
  qreal cur = 0;
  if (!wrap_ && IsLong(row.line)) {
    LineMemory& m = Memory(row.line);
    const std::int64_t length = row.end - row.start;
    while (m.marks.back() <= x && std::int64_t(m.marks.size()) * kMarkStep <= length) {
      const std::int64_t i = std::int64_t(m.marks.size());
      m.marks.push_back(
          Measure(row.start + (i - 1) * kMarkStep, row.start + i * kMarkStep, m.marks.back()));
    }
    const auto it = std::upper_bound(m.marks.begin(), m.marks.end(), x);
    const std::int64_t k = std::max<std::int64_t>(0, (it - m.marks.begin()) - 1);
    p = row.start + k * kMarkStep;
    cur = m.marks[size_t(k)];
  }
  const GlyphTable& g = *glyphs_;
  while (p < row.end) {
    const std::string_view run = doc_.Run(p, row.end - p);
    for (const char c : run) {
      const qreal a = g.AdvanceAt(static_cast<unsigned char>(c), cur);
      if (cur + a > x) {
        *atX = cur;
        return p;
      }
      cur += a;
      ++p;
    }
  }
  *atX = cur;
  return p;
}

std::int64_t ViewLayout::PosAt(const Row& row, qreal x) {
  qreal px = 0;
  const std::int64_t p = PosBefore(row, x, &px);
  if (p >= row.end) return p;
  const qreal a = glyphs_->AdvanceAt(doc_.At(p), px);
  return x - px > a / 2 ? p + 1 : p;
}

std::int32_t ViewLayout::Estimate(std::int64_t line) const {
  const std::int64_t length = doc_.LineEnd(line) - doc_.LineStart(line);
  const double rows = std::ceil(double(length) * glyphs_->AverageAdvance() / width_);
  return std::int32_t(std::clamp<double>(rows, 1, 1e9));
}

void ViewLayout::RebuildEstimates() {
  lineCount_ = doc_.LineCount();
  estimate_.resize(size_t(lineCount_));
  for (std::int64_t i = 0; i < lineCount_; ++i) estimate_[size_t(i)] = Estimate(i);
  blockPrefix_.assign(size_t(lineCount_ / kBlock) + 2, 0);
  blocksValid_ = 0;
}

void ViewLayout::Refine(std::int64_t line, const LineMemory& m) {
  std::int64_t rows = std::int64_t(m.rowStarts.size());
  if (!m.complete) {
    const std::int64_t rest = doc_.LineEnd(line) - doc_.LineStart(line) - m.rowStarts.back();
    rows += std::int64_t(std::ceil(double(rest) * glyphs_->AverageAdvance() / width_));
  }
  const auto value = std::int32_t(std::min<std::int64_t>(rows, 1000000000));
  if (estimate_[size_t(line)] == value) return;
  estimate_[size_t(line)] = value;
  Invalidate(line);
}

void ViewLayout::Invalidate(std::int64_t line) {
  blocksValid_ = std::min(blocksValid_, line / kBlock);
}

std::int64_t ViewLayout::SumEstimates(std::int64_t from, std::int64_t to) const {
  std::int64_t sum = 0;
  for (std::int64_t i = from; i < to; ++i) sum += estimate_[size_t(i)];
  return sum;
}

std::int64_t ViewLayout::BlockPrefix(std::int64_t block) {
  for (; blocksValid_ < block; ++blocksValid_) {
    const std::int64_t first = blocksValid_ * kBlock;
    blockPrefix_[size_t(blocksValid_ + 1)] =
        blockPrefix_[size_t(blocksValid_)] +
        SumEstimates(first, std::min(first + kBlock, lineCount_));
  }
  return blockPrefix_[size_t(block)];
}

std::int64_t ViewLayout::Prefix(std::int64_t line) {
  if (!wrap_) return line;
  const std::int64_t block = line / kBlock;
  return BlockPrefix(block) + SumEstimates(block * kBlock, line);
}

std::int64_t ViewLayout::TotalRows() { return Prefix(doc_.LineCount()); }

std::int64_t ViewLayout::RowNumber(const Row& row) {
  if (!wrap_) return row.line;
  const std::int64_t ls = doc_.LineStart(row.line);
  const LineMemory& m = RowsUpTo(row.line, row.start - ls);
  const auto it = std::upper_bound(m.rowStarts.begin(), m.rowStarts.end(), row.start - ls);
  return Prefix(row.line) + (it - m.rowStarts.begin()) - 1;
}

Row ViewLayout::RowFromNumber(std::int64_t number) {
  const std::int64_t lines = doc_.LineCount();
  number = std::clamp<std::int64_t>(number, 0, std::max<std::int64_t>(0, TotalRows() - 1));
  if (!wrap_) return FirstRow(std::min(number, lines - 1));
  // The block holding the row, then the line within it.
  const std::int64_t blocks = (lines - 1) / kBlock + 1;
  BlockPrefix(blocks);
  const auto it =
      std::upper_bound(blockPrefix_.begin(), blockPrefix_.begin() + blocks, number);
  const std::int64_t block = std::max<std::int64_t>(0, (it - blockPrefix_.begin()) - 1);
  std::int64_t line = block * kBlock;
  std::int64_t before = blockPrefix_[size_t(block)];
  while (line + 1 < lines && before + estimate_[size_t(line)] <= number)
    before += estimate_[size_t(line++)];
  const std::int64_t index = number - before;
  const std::int64_t ls = doc_.LineStart(line);
  // Lay the line out until the wanted row is known, or the line ends first.
  LineMemory& m = Memory(line);
  const std::int64_t le = doc_.LineEnd(line);
  while (!m.complete && std::int64_t(m.rowStarts.size()) <= index) {
    const std::int64_t end = WrapEnd(ls + m.rowStarts.back(), le);
    if (end >= le)
      m.complete = true;
    else
      m.rowStarts.push_back(end - ls);
  }
  const std::int64_t start =
      m.rowStarts[size_t(std::min<std::int64_t>(index, std::int64_t(m.rowStarts.size()) - 1))];
  Refine(line, m);
  return RowAt(ls + start);
}

void ViewLayout::Forget(const TextDocument::Change& change) {
  const std::int64_t line = doc_.LineOf(change.pos);
  const auto found = memory_.find(line);
  if (found == memory_.end()) return;
  LineMemory& m = found->second;
  const std::int64_t rel = change.pos - doc_.LineStart(line);
  // The row before the edited one may take up the edited row's first word: lay out again from
  // its start.
  const auto it = std::upper_bound(m.rowStarts.begin(), m.rowStarts.end(), rel);
  const size_t keep = std::max<size_t>(1, size_t(it - m.rowStarts.begin()) - 1);
  m.rowStarts.resize(std::min(keep, m.rowStarts.size()));
  m.complete = false;
  m.marks.resize(std::min(m.marks.size(), size_t(rel / kMarkStep) + 1));
}

void ViewLayout::Follow(const TextDocument::Change& change) {
  const std::int64_t count = doc_.LineCount();
  if (change.lineBreaks) {
    memory_.clear();
    longestKnown_ = false;
    if (wrap_) {
      const std::int64_t first = doc_.LineOf(change.pos);
      const std::int64_t newLast = doc_.LineOf(change.pos + change.inserted);
      const std::int64_t oldLast = newLast - (count - lineCount_);
      estimate_.erase(estimate_.begin() + first, estimate_.begin() + oldLast + 1);
      std::vector<std::int32_t> fresh;
      for (std::int64_t i = first; i <= newLast; ++i) fresh.push_back(Estimate(i));
      estimate_.insert(estimate_.begin() + first, fresh.begin(), fresh.end());
      blockPrefix_.resize(size_t(count / kBlock) + 2);
      Invalidate(first);
    }
    lineCount_ = count;
    return;
  }
  Forget(change);
  const std::int64_t line = doc_.LineOf(change.pos);
  if (wrap_) {
    estimate_[size_t(line)] = Estimate(line);
    Invalidate(line);
  }
  if (line == longestLine_) {
    if (change.removed > 0)
      longestKnown_ = false;
    else
      longest_ = Measure(doc_.LineStart(line), doc_.LineEnd(line), 0);
  } else if (longestKnown_) {
    const std::int64_t length = doc_.LineEnd(line) - doc_.LineStart(line);
    if (qreal(length) * glyphs_->MaxAdvance() > longest_) {
      const Row row{line, doc_.LineStart(line), doc_.LineEnd(line)};
      const qreal w = wrap_ ? Measure(row.start, row.end, 0) : XOf(row, row.end);
      if (w > longest_) {
        longest_ = w;
        longestLine_ = line;
      }
    }
  }
}

size_t ViewLayout::Footprint() const {
  size_t bytes = estimate_.capacity() * sizeof(estimate_[0]);
  bytes += blockPrefix_.capacity() * sizeof(blockPrefix_[0]);
  for (const auto& [line, m] : memory_) {
    bytes += m.rowStarts.capacity() * sizeof(m.rowStarts[0]);
    bytes += m.marks.capacity() * sizeof(m.marks[0]);
  }
  return bytes;
}

qreal ViewLayout::LongestWidth() { return longest_; }

void ViewLayout::EstimateLongest(std::int64_t firstLine, std::int64_t count) {
  if (longestKnown_) return;
  qreal widest = 0;
  const std::int64_t last = std::min(doc_.LineCount(), firstLine + count);
  for (std::int64_t line = firstLine; line < last; ++line) {
    const std::int64_t start = doc_.LineStart(line);
    widest = std::max(widest, Measure(start, std::min(doc_.LineEnd(line), start + kLongLine), 0));
  }
  longest_ = widest;
}

void ViewLayout::ComputeLongest() {
  // One pass over the bytes; a line's width ends at its break: a lone LF or CR, or the CR of a
  // pair, whose LF then ends nothing more.
  const GlyphTable& g = *glyphs_;
  qreal best = 0, x = 0;
  std::int64_t bestLine = 0, line = 0;
  bool lastCR = false;
  const auto endLine = [&] {
    if (x > best) {
      best = x;
      bestLine = line;
    }
    x = 0;
    ++line;
  };
  for (std::int64_t p = 0; p < doc_.Size();) {
    const std::string_view run = doc_.Run(p, doc_.Size() - p);
    for (const char c : run) {
      const auto b = static_cast<unsigned char>(c);
      const bool pairLf = b == '\n' && lastCR;
      lastCR = b == '\r';
      if (pairLf) continue;
      if (b == '\n' || b == '\r')
        endLine();
      else
        x += b == '\t' ? g.AdvanceAt(b, x) : g.Advance(b);
    }
    p += std::int64_t(run.size());
  }
  endLine();
  longest_ = best;
  longestLine_ = bestLine;
  longestKnown_ = true;
}

}  // namespace kestrove
