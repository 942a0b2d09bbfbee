#include "textview/widget/ViewLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "textview/widget/Utf8Text.h"

namespace kestrove {

void ViewLayout::SetGlyphs(std::shared_ptr<const GlyphTable> glyphs) {
  glyphs_ = std::move(glyphs);
  widths_ = utf8_ ? std::make_unique<ClusterWidths>(glyphs_->Font()) : nullptr;
  shaped_.clear();
  memory_.clear();
  longestKnown_ = false;
  longest_ = 0;
  longestLine_ = -1;
  if (wrap_) RebuildEstimates();
}

void ViewLayout::SetEncoding(TextEncoding encoding) {
  const bool utf8 = encoding == TextEncoding::Utf8;
  if (utf8 == utf8_) return;
  utf8_ = utf8;
  if (glyphs_) SetGlyphs(glyphs_);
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
  if (utf8_) return MeasureUtf8(from, to, x);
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
  if (utf8_) return WrapEndUtf8(start, lineEnd);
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
  if (utf8_) {
    const Stretch s = StretchAt(row, pos);
    return s.x + Shaped(s).X(pos);
  }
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
  if (utf8_) {
    const Stretch s = StretchAtX(row, x);
    const ShapedRow& shaped = Shaped(s);
    const std::int64_t p = shaped.PosAt(x - s.x, false);
    *atX = s.x + shaped.X(p);
    return p;
  }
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
  if (utf8_) {
    const Stretch s = StretchAtX(row, x);
    return Shaped(s).PosAt(x - s.x, true);
  }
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
  ForgetShaped(change);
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
  if (utf8_) return ComputeLongestUtf8();
  // One pass over the bytes; a line's width ends at its LF (the CR of a pair is not drawn).
  const GlyphTable& g = *glyphs_;
  qreal best = 0, x = 0;
  std::int64_t bestLine = 0, line = 0;
  bool lastCR = false;
  const auto endLine = [&] {
    if (lastCR) x -= g.Advance('\r');
    if (x > best) {
      best = x;
      bestLine = line;
    }
  };
  for (std::int64_t p = 0; p < doc_.Size();) {
    const std::string_view run = doc_.Run(p, doc_.Size() - p);
    for (const char c : run) {
      const auto b = static_cast<unsigned char>(c);
      if (b == '\n') {
        endLine();
        x = 0;
        ++line;
        lastCR = false;
        continue;
      }
      x += b == '\t' ? g.AdvanceAt(b, x) : g.Advance(b);
      lastCR = b == '\r';
    }
    p += std::int64_t(run.size());
  }
  lastCR = false;
  endLine();
  longest_ = best;
  longestLine_ = bestLine;
  longestKnown_ = true;
}

// ---- UTF-8 ----

void ViewLayout::ComputeLongestUtf8() {
  // One pass over the bytes adding up the advance of each character (accents and joiners take
  // none). A cluster drawn narrower than its parts (an emoji sequence) counts as their sum: the
  // scroll range may reach a little further than the text, never short of it.
  const GlyphTable& g = *glyphs_;
  qreal best = 0, x = 0;
  std::int64_t bestLine = 0, line = 0;
  bool lastCR = false;
  const auto endLine = [&] {
    if (lastCR) x -= g.Advance('\r');
    if (x > best) {
      best = x;
      bestLine = line;
    }
  };
  const std::int64_t size = doc_.Size();
  for (std::int64_t p = 0; p < size;) {
    const std::string_view run = doc_.Run(p, size - p);
    const bool last = p + std::int64_t(run.size()) >= size;
    size_t i = 0;
    while (i < run.size()) {
      const auto b = static_cast<unsigned char>(run[i]);
      if (b < 0x80) {
        if (b == '\n') {
          endLine();
          x = 0;
          ++line;
        } else {
          x += b == '\t' ? g.AdvanceAt(b, x) : g.Advance(b);
        }
        lastCR = b == '\r';
        ++i;
        continue;
      }
      lastCR = false;
      // Two- and three-byte letters (Greek, Hebrew, Arabic, CJK) read at once.
      if (b >= 0xC2 && b <= 0xDF && i + 1 < run.size() &&
          (static_cast<unsigned char>(run[i + 1]) & 0xC0) == 0x80) {
        x += widths_->Of(char32_t(b & 0x1F) << 6 | (run[i + 1] & 0x3F));
        i += 2;
        continue;
      }
      const std::string_view rest = run.substr(i);
      const int length = Utf8Text::SequenceLength(rest);
      if (length == 0 && rest.size() < 4 && !last) break;  // perhaps cut by the buffer's gap
      x += length == 0 ? widths_->Box() : widths_->Of(Utf8Text::CodePoint(rest, length));
      i += size_t(std::max(length, 1));
    }
    p += std::int64_t(i);
    if (i < run.size()) {
      char32_t c = 0;
      bool valid = false;
      p += Utf8Text::LengthAt(doc_, p, &c, &valid);
      x += valid ? widths_->Of(c) : widths_->Box();
    }
  }
  lastCR = false;
  endLine();
  longest_ = best;
  longestLine_ = bestLine;
  longestKnown_ = true;
}

size_t ViewLayout::ClusterIn(std::string_view bytes, qreal x, qreal* advance,
                             char32_t* first) const {
  const int length = Utf8Text::SequenceLength(bytes);
  if (length == 0) {
    *first = QChar::ReplacementCharacter;
    *advance = widths_->Box();
    return 1;
  }
  const char32_t c = Utf8Text::CodePoint(bytes, length);
  *first = c;
  // What follows and joins it: accents, joiners and what they join, a second regional
  // indicator (a flag).
  size_t end = size_t(length);
  QString cluster;
  bool joined = false;
  const bool indicator = c >= 0x1F1E6 && c <= 0x1F1FF;
  while (end < bytes.size() && end < 256) {
    const int l = Utf8Text::SequenceLength(bytes.substr(end));
    if (l == 0) break;
    const char32_t n = Utf8Text::CodePoint(bytes.substr(end), l);
    const bool flag = indicator && cluster.isEmpty() && n >= 0x1F1E6 && n <= 0x1F1FF;
    if (n < 0x20 || !(Utf8Text::Extends(n) || joined || flag)) break;
    if (cluster.isEmpty()) cluster = QString::fromUcs4(&c, 1);
    cluster += QString::fromUcs4(&n, 1);
    joined = n == 0x200D;
    end += size_t(l);
  }
  if (!cluster.isEmpty())
    *advance = widths_->Of(cluster);
  else if (c < 0x80)
    *advance = glyphs_->AdvanceAt(static_cast<unsigned char>(c), x);
  else
    *advance = widths_->Of(c);
  return end;
}

std::int64_t ViewLayout::ClusterAt(std::int64_t pos, qreal x, qreal* advance,
                                   char32_t* first) const {
  const std::string_view run = doc_.Run(pos, 256);
  if (run.size() >= 256 || pos + std::int64_t(run.size()) >= doc_.Size())
    return pos + std::int64_t(ClusterIn(run, x, advance, first));
  const WipedBytes bytes = doc_.WipedSlice(pos, std::min(doc_.Size(), pos + 256));
  return pos + std::int64_t(ClusterIn({bytes.data(), bytes.size()}, x, advance, first));
}

std::int64_t ViewLayout::ClusterBoundary(std::int64_t pos) const {
  if (pos <= 0 || pos >= doc_.Size()) return pos;
  std::int64_t p = Utf8Text::CharacterStart(doc_, pos);
  if (p < pos) p += Utf8Text::LengthAt(doc_, p);
  const std::int64_t limit = std::min(doc_.Size(), p + 256);
  while (p < limit) {
    char32_t c = 0, before = 0;
    bool valid = false;
    const int length = Utf8Text::LengthAt(doc_, p, &c, &valid);
    Utf8Text::LengthAt(doc_, Utf8Text::CharacterStart(doc_, p - 1), &before);
    if (!valid || c < 0x20 || !(Utf8Text::Extends(c) || before == 0x200D)) break;
    p += length;
  }
  return p;
}

qreal ViewLayout::MeasureUtf8(std::int64_t from, std::int64_t to, qreal x) const {
  const GlyphTable& g = *glyphs_;
  std::int64_t p = ClusterBoundary(from);
  const std::int64_t end = ClusterBoundary(to);
  qreal advance = 0;
  char32_t first = 0;
  while (p < end) {
    const std::string_view run = doc_.Run(p, end - p);
    // Within the run, up to where a cluster could reach past it (the buffer's gap).
    const bool last = p + std::int64_t(run.size()) >= end;
    size_t i = 0;
    while (i < run.size() && (last || run.size() - i >= 256)) {
      const auto b = static_cast<unsigned char>(run[i]);
      if (b < 0x80 && (i + 1 == run.size() || static_cast<unsigned char>(run[i + 1]) < 0x80)) {
        x += b == '\t' ? g.AdvanceAt(b, x) : g.Advance(b);
        ++i;
        continue;
      }
      // A two-byte letter followed by ASCII or by a Greek or Cyrillic letter (U+0380 to U+047F,
      // where no mark lies) is a cluster of its own.
      if (b >= 0xC2 && b <= 0xDF && i + 2 < run.size() &&
          (static_cast<unsigned char>(run[i + 1]) & 0xC0) == 0x80) {
        const auto after = static_cast<unsigned char>(run[i + 2]);
        if (after < 0x80 || (after >= 0xCE && after <= 0xD1)) {
          x += widths_->Of(char32_t(b & 0x1F) << 6 | (run[i + 1] & 0x3F));
          i += 2;
          continue;
        }
      }
      i += ClusterIn(run.substr(i), x, &advance, &first);
      x += advance;
    }
    p += std::int64_t(i);
    if (p < end && i < run.size()) {
      p = ClusterAt(p, x, &advance, &first);
      x += advance;
    }
  }
  return x;
}

std::int64_t ViewLayout::WrapEndUtf8(std::int64_t start, std::int64_t lineEnd) const {
  qreal x = 0, advance = 0;
  char32_t c = 0;
  std::int64_t lastBreak = -1;
  std::int64_t p = start;
  while (p < lineEnd) {
    const std::int64_t next = ClusterAt(p, x, &advance, &c);
    if (c == ' ' || c == '\t') {
      // Blanks may hang past the edge; the row ends after them.
      x += advance;
      lastBreak = p = next;
      continue;
    }
    // A row may also break before and after a wide East Asian character.
    const bool wide = Utf8Text::IsWide(c);
    if (x + advance > width_ && p > start) return wide || lastBreak <= start ? p : lastBreak;
    x += advance;
    p = next;
    if (wide) lastBreak = p;
  }
  return lineEnd;
}

qreal ViewLayout::MarkX(const Row& row, std::int64_t k) {
  LineMemory& m = Memory(row.line);
  while (std::int64_t(m.marks.size()) <= k) {
    const std::int64_t i = std::int64_t(m.marks.size());
    m.marks.push_back(
        Measure(row.start + (i - 1) * kMarkStep, row.start + i * kMarkStep, m.marks.back()));
  }
  return m.marks[size_t(k)];
}

ViewLayout::Stretch ViewLayout::LongStretch(const Row& row, std::int64_t k) {
  // A long line is shaped between its marks, each end moved to a cluster start.
  return Stretch{ClusterBoundary(row.start + k * kMarkStep),
                 ClusterBoundary(std::min(row.end, row.start + (k + 1) * kMarkStep)),
                 MarkX(row, k)};
}

ViewLayout::Stretch ViewLayout::StretchAt(const Row& row, std::int64_t pos) {
  if (wrap_ || !IsLong(row.line)) return {row.start, row.end, 0};
  const std::int64_t k =
      std::clamp<std::int64_t>(pos - row.start, 0, row.end - row.start) / kMarkStep;
  const Stretch s = LongStretch(row, k);
  return pos < s.from && k > 0 ? LongStretch(row, k - 1) : s;
}

ViewLayout::Stretch ViewLayout::StretchAtX(const Row& row, qreal x) {
  if (wrap_ || !IsLong(row.line)) return {row.start, row.end, 0};
  const std::int64_t last = (row.end - row.start) / kMarkStep;
  std::int64_t k = 0;
  while (k < last && MarkX(row, k + 1) <= x) ++k;
  return LongStretch(row, k);
}

const ShapedRow& ViewLayout::Shaped(const Stretch& stretch) {
  const auto key = std::make_pair(stretch.from, stretch.to);
  auto found = shaped_.find(key);
  if (found != shaped_.end()) return *found->second;
  if (shaped_.size() >= 256) shaped_.clear();
  auto row = std::make_unique<ShapedRow>(doc_, stretch.from, stretch.to, *glyphs_);
  return *shaped_.emplace(key, std::move(row)).first->second;
}

void ViewLayout::ForgetShaped(const TextDocument::Change& change) {
  // Stretches wholly before a change keep their bytes and places; those after it keep their
  // bytes at places moved by the change.
  const std::int64_t delta = change.inserted - change.removed;
  decltype(shaped_) kept;
  for (auto& [range, row] : shaped_) {
    if (range.second < change.pos) {
      kept.emplace(range, std::move(row));
    } else if (range.first > change.pos + change.removed) {
      row->Move(delta);
      kept.emplace(std::make_pair(range.first + delta, range.second + delta), std::move(row));
    }
  }
  shaped_ = std::move(kept);
}

}  // namespace kestrove
