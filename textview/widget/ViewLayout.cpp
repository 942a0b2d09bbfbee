#include "textview/widget/ViewLayout.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "core/Utf8Text.h"
#include "textview/widget/Utf8Characters.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrove {

namespace {

// Where the first of `needles` (one to three bytes) is in `text`; its size when none is.
// Sixteen bytes are compared at a time: a line of prose costs a few instructions.
size_t FindAnyOf(std::string_view text, std::string_view needles) {
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  unsigned char k[3];
  for (size_t j = 0; j < 3; ++j) k[j] = static_cast<unsigned char>(needles[std::min(j, needles.size() - 1)]);
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i a = _mm_set1_epi8(char(k[0])), b = _mm_set1_epi8(char(k[1])),
                c = _mm_set1_epi8(char(k[2]));
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
    const __m128i hit =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, b)), _mm_cmpeq_epi8(v, c));
    if (const unsigned mask = unsigned(_mm_movemask_epi8(hit))) return i + size_t(__builtin_ctz(mask));
  }
#endif
  for (; i < n; ++i)
    if (t[i] == k[0] || t[i] == k[1] || t[i] == k[2]) return i;
  return n;
}

// The length of the line break that ends before `next` in `run` (0 for the last line).
std::int64_t BreakLength(std::string_view run, std::int64_t next, bool broken) {
  if (!broken) return 0;
  return run[size_t(next - 1)] == '\n' && next >= 2 && run[size_t(next - 2)] == '\r' ? 2 : 1;
}

// The lines `removed` touches, as [from, to) within it without their breaks: one more than the
// breaks it holds. `after` is the byte that followed it (-1: none); no edit splits a CR LF.
std::vector<std::pair<size_t, size_t>> LineParts(std::string_view removed, int after) {
  std::vector<std::pair<size_t, size_t>> parts;
  size_t from = 0;
  ForEachBreak(removed, after != '\n', [&](std::int64_t next) {
    size_t end = size_t(next) - 1;
    if (removed[end] == '\n' && end > from && removed[end - 1] == '\r') --end;
    parts.emplace_back(from, end);
    from = size_t(next);
  });
  parts.emplace_back(from, removed.size());
  return parts;
}

}  // namespace

void ViewLayout::SetGlyphs(std::shared_ptr<const GlyphTable> glyphs) {
  nextToMeasure_ = -1;
  glyphs_ = std::move(glyphs);
  widths_ = utf8_ ? std::make_unique<ClusterWidths>(glyphs_->Font()) : nullptr;
  commonAdvance_.clear();
  shaped_.clear();
  memory_.clear();
  widest_.Clear();
  longWidths_.clear();
  widestEstimate_ = 0;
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
  // Rows depend on the width; the x marks do not.
  for (auto& [line, m] : memory_) {
    m.rowStarts.assign(1, 0);
    m.complete = false;
  }
  lineCount_ = doc_.LineCount();
  if (wrap_) RebuildEstimates();
}

qreal ViewLayout::MeasureRun(std::string_view run, qreal x) const {
  if (utf8_) return MeasureRunUtf8(run, x);
  const GlyphTable& g = *glyphs_;
  for (const char c : run) {
    const auto b = static_cast<unsigned char>(c);
    x += b == '\t' ? g.AdvanceAt(b, x) : g.Advance(b);
  }
  return x;
}

qreal ViewLayout::Measure(std::int64_t from, std::int64_t to, qreal x) const {
  if (utf8_) return MeasureUtf8(from, to, x);
  while (from < to) {
    const std::string_view run = doc_.Run(from, to - from);
    x = MeasureRun(run, x);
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
  const auto found = memory_.find(line);
  if (found != memory_.end()) return found->second;
  if (memory_.size() >= kMemories) {
    // The farthest from where the view is looking goes.
    const auto nearer = [line](const auto& a, const auto& b) {
      return std::abs(a.first - line) < std::abs(b.first - line);
    };
    memory_.erase(std::max_element(memory_.begin(), memory_.end(), nearer));
  }
  return memory_[line];
}

namespace {

bool HasTab(const TextDocument& doc, std::int64_t from, std::int64_t to) {
  while (from < to) {
    const std::string_view run = doc.Run(from, to - from);
    if (std::memchr(run.data(), '\t', run.size())) return true;
    from += std::int64_t(run.size());
  }
  return false;
}

}  // namespace

void ViewLayout::AppendMark(LineMemory& m, std::int64_t ls, std::int64_t to) const {
  Mark& last = m.marks.back();
  const qreal x = Measure(ls + last.offset, ls + to, last.x);
  last.tab = HasTab(doc_, ls + last.offset, ls + to);
  m.marks.push_back({to, x, false});
}

void ViewLayout::ExtendMarks(LineMemory& m, std::int64_t ls, std::int64_t rel) const {
  while (m.marks.back().offset + kMarkStep <= rel)
    AppendMark(m, ls, m.marks.back().offset + kMarkStep);
}

const ViewLayout::Mark& ViewLayout::MarkBefore(const LineMemory& m, std::int64_t rel) {
  const auto it = std::upper_bound(m.marks.begin(), m.marks.end(), rel,
                                   [](std::int64_t r, const Mark& k) { return r < k.offset; });
  return *(it - 1);
}

qreal ViewLayout::LineWidth(std::int64_t line) {
  const std::int64_t ls = doc_.LineStart(line);
  const std::int64_t le = doc_.LineEnd(line);
  if (!IsLong(line)) return Measure(ls, le, 0);
  LineMemory& m = Memory(line);
  ExtendMarks(m, ls, le - ls);
  const Mark& k = MarkBefore(m, le - ls);
  return Measure(ls + k.offset, le, k.x);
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
  ExtendMarks(m, row.start, pos - row.start);
  const Mark& k = MarkBefore(m, pos - row.start);
  return Measure(row.start + k.offset, pos, k.x);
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
    while (m.marks.back().x <= x && m.marks.back().offset + kMarkStep <= length)
      AppendMark(m, row.start, m.marks.back().offset + kMarkStep);
    const auto it = std::upper_bound(m.marks.begin(), m.marks.end(), x,
                                     [](qreal v, const Mark& k) { return v < k.x; });
    const Mark& k = it == m.marks.begin() ? m.marks.front() : *(it - 1);
    p = row.start + std::min(k.offset, length);
    cur = k.x;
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
  rows_.Assign(lineCount_, [this](std::int64_t line) { return Estimate(line); });
}

void ViewLayout::Refine(std::int64_t line, const LineMemory& m) {
  std::int64_t rows = std::int64_t(m.rowStarts.size());
  if (!m.complete) {
    const std::int64_t rest = doc_.LineEnd(line) - doc_.LineStart(line) - m.rowStarts.back();
    rows += std::int64_t(std::ceil(double(rest) * glyphs_->AverageAdvance() / width_));
  }
  const auto value = std::int32_t(std::min<std::int64_t>(rows, 1000000000));
  if (rows_.Get(line) != value) rows_.Set(line, value);
}

std::int64_t ViewLayout::TotalRows() { return wrap_ ? rows_.Total() : doc_.LineCount(); }

std::int64_t ViewLayout::RowNumber(const Row& row) {
  if (!wrap_) return row.line;
  const std::int64_t ls = doc_.LineStart(row.line);
  const LineMemory& m = RowsUpTo(row.line, row.start - ls);
  const auto it = std::upper_bound(m.rowStarts.begin(), m.rowStarts.end(), row.start - ls);
  return rows_.Before(row.line) + (it - m.rowStarts.begin()) - 1;
}

Row ViewLayout::RowFromNumber(std::int64_t number) {
  const std::int64_t lines = doc_.LineCount();
  number = std::clamp<std::int64_t>(number, 0, std::max<std::int64_t>(0, TotalRows() - 1));
  if (!wrap_) return FirstRow(std::min(number, lines - 1));
  std::int64_t before = 0;
  const std::int64_t line = rows_.LineOfRow(number, &before);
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

// The lines an edit touched: old lines [first, oldLast] became new lines [first, newLast].
struct ViewLayout::Edited {
  std::int64_t first, oldLast, newLast;
  std::int64_t ls;            // where the first line starts (before and after)
  std::int64_t oldLastStart;  // where the old last line started, in the old text
  // A CR right before the edit ended a line of its own before it and pairs with an LF after it
  // now (an LF typed or read after it, the bytes between the two deleted): the old first line
  // ended before that CR, and the next one started at the edit.
  bool crJoined;
  std::int64_t suffix;        // where the bytes after the edit start now
};

void ViewLayout::ReplaceText() {
  nextToMeasure_ = -1;
  memory_.clear();
  widest_.Clear();
  longWidths_.clear();
  lineCount_ = doc_.LineCount();
  if (wrap_) RebuildEstimates();
}

void ViewLayout::Follow(const TextDocument::Change& change) {
  nextToMeasure_ = -1;  // the lines measured so far may have changed or moved
  ForgetShaped(change);
  // A whole text set (its removed bytes are not told), or one that fills an empty view.
  if (change.removedBytes.size() != size_t(change.removed) ||
      (change.pos == 0 && change.inserted == doc_.Size()))
    return ReplaceText();
  // Where the change is larger than the text it leaves, measuring that text again costs less
  // than measuring the lines the change took away.
  if (change.removed + change.inserted > std::max(doc_.Size(), 16 * kLongLine)) widest_.Clear();
  const std::int64_t count = doc_.LineCount();
  Edited e;
  e.first = doc_.LineOf(change.pos);
  e.ls = doc_.LineStart(e.first);
  e.suffix = change.pos + change.inserted;
  e.newLast = doc_.LineOf(e.suffix);
  e.oldLast = e.newLast - (count - lineCount_);
  // No edit ends between the CR and the LF of a pair, so the last CR or LF removed ends a line.
  const size_t lastBreak = change.removedBytes.find_last_of("\r\n");
  e.crJoined = change.pos > e.ls && doc_.At(change.pos - 1) == '\r' &&
               change.pos < doc_.Size() && doc_.At(change.pos) == '\n';
  e.oldLastStart = lastBreak != std::string_view::npos ? change.pos + std::int64_t(lastBreak) + 1
                   : e.crJoined                        ? change.pos
                                                       : e.ls;

  if (widest_.Known()) ForgetOldWidths(e, change);
  if (!widest_.Known()) longWidths_.clear();
  MoveMemories(e, change);
  if (wrap_) {
    std::vector<std::int32_t> fresh;
    for (std::int64_t i = e.first; i <= e.newLast; ++i) fresh.push_back(Estimate(i));
    rows_.Replace(e.first, e.oldLast - e.first + 1, fresh);
  }
  lineCount_ = count;
  if (widest_.Known()) AddNewWidths(e);
}

void ViewLayout::ForgetOldWidths(const Edited& e, const TextDocument::Change& change) {
  // The old lines are: the first line's bytes before the edit, the removed bytes split at their
  // line breaks, and the bytes after the edit up to the last line's break (a joined CR ends the
  // first line before the removed bytes). Long ones have their width kept.
  const std::string_view removed = change.removedBytes;
  const std::vector<std::pair<size_t, size_t>> parts =
      LineParts(removed, e.suffix < doc_.Size() ? doc_.At(e.suffix) : -1);
  const std::int64_t firstPartLine = e.first + (e.crJoined ? 1 : 0);
  if (firstPartLine + std::int64_t(parts.size()) != e.oldLast + 1) {
    widest_.Clear();  // out of step with the line index: measure again
    return;
  }
  const std::int64_t suffixEnd =
      e.newLast + 1 < doc_.LineCount() ? doc_.LineStart(e.newLast + 1) - 1 : doc_.Size();
  for (std::int64_t line = e.first; line <= e.oldLast; ++line) {
    const auto kept = longWidths_.find(line);
    if (kept != longWidths_.end()) {
      widest_.Remove(kept->second);
      longWidths_.erase(kept);
      continue;
    }
    WipedBytes old;  // the text may be a decrypted one
    if (line < firstPartLine) {
      doc_.CopyTo(e.ls, change.pos - 1, old);
      widest_.Remove(MeasureRun(old, 0));
      continue;
    }
    if (line == e.first) doc_.CopyTo(e.ls, change.pos, old);
    const auto [from, to] = parts[size_t(line - firstPartLine)];
    old.append(removed.substr(from, to - from));
    if (line == e.oldLast) {
      doc_.CopyTo(e.suffix, suffixEnd, old);
      // The LF of a CR LF that ends the line was left out; its CR goes too.
      if (suffixEnd < doc_.Size() && !old.empty() && old.back() == '\r') old.pop_back();
    }
    widest_.Remove(MeasureRun(old, 0));
  }
}

void ViewLayout::AddNewWidths(const Edited& e) {
  AddWidths(e.first, e.newLast, widest_, longWidths_);
}

void ViewLayout::AddWidths(std::int64_t first, std::int64_t last, WidestLines& into,
                           std::map<std::int64_t, qreal>& longInto) {
  const bool uniform = glyphs_->UniformAdvance() > 0;
  for (std::int64_t line = first; line <= last; ++line) {
    if (uniform) {
      line = AddUniformWidths(line, last, into);
      if (line > last) break;
    }
    const qreal w = LineWidth(line);
    if (IsLong(line)) longInto.emplace_hint(longInto.end(), line, w)->second = w;
    into.Add(w);
  }
}

std::int64_t ViewLayout::AddUniformWidths(std::int64_t line, std::int64_t last,
                                          WidestLines& into) {
  // Lines are taken from one run of bytes (the text's storage has a gap) and a stretch of it at
  // a time, so that finding the next odd byte never reads far past the lines it serves.
  constexpr std::int64_t kStretch = 1 << 16;
  const qreal advance = glyphs_->UniformAdvance();
  const std::int64_t lineCount = doc_.LineCount();
  // In UTF-8 a byte above 0x7F is part of a character, never one of the table's odd bytes.
  std::string oddBytes(glyphs_->OddBytes());
  if (utf8_) std::erase_if(oddBytes, [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
  if (linesOfLength_.empty()) linesOfLength_.assign(size_t(kLongLine) + 1, 0);
  while (line <= last) {
    const std::int64_t from = doc_.LineStart(line);
    const std::int64_t to = std::min(doc_.LineNext(last), from + kStretch);
    const std::string_view run = doc_.Run(from, to - from);
    const std::int64_t odd = from + std::int64_t(FindAnyOf(run, oddBytes));
    const std::int64_t runEnd = from + std::int64_t(run.size());
    const std::int64_t before = line;
    for (std::int64_t ls = from; line <= last; ++line) {
      const std::int64_t next = doc_.LineNext(line);
      if (next > runEnd || next - ls > kLongLine || odd < next) break;
      const std::int64_t end = next - BreakLength(run, next - from, line + 1 < lineCount);
      const std::int64_t units =
          utf8_ ? Utf8Units(run.substr(size_t(ls - from), size_t(end - ls))) : end - ls;
      if (units < 0) break;
      std::int64_t& count = linesOfLength_[size_t(units)];
      if (count++ == 0) countedLengths_.push_back(std::int32_t(units));
      ls = next;
    }
    if (line == before) break;  // the line is long, odd or wider than the stretch
  }
  for (const std::int32_t length : countedLengths_) {
    into.Add(length * advance, linesOfLength_[size_t(length)]);
    linesOfLength_[size_t(length)] = 0;
  }
  countedLengths_.clear();
  return line;
}

std::int64_t ViewLayout::Utf8Units(std::string_view line) {
  if (commonAdvance_.empty()) commonAdvance_.assign(kCountedCharactersEnd, -1);
  std::int64_t units = 0;
  for (size_t i = 0; i < line.size();) {
    const auto b = static_cast<unsigned char>(line[i]);
    if (b < 0x80) {
      ++units;
      ++i;
      continue;
    }
    // A two-byte character that is a cluster of its own and takes the common advance; anything
    // else (a mark, a wider or a narrower character, three or four bytes, a byte of no
    // character) leaves the line to be measured.
    if (b < 0xC2 || b > 0xDF || i + 1 == line.size() ||
        (static_cast<unsigned char>(line[i + 1]) & 0xC0) != 0x80)
      return -1;
    const char32_t c = char32_t(b & 0x1F) << 6 | (line[i + 1] & 0x3F);
    if (c >= kCountedCharactersEnd) return -1;
    if (const std::int8_t known = commonAdvance_[c];
        known == 0 || (known < 0 && !TakesCommonAdvance(c)))
      return -1;
    ++units;
    i += 2;
  }
  return units;
}

bool ViewLayout::TakesCommonAdvance(char32_t c) {
  std::int8_t& known = commonAdvance_[c];
  if (known < 0) {
    // Accents and the Cyrillic combining signs join the letter before them.
    const bool mark = (c >= 0x300 && c <= 0x36F) || (c >= 0x483 && c <= 0x489);
    known = !mark && !Utf8Characters::Extends(c) && widths_->Of(c) == glyphs_->UniformAdvance();
  }
  return known;
}

void ViewLayout::MoveMemories(const Edited& e, const TextDocument::Change& change) {
  // What was known of the first line before the edit stays; the marks of the old last line
  // after the edit move to the new last line.
  std::optional<LineMemory> head;
  std::vector<Mark> tailMarks;
  if (const auto it = memory_.find(e.first); it != memory_.end()) {
    LineMemory& m = it->second;
    const std::int64_t rel = change.pos - e.ls;
    // The row before the edited one may take up the edited row's first word: lay out again from
    // its start.
    const auto row = std::upper_bound(m.rowStarts.begin(), m.rowStarts.end(), rel);
    m.rowStarts.resize(std::max<size_t>(1, size_t(row - m.rowStarts.begin()) - 1));
    m.complete = false;
    if (e.oldLast == e.first) tailMarks = m.marks;
    const auto mark = std::upper_bound(m.marks.begin(), m.marks.end(), rel,
                                       [](std::int64_t r, const Mark& k) { return r < k.offset; });
    m.marks.erase(mark, m.marks.end());
    m.marks.back().tab = false;  // the last mark is where measuring goes on
    head = std::move(m);
  }
  if (e.oldLast != e.first)
    if (const auto it = memory_.find(e.oldLast); it != memory_.end()) tailMarks = it->second.marks;

  // The memories after the edit move by the lines it added or removed.
  const std::int64_t moved = e.newLast - e.oldLast;
  std::map<std::int64_t, LineMemory> kept;
  for (auto& [line, m] : memory_) {
    if (line < e.first) kept.emplace_hint(kept.end(), line, std::move(m));
    if (line > e.oldLast) kept.emplace_hint(kept.end(), line + moved, std::move(m));
  }
  memory_ = std::move(kept);
  if (moved != 0) {
    std::map<std::int64_t, qreal> widths;
    for (const auto& [line, w] : longWidths_)
      widths.emplace_hint(widths.end(), line > e.oldLast ? line + moved : line, w);
    longWidths_ = std::move(widths);
  }

  const std::int64_t oldFrom = change.pos + change.removed - e.oldLastStart;
  if (IsLong(e.first) && (head || (e.newLast == e.first && !tailMarks.empty()))) {
    LineMemory& m = Memory(e.first) = head ? std::move(*head) : LineMemory{};
    if (e.newLast == e.first && !tailMarks.empty())
      ShiftMarks(tailMarks, oldFrom, m, e.ls, e.suffix - e.ls);
  }
  if (e.newLast != e.first && IsLong(e.newLast) && !tailMarks.empty()) {
    const std::int64_t newLs = doc_.LineStart(e.newLast);
    LineMemory& m = Memory(e.newLast) = LineMemory{};
    ShiftMarks(tailMarks, oldFrom, m, newLs, e.suffix - newLs);
  }
}

void ViewLayout::ShiftMarks(const std::vector<Mark>& old, std::int64_t oldFrom, LineMemory& into,
                            std::int64_t newLs, std::int64_t newFrom) const {
  auto it = std::lower_bound(old.begin(), old.end(), oldFrom,
                             [](const Mark& k, std::int64_t r) { return k.offset < r; });
  if (it == old.end()) return;  // nothing was measured past the edit
  const std::int64_t delta = newFrom - oldFrom;
  // Measured up to the first old mark past the edit, which gives the shift there.
  const std::int64_t target = it->offset + delta;
  while (into.marks.back().offset + kMarkStep < target)
    AppendMark(into, newLs, into.marks.back().offset + kMarkStep);
  if (into.marks.back().offset < target) AppendMark(into, newLs, target);
  qreal shift = into.marks.back().x - it->x;
  into.marks.back().tab = it->tab;
  // Before the first tab after the edit every x moves by the same amount; the tab ends on a stop,
  // and from there on every x moves by the difference of the stops (tabs after it keep it).
  bool tabSeen = false;
  for (; it + 1 != old.end(); ++it) {
    if (!tabSeen && it->tab) {
      const std::int64_t end = newLs + (it + 1)->offset + delta;
      std::int64_t tab = newLs + it->offset + delta;
      while (tab < end && doc_.At(tab) != '\t') ++tab;
      const qreal oldX = Measure(newLs + it->offset + delta, tab, it->x);
      const qreal newX = Measure(newLs + it->offset + delta, tab, it->x + shift);
      const GlyphTable& g = *glyphs_;
      shift = (newX + g.AdvanceAt('\t', newX)) - (oldX + g.AdvanceAt('\t', oldX));
      tabSeen = true;
    }
    const Mark& next = *(it + 1);
    into.marks.push_back({next.offset + delta, next.x + shift, next.tab});
  }
}

size_t ViewLayout::Footprint() const {
  size_t bytes = rows_.Footprint();
  for (const auto& [line, m] : memory_) {
    bytes += m.rowStarts.capacity() * sizeof(m.rowStarts[0]);
    bytes += m.marks.capacity() * sizeof(m.marks[0]);
  }
  return bytes;
}

qreal ViewLayout::LongestWidth() { return widest_.Known() ? widest_.Widest() : widestEstimate_; }

void ViewLayout::EstimateLongest(std::int64_t firstLine, std::int64_t count) {
  if (widest_.Known()) return;
  qreal widest = 0;
  const std::int64_t last = std::min(doc_.LineCount(), firstLine + count);
  for (std::int64_t line = firstLine; line < last; ++line) {
    const std::int64_t start = doc_.LineStart(line);
    widest = std::max(widest, Measure(start, std::min(doc_.LineEnd(line), start + kLongLine), 0));
  }
  widestEstimate_ = widest;
}

void ViewLayout::ComputeLongest() {
  nextToMeasure_ = -1;
  ComputeLongestFor(-1);
}

bool ViewLayout::ComputeLongestFor(qint64 budgetMs) {
  if (nextToMeasure_ < 0) {
    nextToMeasure_ = 0;
    measured_.Start();
    measuredLong_.clear();
  }
  QElapsedTimer clock;
  clock.start();
  const std::int64_t count = doc_.LineCount();
  // The clock is read every so many lines: reading it costs more than a short line.
  constexpr std::int64_t kLinesBetweenClocks = 256;
  for (std::int64_t& line = nextToMeasure_; line < count; line += kLinesBetweenClocks) {
    if (budgetMs >= 0 && line > 0 && clock.elapsed() >= budgetMs) return false;
    AddWidths(line, std::min(count, line + kLinesBetweenClocks) - 1, measured_, measuredLong_);
  }
  nextToMeasure_ = -1;
  widest_ = std::move(measured_);
  longWidths_ = std::move(measuredLong_);
  measured_.Clear();
  measuredLong_.clear();
  return true;
}

// ---- UTF-8 ----

size_t ViewLayout::ClusterIn(std::string_view bytes, qreal x, qreal* advance,
                             char32_t* first) const {
  const int length = Utf8Text::SequenceLength(bytes);
  if (length == 0) {
    *first = QChar::ReplacementCharacter;
    *advance = widths_->Box();
    return 1;
  }
  const char32_t c = Utf8Characters::CodePoint(bytes, length);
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
    const char32_t n = Utf8Characters::CodePoint(bytes.substr(end), l);
    const bool flag = indicator && cluster.isEmpty() && n >= 0x1F1E6 && n <= 0x1F1FF;
    if (n < 0x20 || !(Utf8Characters::Extends(n) || joined || flag)) break;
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
  std::int64_t p = Utf8Characters::CharacterStart(doc_, pos);
  if (p < pos) p += Utf8Characters::LengthAt(doc_, p);
  const std::int64_t limit = std::min(doc_.Size(), p + 256);
  while (p < limit) {
    char32_t c = 0, before = 0;
    bool valid = false;
    const int length = Utf8Characters::LengthAt(doc_, p, &c, &valid);
    Utf8Characters::LengthAt(doc_, Utf8Characters::CharacterStart(doc_, p - 1), &before);
    if (!valid || c < 0x20 || !(Utf8Characters::Extends(c) || before == 0x200D)) break;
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
    const bool wide = Utf8Characters::IsWide(c);
    if (x + advance > width_ && p > start) return wide || lastBreak <= start ? p : lastBreak;
    x += advance;
    p = next;
    if (wide) lastBreak = p;
  }
  return lineEnd;
}

qreal ViewLayout::MeasureRunUtf8(std::string_view run, qreal x) const {
  qreal advance = 0;
  char32_t first = 0;
  for (size_t i = 0; i < run.size();) {
    i += ClusterIn(run.substr(i), x, &advance, &first);
    x += advance;
  }
  return x;
}

ViewLayout::Stretch ViewLayout::LongStretch(const Row& row, const LineMemory& m, size_t k) const {
  // A long line is shaped between its marks, each end moved to a cluster start.
  const std::int64_t to = k + 1 < m.marks.size() ? row.start + m.marks[k + 1].offset : row.end;
  return Stretch{ClusterBoundary(row.start + m.marks[k].offset),
                 ClusterBoundary(std::min(row.end, to)), m.marks[k].x};
}

ViewLayout::Stretch ViewLayout::StretchAt(const Row& row, std::int64_t pos) {
  if (wrap_ || !IsLong(row.line)) return {row.start, row.end, 0};
  LineMemory& m = Memory(row.line);
  const std::int64_t rel = std::clamp<std::int64_t>(pos - row.start, 0, row.end - row.start);
  ExtendMarks(m, row.start, std::min(rel + kMarkStep, row.end - row.start));
  const size_t k = size_t(&MarkBefore(m, rel) - m.marks.data());
  const Stretch s = LongStretch(row, m, k);
  // A position inside the cluster the mark cuts belongs to the stretch before.
  return pos < s.from && k > 0 ? LongStretch(row, m, k - 1) : s;
}

ViewLayout::Stretch ViewLayout::StretchAtX(const Row& row, qreal x) {
  if (wrap_ || !IsLong(row.line)) return {row.start, row.end, 0};
  LineMemory& m = Memory(row.line);
  const std::int64_t length = row.end - row.start;
  while (m.marks.back().x <= x && m.marks.back().offset + kMarkStep <= length)
    AppendMark(m, row.start, m.marks.back().offset + kMarkStep);
  // One more mark, so the stretch found has its end.
  if (m.marks.back().offset + kMarkStep <= length)
    AppendMark(m, row.start, m.marks.back().offset + kMarkStep);
  const auto it = std::upper_bound(m.marks.begin(), m.marks.end(), x,
                                   [](qreal v, const Mark& k) { return v < k.x; });
  const size_t k = it == m.marks.begin() ? 0 : size_t(it - m.marks.begin()) - 1;
  return LongStretch(row, m, k);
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
