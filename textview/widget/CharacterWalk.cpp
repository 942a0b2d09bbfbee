#include "textview/widget/CharacterWalk.h"

#include <algorithm>
#include <cstring>

#include "core/Utf8Text.h"
#include "textview/widget/GraphemeClusters.h"
#include "textview/widget/Utf8Characters.h"

namespace kestrove {

namespace {

using Before = CharacterWalk::Before;

// A stretch held for Qt's grapheme rules is counted once it grows this long even when its last
// boundary is not known yet (its last cluster is carried over), so no pass of a step holds more.
constexpr std::int64_t kHeldMost = 4096;

// Letters, digits, blanks and signs that never join the characters around them: no marks,
// joiners, emoji, Hangul or prefixes among them. A boundary lies between any two of them.
bool StandsAlone(char32_t c) {
  if (c < 0x300) return c != 0xA9 && c != 0xAE;  // (c) and (R) may start an emoji sequence
  return (c >= 0x370 && c <= 0x482) ||             // Greek, Coptic, Cyrillic
         (c >= 0x48A && c <= 0x52F) ||             // more Cyrillic
         (c >= 0x5D0 && c <= 0x5EA) ||             // Hebrew letters
         (c >= 0x621 && c <= 0x64A) ||             // Arabic letters
         (c >= 0x1E00 && c <= 0x1FFF) ||           // Latin Extended Additional, Greek Extended
         (c >= 0x2010 && c <= 0x2027) ||           // dashes, quotes, bullets, ellipsis
         (c >= 0x2030 && c <= 0x203B) || (c >= 0x203D && c <= 0x2048) ||
         (c >= 0x20A0 && c <= 0x20C0) ||           // currency signs
         (c >= 0x3041 && c <= 0x3096) || (c >= 0x30A1 && c <= 0x30FA) ||  // kana
         (c >= 0x4E00 && c <= 0x9FFF) ||           // CJK ideographs
         (c >= 0xFF01 && c <= 0xFF5E);             // full-width forms
}

Before KindOf(char32_t c, bool valid) {
  if (!valid) return Before::kPlain;  // a byte beginning no sequence: a box of its own
  if (c == u'\r') return Before::kCr;
  if (c == u'\n') return Before::kLf;
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0xAD) return Before::kControl;
  if (StandsAlone(c)) return Before::kPlain;
  return GraphemeClusters::IsPrepend(c) ? Before::kPrepend : Before::kComplex;
}

// Whether a boundary certainly lies between `before` and a character of kind `next`, whatever
// else surrounds them (Unicode's rules GB3 to GB5 and GB999; the others need a mark, a joiner,
// Hangul, an emoji or a prefix on one side).
bool CertainBoundary(Before before, Before next) {
  switch (before) {
    case Before::kNothing:
    case Before::kControl:
    case Before::kLf:
      return true;
    case Before::kCr:
      return next != Before::kLf;
    default:
      break;
  }
  if (next == Before::kControl || next == Before::kCr || next == Before::kLf) return true;
  return next == Before::kPlain && before != Before::kPrepend;
}

// Looked at around a position whose boundary the kinds alone do not tell.
constexpr std::int64_t kContextBytes = 64;

}  // namespace

CharacterWalk::CharacterWalk(const TextDocument& doc, TextEncoding encoding, Point from,
                             std::int64_t to)
    : doc_(doc), utf8_(encoding == TextEncoding::Utf8), to_(std::min(to, doc.Size())), at_(from) {
  at_.pos = std::clamp<std::int64_t>(at_.pos, 0, to_);
}

CharacterWalk::Point CharacterWalk::Walk(const TextDocument& doc, TextEncoding encoding,
                                         Point from, std::int64_t to) {
  CharacterWalk walk(doc, encoding, from, to);
  while (!walk.Step(std::int64_t(1) << 40)) {
  }
  return walk.At();
}

std::optional<std::int64_t> CharacterWalk::QuickCount(const TextDocument& doc,
                                                      TextEncoding encoding, std::int64_t from,
                                                      std::int64_t to) {
  if (encoding == TextEncoding::Utf8) return std::nullopt;
  const LineBreakCounts& breaks = doc.LineBreaks();
  if (breaks.crLf == 0) return to - from;
  if (breaks.lf > 0 || breaks.cr > 0 || doc.IsCrLfAt(from - 1) || doc.IsCrLfAt(to - 1))
    return std::nullopt;
  // Every line break is a pair, one character of two bytes: one per line start passed.
  return to - from - (doc.LineOf(to) - doc.LineOf(from));
}

bool CharacterWalk::ClearBoundary(const TextDocument& doc, TextEncoding encoding,
                                  std::int64_t pos) {
  if (pos <= 0 || pos >= doc.Size()) return true;
  if (encoding != TextEncoding::Utf8) return !doc.IsCrLfAt(pos - 1);
  const auto kindAt = [&doc](std::int64_t at) {
    char32_t c = 0;
    bool valid = false;
    Utf8Characters::LengthAt(doc, at, &c, &valid);
    return KindOf(c, valid);
  };
  const std::int64_t previous = Utf8Characters::CharacterStart(doc, pos - 1);
  if (Utf8Characters::CharacterStart(doc, pos) != pos) return false;  // inside a sequence
  if (CertainBoundary(kindAt(previous), kindAt(pos))) return true;
  // Qt's rules over the characters around it.
  const std::int64_t from =
      Utf8Characters::CharacterStart(doc, std::max<std::int64_t>(0, pos - kContextBytes));
  const WipedBytes bytes = doc.WipedSlice(from, std::min(doc.Size(), pos + kContextBytes));
  const Utf8Characters::Decoded decoded =
      Utf8Characters::Decode(std::string_view(bytes.data(), bytes.size()), false);
  const qsizetype unit = decoded.UnitOf(pos - from);
  bool boundary = false;
  GraphemeClusters::ForEachStart(decoded.text,
                                 [&](qsizetype start) { boundary = boundary || start == unit; });
  return boundary;
}

bool CharacterWalk::Step(std::int64_t bytes) {
  const std::int64_t until = std::min(to_, at_.pos + std::max<std::int64_t>(bytes, 1));
  if (utf8_)
    StepUtf8(until);
  else
    StepCodePage(until);
  return Done();
}

void CharacterWalk::StepCodePage(std::int64_t until) {
  // One byte, one character; the LF of a CR LF pair adds none.
  while (at_.pos < until) {
    const std::string_view run = doc_.Run(at_.pos, until - at_.pos);
    const char* p = run.data();
    const char* end = p + run.size();
    if (at_.before == Before::kCr && *p == '\n') {
      ++p;
      at_.before = Before::kLf;
    }
    std::int64_t pairs = 0;
    for (const char* cr = p; cr < end; ++cr) {
      cr = static_cast<const char*>(std::memchr(cr, '\r', size_t(end - cr)));
      if (!cr) break;
      pairs += cr + 1 < end && cr[1] == '\n';
    }
    at_.characters += end - p - pairs;
    at_.column -= pairs;
    while (const void* hit = std::memchr(p, '\t', size_t(end - p))) {
      const char* tab = static_cast<const char*>(hit);
      at_.column += tab - p;
      Tab();
      p = tab + 1;
    }
    at_.column += end - p;
    if (!run.empty()) {
      const char last = run.back();
      at_.before = last == '\r' ? Before::kCr : last == '\n' ? Before::kLf : Before::kPlain;
    }
    at_.pos += std::int64_t(run.size());
  }
}

void CharacterWalk::StepUtf8(std::int64_t until) {
  std::int64_t pos = at_.pos;
  const std::int64_t start = pos;   // a step starts where the last one stopped: at a boundary
  std::int64_t clusterStart = pos;  // the last certain boundary
  Before before = at_.before;
  while (pos < to_) {
    const std::string_view run = doc_.Run(pos, to_ - pos);
    const auto* p = reinterpret_cast<const unsigned char*>(run.data());
    const size_t n = run.size();
    size_t i = 0;
    while (i < n) {
      const unsigned char b = p[i];
      // Printable ASCII after anything but a prefix: a character of its own, counted here.
      if (b >= 0x20 && b < 0x7F && held_ < 0 && before != Before::kPrepend &&
          before != Before::kNothing) {
        if (pos >= until) break;
        clusterStart = pos;
        ++at_.characters;
        ++at_.column;
        before = Before::kPlain;
        ++i;
        ++pos;
        continue;
      }
      // Letters of two bytes that stand alone (Latin, Greek, Cyrillic), likewise.
      if (b >= 0xC2 && b < 0xE0 && i + 1 < n && (p[i + 1] & 0xC0) == 0x80 && held_ < 0 &&
          before != Before::kPrepend && before != Before::kNothing) {
        const char32_t letter = char32_t(b & 0x1F) << 6 | (p[i + 1] & 0x3F);
        if (KindOf(letter, true) == Before::kPlain) {
          if (pos >= until) break;
          clusterStart = pos;
          ++at_.characters;
          ++at_.column;
          before = Before::kPlain;
          i += 2;
          pos += 2;
          continue;
        }
      }
      char32_t c = b;
      bool valid = true;
      int length = 1;
      if (b >= 0x80) {
        if (n - i >= 4 || pos + std::int64_t(n - i) >= to_) {
          length = Utf8Text::SequenceLength(run.substr(i));
          valid = length > 0;
          c = valid ? Utf8Characters::CodePoint(run.substr(i), length) : b;
          length = std::max(length, 1);
        } else {
          // A sequence across the gap of the buffer.
          length = Utf8Characters::LengthAt(doc_, pos, &c, &valid);
        }
      }
      const Before kind = KindOf(c, valid);
      if (before == Before::kCr && kind == Before::kLf) {
        // The LF of a CR LF pair: part of the CR's character.
      } else if (pos == start || CertainBoundary(before, kind)) {
        if (held_ >= 0) CountHeld(pos);
        if (pos >= until) break;
        clusterStart = pos;
        if (kind == Before::kComplex || kind == Before::kPrepend) {
          held_ = pos;
        } else {
          ++at_.characters;
          if (c == u'\t')
            Tab();
          else
            ++at_.column;
        }
      } else if (held_ < 0) {
        // The character counted at the last boundary may go on here: Qt's rules decide.
        held_ = clusterStart;
        --at_.characters;
        --at_.column;
      } else if (pos - held_ >= kHeldMost) {
        at_.pos = pos;  // for CountHeld, which leaves the last cluster held
        CountHeld(-1);
      }
      before = kind;
      i += size_t(length);
      pos += length;
    }
    if (i < n) break;  // stopped at `until`
  }
  if (pos >= to_ && held_ >= 0) CountHeld(to_);
  at_.pos = std::min(pos, to_);
  at_.before = before;
}

void CharacterWalk::CountHeld(std::int64_t end) {
  // end < 0: the stretch up to at_.pos, its last cluster left held (it may go on).
  const bool keepLast = end < 0;
  if (keepLast) end = at_.pos;
  const WipedBytes bytes = doc_.WipedSlice(held_, end);
  const Utf8Characters::Decoded decoded =
      Utf8Characters::Decode(std::string_view(bytes.data(), bytes.size()), false);
  qsizetype lastStart = 0;
  std::int64_t clusters = 0;
  GraphemeClusters::ForEachStart(decoded.text, [&](qsizetype start) {
    lastStart = start;
    ++clusters;
  });
  if (!keepLast) {
    held_ = -1;
  } else if (clusters > 1) {
    --clusters;
    held_ += decoded.offsets[size_t(lastStart)];
  } else {
    // One cluster longer than a stretch is held: counted as one, and a new one starts here.
    clusters = 1;
    held_ = end;
  }
  at_.characters += clusters;
  at_.column += clusters;
}

}  // namespace kestrove
