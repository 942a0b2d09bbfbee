#pragma once
#include <cstdint>
#include <optional>

#include "core/TextEncoding.h"
#include "textview/model/TextDocument.h"

namespace kestrove {

// Counts the characters of a stretch of text as the view draws them, a piece at a time, so that
// a count over a gigabyte can be spread over many passes of the event loop.
//
// A character is what the caret steps over: in Windows-1253 a byte (a CR LF pair is one); in
// UTF-8 a grapheme cluster (a letter with its accents, an emoji sequence, CR LF), a byte that
// begins no sequence counting one. The walk also counts columns as the status bar shows them:
// one per character, a tab to the next stop.
//
// Most text is letters, digits, blanks and punctuation, which always stand alone: those are
// counted byte by byte. Only around anything else (marks, joiners, Hangul, emoji, scripts whose
// clusters the walk does not know) are the boundaries asked of Qt's grapheme rules, over the few
// bytes concerned.
class CharacterWalk {
 public:
  // Columns between tab stops, as the view draws tabs.
  static constexpr std::int64_t kTabColumns = 8;

  // What stood before a point of the walk, as far as the next boundary depends on it.
  enum class Before : std::uint8_t { kNothing, kPlain, kControl, kCr, kLf, kComplex, kPrepend };

  // A point the walk reached: always a boundary between characters, from which it can go on.
  struct Point {
    std::int64_t pos = 0;
    std::int64_t characters = 0;  // since the walk's first point
    std::int64_t column = 0;      // columns before pos, from where the first point's column was
    Before before = Before::kNothing;
  };

  // Walks [from.pos, to). `from.before` kNothing makes from.pos a boundary whatever precedes it.
  CharacterWalk(const TextDocument& doc, TextEncoding encoding, Point from, std::int64_t to);

  // Goes on over about `bytes` bytes (a little more, to end at a boundary); true once at `to`.
  bool Step(std::int64_t bytes);
  bool Done() const { return at_.pos >= to_; }
  // Where the walk stands; after the last step, the totals over the whole stretch.
  const Point& At() const { return at_; }

  // The whole walk at once.
  static Point Walk(const TextDocument& doc, TextEncoding encoding, Point from, std::int64_t to);

  // The characters of [from, to) without a walk, where the text's line breaks tell it: in
  // Windows-1253 without a CR LF pair in the text, or with nothing but CR LF pairs (and neither
  // end inside one). Nothing otherwise.
  static std::optional<std::int64_t> QuickCount(const TextDocument& doc, TextEncoding encoding,
                                                std::int64_t from, std::int64_t to);
  // Whether `pos` is a boundary between characters whatever text surrounds the two around it,
  // so that counts on either side of it add up.
  static bool ClearBoundary(const TextDocument& doc, TextEncoding encoding, std::int64_t pos);

 private:
  void StepCodePage(std::int64_t until);
  void StepUtf8(std::int64_t until);
  // Counts the stretch of clusters held back since `held_` by Qt's grapheme rules.
  void CountHeld(std::int64_t end);
  void Tab() { at_.column = (at_.column / kTabColumns + 1) * kTabColumns; }

  const TextDocument& doc_;
  bool utf8_;
  std::int64_t to_;
  Point at_;
  std::int64_t held_ = -1;  // the start of a stretch whose boundaries are not known yet; -1: none
};

}  // namespace kestrove
