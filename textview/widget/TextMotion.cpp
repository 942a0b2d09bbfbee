#include "textview/widget/TextMotion.h"

#include <QChar>

#include "core/CodePage.h"
#include "textview/widget/GraphemeClusters.h"
#include "textview/widget/Utf8Characters.h"

namespace kestrove::TextMotion {

namespace {

enum class Kind { Blank, Word, Punctuation, Break };

// Walks the text character by character: a byte in Windows-1253, a sequence in UTF-8.
struct Walker {
  const TextDocument& doc;
  bool utf8;

  QChar::Category CategoryAt(std::int64_t pos) const { return QChar::category(CharAt(pos)); }
  char32_t CharAt(std::int64_t pos) const {
    if (!utf8) return CodePage::ToUnicode(doc.At(pos));
    char32_t c = 0;
    bool valid = false;
    Utf8Characters::LengthAt(doc, pos, &c, &valid);
    return valid ? c : char32_t(QChar::ReplacementCharacter);
  }
  std::int64_t Next(std::int64_t pos) const {
    return utf8 ? pos + Utf8Characters::LengthAt(doc, pos) : pos + 1;
  }
  std::int64_t Previous(std::int64_t pos) const {
    return utf8 ? Utf8Characters::CharacterStart(doc, pos - 1) : pos - 1;
  }
};

bool IsApostrophe(char32_t c) { return c == u'\'' || c == 0x2019; }

bool IsLetter(char32_t c) { return QChar::isLetter(c); }

// An apostrophe between letters ("don't") or a point between digits ("12.5") belongs to the
// word around it, so that a word step or a double click takes the whole of it.
bool JoinsWord(const Walker& w, std::int64_t pos, char32_t c) {
  if (!IsApostrophe(c) && c != u'.') return false;
  const std::int64_t after = w.Next(pos);
  if (pos <= 0 || after >= w.doc.Size()) return false;
  const char32_t before = w.CharAt(w.Previous(pos)), next = w.CharAt(after);
  if (IsApostrophe(c)) return IsLetter(before) && IsLetter(next);
  return QChar::isDigit(before) && QChar::isDigit(next);
}

Kind KindAt(const Walker& w, std::int64_t pos) {
  const unsigned char b = w.doc.At(pos);
  if (b == ' ' || b == '\t' || b == 0) return Kind::Blank;
  if (b == '\n' || b == '\r') return Kind::Break;
  const char32_t c = w.CharAt(pos);
  if (QChar::isLetterOrNumber(c) || c == u'_' || JoinsWord(w, pos, c)) return Kind::Word;
  if (w.utf8 && Utf8Characters::Extends(c) && c != 0x200D) return Kind::Word;  // an accent
  return Kind::Punctuation;
}

// Bounded scans: a run of one kind longer than this ends a step anyway, so a word move in a
// megabyte without blanks does not walk all of it.
constexpr std::int64_t kMaxRun = 1 << 20;
// The longest grapheme cluster looked for, in bytes.
constexpr std::int64_t kMaxCluster = 256;

// The grapheme boundary after (or before) `pos` in UTF-8, from the bytes around it.
std::int64_t ClusterStep(const TextDocument& doc, std::int64_t pos, bool forward) {
  const std::int64_t from =
      forward ? pos : Utf8Characters::CharacterStart(doc, std::max<std::int64_t>(0, pos - kMaxCluster));
  const std::int64_t to = forward ? std::min(doc.Size(), pos + kMaxCluster) : pos;
  const WipedBytes bytes = doc.WipedSlice(from, to);
  const Utf8Characters::Decoded d = Utf8Characters::Decode(std::string_view(bytes.data(), bytes.size()), false);
  if (d.text.isEmpty())
    return forward ? std::min(doc.Size(), pos + 1) : std::max<std::int64_t>(0, pos - 1);
  // Forward: the second cluster's start (the end when there is one only); back: the last one's.
  qsizetype unit = forward ? d.text.size() : 0;
  GraphemeClusters::ForEachStart(d.text, [&](qsizetype start) {
    if (forward ? start > 0 && unit == d.text.size() : start < d.text.size()) unit = start;
  });
  return from + d.offsets[size_t(unit)];
}

}  // namespace

std::int64_t NextChar(const TextDocument& doc, std::int64_t pos, TextEncoding encoding) {
  if (pos >= doc.Size()) return doc.Size();
  if (doc.IsCrLfAt(pos)) return pos + 2;
  // An ASCII character followed by another is a cluster of its own.
  if (encoding == TextEncoding::Utf8 &&
      (doc.At(pos) >= 0x80 || (pos + 1 < doc.Size() && doc.At(pos + 1) >= 0x80)))
    return ClusterStep(doc, pos, true);
  return pos + 1;
}

std::int64_t PreviousChar(const TextDocument& doc, std::int64_t pos, TextEncoding encoding) {
  if (pos <= 0) return 0;
  if (doc.IsCrLfAt(pos - 2)) return pos - 2;
  if (encoding == TextEncoding::Utf8 && doc.At(pos - 1) >= 0x80) return ClusterStep(doc, pos, false);
  return pos - 1;
}

std::int64_t NextWord(const TextDocument& doc, std::int64_t pos, TextEncoding encoding) {
  const Walker w{doc, encoding == TextEncoding::Utf8};
  const std::int64_t size = doc.Size();
  if (pos >= size) return size;
  const Kind k = KindAt(w, pos);
  if (k == Kind::Break) return NextChar(doc, pos, encoding);
  const std::int64_t limit = std::min(size, pos + kMaxRun);
  if (k != Kind::Blank)
    while (pos < limit && KindAt(w, pos) == k) pos = w.Next(pos);
  while (pos < limit && KindAt(w, pos) == Kind::Blank) pos = w.Next(pos);
  return std::min(pos, size);
}

std::int64_t PreviousWord(const TextDocument& doc, std::int64_t pos, TextEncoding encoding) {
  const Walker w{doc, encoding == TextEncoding::Utf8};
  if (pos <= 0) return 0;
  const std::int64_t limit = std::max<std::int64_t>(0, pos - kMaxRun);
  while (pos > limit && KindAt(w, w.Previous(pos)) == Kind::Blank) pos = w.Previous(pos);
  if (pos == 0) return 0;
  const Kind k = KindAt(w, w.Previous(pos));
  if (k == Kind::Break) return PreviousChar(doc, pos, encoding);
  while (pos > limit && KindAt(w, w.Previous(pos)) == k) pos = w.Previous(pos);
  return pos;
}

void WordAround(const TextDocument& doc, std::int64_t pos, std::int64_t* from, std::int64_t* to,
                TextEncoding encoding) {
  const Walker w{doc, encoding == TextEncoding::Utf8};
  const std::int64_t size = doc.Size();
  if (w.utf8 && pos < size) pos = Utf8Characters::CharacterStart(doc, pos);
  std::int64_t a = pos, b = pos;
  if (pos < size && KindAt(w, pos) != Kind::Break) {
    const Kind k = KindAt(w, pos);
    while (a > 0 && pos - a < kMaxRun && KindAt(w, w.Previous(a)) == k) a = w.Previous(a);
    while (b < size && b - pos < kMaxRun && KindAt(w, b) == k) b = w.Next(b);
  } else if (pos > 0 && KindAt(w, w.Previous(pos)) != Kind::Break) {
    return WordAround(doc, w.Previous(pos), from, to, encoding);
  }
  *from = a;
  *to = std::min(b, size);
}

}  // namespace kestrove::TextMotion
