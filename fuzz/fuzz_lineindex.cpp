// The line index of the Go To dialog against a plain scan of the text: built whole or in slices
// of any size, the lines found for every caret position, each line's start, and the reading of
// a typed line number.
#include <limits>
#include <vector>

#include "core/LineIndex.h"
#include "fuzz/FuzzSupport.h"

using namespace kestrove;

namespace {

// Entry k (k >= 1): the 1-based position of the CR of the k-th CR LF pair.
std::vector<std::int32_t> ReferenceStarts(const std::string& text) {
  std::vector<std::int32_t> starts{0};
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '\r' && text[i + 1] == '\n') starts.push_back(std::int32_t(i + 1));
  return starts;
}

std::int32_t ReferenceNumber(const QString& entry) {
  QString t = entry;
  while (!t.isEmpty() && t.front().isSpace()) t.remove(0, 1);
  while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
  if (t.isEmpty()) return 0;
  long long value = 0;
  for (QChar c : t) {
    if (c.unicode() < '0' || c.unicode() > '9') return 0;
    value = value * 10 + (c.unicode() - '0');
    if (value > std::numeric_limits<std::int32_t>::max()) return 0;
  }
  return std::int32_t(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const size_t slice = 1 + in.Byte();
  const std::string text = in.Rest();

  const std::vector<std::int32_t> expected = ReferenceStarts(text);
  const LineIndex whole = BuildLineIndex(text);
  FUZZ_CHECK(whole.LineStarts == expected);
  FUZZ_CHECK(whole.LineCount == std::int32_t(expected.size()));

  LineIndexBuilder builder(text);
  size_t end = 0;
  while (!builder.ScanTo(end += slice)) FUZZ_CHECK(builder.Scanned() == end);
  FUZZ_CHECK(builder.Scanned() == text.size());
  FUZZ_CHECK(builder.Take().LineStarts == expected);

  // A caret's line: 1 + the CR LF pairs that lie wholly before it.
  std::int32_t expectedLine = 1;
  for (size_t caret = 0; caret <= text.size(); ++caret) {
    if (caret >= 2 && text[caret - 2] == '\r' && text[caret - 1] == '\n') ++expectedLine;
    const std::int32_t line = ProposeLine(whole.LineStarts, std::int64_t(caret));
    FUZZ_CHECK(line == expectedLine);
    // The line's start lies at or before the caret, and the next line's after it.
    FUZZ_CHECK(LineStartPosition(whole.LineStarts, line) <= std::int64_t(caret));
    if (line < whole.LineCount)
      FUZZ_CHECK(LineStartPosition(whole.LineStarts, line + 1) > std::int64_t(caret));
  }
  for (std::int32_t line = 2; line <= whole.LineCount; ++line) {
    const std::int64_t start = LineStartPosition(whole.LineStarts, line);
    FUZZ_CHECK(start >= 2 && text[size_t(start - 2)] == '\r' && text[size_t(start - 1)] == '\n');
  }

  const QString entry = QString::fromUtf8(text.data(), qsizetype(std::min<size_t>(text.size(), 24)));
  FUZZ_CHECK(ReadLineNumber(entry) == ReferenceNumber(entry));
  return 0;
}
