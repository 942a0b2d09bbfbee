#include "textview/widget/TextMotion.h"

#include <QChar>

#include "core/CodePage.h"

namespace kestrove::TextMotion {

namespace {

enum class Kind { Blank, Word, Punctuation, Break };

QChar CharAt(const TextDocument& doc, std::int64_t pos) {
  return QChar(CodePage::ToUnicode(doc.At(pos)));
}

bool IsApostrophe(QChar c) { return c == u'\'' || c == u'\u2019'; }

// An apostrophe between letters ("don't") or a point between digits ("12.5") belongs to the
// word around it, so that a word step or a double click takes the whole of it.
bool JoinsWord(const TextDocument& doc, std::int64_t pos, QChar c) {
  if (pos <= 0 || pos + 1 >= doc.Size()) return false;
  const QChar before = CharAt(doc, pos - 1), after = CharAt(doc, pos + 1);
  if (IsApostrophe(c)) return before.isLetter() && after.isLetter();
  if (c == u'.') return before.isDigit() && after.isDigit();
  return false;
}

Kind KindAt(const TextDocument& doc, std::int64_t pos) {
  const unsigned char b = doc.At(pos);
  if (b == ' ' || b == '\t' || b == 0) return Kind::Blank;
  if (b == '\n' || b == '\r') return Kind::Break;
  const QChar c = CharAt(doc, pos);
  if (c.isLetterOrNumber() || c == u'_' || JoinsWord(doc, pos, c)) return Kind::Word;
  return Kind::Punctuation;
}

// Bounded scans: a run of one kind longer than this ends a step anyway, so a word move in a
// megabyte without blanks does not walk all of it.
constexpr std::int64_t kMaxRun = 1 << 20;

}  // namespace

std::int64_t NextChar(const TextDocument& doc, std::int64_t pos) {
  if (pos >= doc.Size()) return doc.Size();
  return doc.IsCrLfAt(pos) ? pos + 2 : pos + 1;
}

std::int64_t PreviousChar(const TextDocument& doc, std::int64_t pos) {
  if (pos <= 0) return 0;
  return doc.IsCrLfAt(pos - 2) ? pos - 2 : pos - 1;
}

std::int64_t NextWord(const TextDocument& doc, std::int64_t pos) {
  const std::int64_t size = doc.Size();
  if (pos >= size) return size;
  const Kind k = KindAt(doc, pos);
  if (k == Kind::Break) return NextChar(doc, pos);
  const std::int64_t limit = std::min(size, pos + kMaxRun);
  if (k != Kind::Blank)
    while (pos < limit && KindAt(doc, pos) == k) ++pos;
  while (pos < limit && KindAt(doc, pos) == Kind::Blank) ++pos;
  return pos;
}

std::int64_t PreviousWord(const TextDocument& doc, std::int64_t pos) {
  if (pos <= 0) return 0;
  const std::int64_t limit = std::max<std::int64_t>(0, pos - kMaxRun);
  while (pos > limit && KindAt(doc, pos - 1) == Kind::Blank) --pos;
  if (pos == 0) return 0;
  const Kind k = KindAt(doc, pos - 1);
  if (k == Kind::Break) return PreviousChar(doc, pos);
  while (pos > limit && KindAt(doc, pos - 1) == k) --pos;
  return pos;
}

void WordAround(const TextDocument& doc, std::int64_t pos, std::int64_t* from, std::int64_t* to) {
  const std::int64_t size = doc.Size();
  std::int64_t a = pos, b = pos;
  if (pos < size && KindAt(doc, pos) != Kind::Break) {
    const Kind k = KindAt(doc, pos);
    while (a > 0 && pos - a < kMaxRun && KindAt(doc, a - 1) == k) --a;
    while (b < size && b - pos < kMaxRun && KindAt(doc, b) == k) ++b;
  } else if (pos > 0 && KindAt(doc, pos - 1) != Kind::Break) {
    return WordAround(doc, pos - 1, from, to);
  }
  *from = a;
  *to = b;
}

}  // namespace kestrove::TextMotion
