// Find Next against the obvious search: every start position tried in order, bytes compared
// through the case table one by one (in a UTF-8 text ignoring case: the characters there, decoded
// by Qt, compared by their simple case folding); and Replace All, in steps as the window runs
// it, against the obvious left-to-right replacement. Input: direction, case and encoding bits
// (the top bit: UTF-8), selection start and
// length (the length also picks Replace All's step), the search text, then the text (optionally
// repeated, so long inputs that push the fast search into its fallback are reachable).
#include <QList>
#include <QString>

#include "core/CaseFold.h"
#include "core/FindEngine.h"
#include "core/JobProgress.h"
#include "core/ReplaceAll.h"
#include "fuzz/FuzzSupport.h"

using namespace kestrove;

namespace {

constexpr size_t kMaxText = 64 * 1024;

// A folding that changes a character's length in bytes is not made.
bool SameIgnoringCaseUtf8(const std::string& piece, const std::string& what) {
  const QString a = QString::fromUtf8(piece.data(), qsizetype(piece.size()));
  if (a.toUtf8() != QByteArray::fromStdString(piece)) return false;
  const QList<uint> x = a.toUcs4(), y = QString::fromUtf8(what.data(), qsizetype(what.size())).toUcs4();
  if (x.size() != y.size()) return false;
  const auto length = [](char32_t c) { return QString::fromUcs4(&c, 1).toUtf8().size(); };
  for (qsizetype i = 0; i < x.size(); ++i) {
    if (x[i] == y[i]) continue;
    const char32_t f = QChar::toCaseFolded(char32_t(x[i]));
    if (f != QChar::toCaseFolded(char32_t(y[i])) || length(f) != length(x[i]) ||
        length(x[i]) != length(y[i]))
      return false;
  }
  return true;
}

bool utf8 = false;  // the text of this input is UTF-8

bool MatchesAt(const std::string& text, size_t at, const std::string& what, bool matchCase) {
  if (utf8 && !matchCase) return SameIgnoringCaseUtf8(text.substr(at, what.size()), what);
  for (size_t k = 0; k < what.size(); ++k) {
    const unsigned char t = text[at + k], w = what[k];
    if (matchCase ? t != w : CaseFold::Fold(t) != CaseFold::Fold(w)) return false;
  }
  return true;
}

std::int64_t Reference(const std::string& text, std::int64_t selStart, std::int64_t selLength,
                       const std::string& what, bool down, bool matchCase) {
  const auto n = std::int64_t(text.size()), m = std::int64_t(what.size());
  if (m == 0) return 0;
  const std::int64_t s = std::clamp<std::int64_t>(selStart, 0, n);
  const std::int64_t l = std::clamp<std::int64_t>(selLength, 0, n - s);
  if (down) {
    for (std::int64_t i = s + l; i + m <= n; ++i)
      if (MatchesAt(text, size_t(i), what, matchCase)) return i + 1;
  } else {
    for (std::int64_t i = s - m; i >= 0; --i)
      if (MatchesAt(text, size_t(i), what, matchCase)) return i + 1;
  }
  return 0;
}

// Every occurrence from the left, never overlapping, replaced by "<>".
std::string ReferenceReplace(const std::string& text, const std::string& what, bool matchCase,
                             std::int64_t& count) {
  std::string out;
  count = 0;
  for (size_t i = 0; i < text.size();) {
    if (!what.empty() && i + what.size() <= text.size() && MatchesAt(text, i, what, matchCase)) {
      out += "<>";
      i += what.size();
      ++count;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const std::uint8_t flags = in.Byte();
  const std::int64_t selStart = in.Int16();
  const std::int64_t selLength = in.Int16();
  std::string what = in.Bytes(in.Byte() % 64);
  std::string text = in.Rest();
  const size_t repeats = (flags >> 3) & 15;  // 0..15
  utf8 = (flags & 0x80) != 0;
  const TextEncoding encoding = utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1253;
  // A search text in UTF-8 comes from the find box: always valid.
  if (utf8) what = QString::fromUtf8(what.data(), qsizetype(what.size())).toStdString();
  if (repeats > 1 && !text.empty()) {
    const std::string unit = text;
    while (text.size() + unit.size() <= kMaxText && text.size() < unit.size() * repeats)
      text += unit;
  }
  // Selections far into a long text, too.
  const std::int64_t scale = (flags & 4) ? 97 : 1;

  FindSettings settings;
  const bool down = (flags & 1) != 0;
  settings.direction = down ? SearchDirection::kDown : SearchDirection::kUp;
  settings.options.setFlag(SearchOption::kMatchCase, (flags & 2) != 0);
  const std::int64_t found = FindNext(text, selStart * scale, selLength, what, settings, encoding);
  FUZZ_CHECK(found == Reference(text, selStart * scale, selLength, what, down,
                                settings.MatchCase()));
  // A slice at a time (as a search on a worker thread goes), with slices small enough that
  // occurrences straddle them: the same answer, and every position counted once when nothing
  // was found; a search asked to stop stops.
  settings.options.setFlag(SearchOption::kWrapAround, (selStart & 0x100) != 0);
  const std::int64_t whole = FindNext(text, selStart * scale, selLength, what, settings, encoding);
  JobProgress progress;
  const size_t slice = 1 + size_t((selStart ^ selLength) & 63);
  const std::optional<std::int64_t> sliced =
      FindNext(text, selStart * scale, selLength, what, settings, encoding, progress, slice);
  FUZZ_CHECK(sliced && *sliced == whole);
  FUZZ_CHECK(progress.Done() <= progress.Total());
  FUZZ_CHECK(whole != 0 || progress.Done() == progress.Total());
  JobProgress stopped;
  stopped.AskToStop();
  const std::optional<std::int64_t> none =
      FindNext(text, selStart * scale, selLength, what, settings, encoding, stopped, slice);
  FUZZ_CHECK(!none || stopped.Total() == 0);

  ReplaceAll job(text, what, "<>", settings.MatchCase(), encoding);
  const size_t step = 1 + size_t(selLength & 0x3FF);
  while (!job.Step(step)) {
  }
  std::int64_t count = 0;
  const std::string expected = ReferenceReplace(text, what, settings.MatchCase(), count);
  FUZZ_CHECK(job.Count() == count);
  const auto from = size_t(job.SpanStart()), to = size_t(job.SpanEnd());
  FUZZ_CHECK(from <= to && to <= text.size());
  FUZZ_CHECK(text.substr(0, from) + job.TakeReplacement() + text.substr(to) == expected);
  return 0;
}
