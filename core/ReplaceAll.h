#pragma once
#include <cstdint>
#include <string_view>

#include "core/Bytes.h"
#include "core/Searcher.h"

namespace kestrove {

// Replace All over a text's bytes (code page or UTF-8, as Searcher reads them): every occurrence of the search text, found from the start
// of the text to its end, becomes the replacement. Occurrences never overlap: the search goes on
// after the end of the one just replaced ("aaa" with "aa" replaced by "b" gives "ba"), and a
// replacement is never searched again. Letter case as Find ignores or matches it (CaseFold.h).
//
// The work goes in steps, so a caller can show progress and stop between them; the text must
// stay as it is until the last step. The result is the one stretch of the text from the first
// occurrence to the end of the last and what that stretch becomes: the caller puts it in place
// as one edit, and the bytes before and after it are never copied.
class ReplaceAll {
 public:
  ReplaceAll(std::string_view text, std::string_view findWhat, std::string_view replaceWith,
             bool matchCase, TextEncoding encoding = TextEncoding::Windows1253);

  // Goes on through about `bytes` more of the text (to its end at most); true when done.
  bool Step(size_t bytes);
  bool Done() const { return pos_ >= text_.size(); }
  // How much of the text has been gone through, 0 to 1.
  double Progress() const;

  std::int64_t Count() const { return count_; }
  // The stretch that changes: from the first occurrence to the end of the last. Empty (0, 0)
  // when nothing was found.
  std::int64_t SpanStart() const { return spanStart_; }
  std::int64_t SpanEnd() const { return spanEnd_; }
  // What the stretch becomes; taken once, after the last step.
  Bytes TakeReplacement() { return std::move(out_); }

 private:
  std::string_view text_;
  std::string_view replaceWith_;
  Searcher searcher_;
  size_t pos_ = 0;  // the search goes on from here; everything before it is done
  std::int64_t count_ = 0;
  std::int64_t spanStart_ = 0;
  std::int64_t spanEnd_ = 0;
  Bytes out_;
};

// All of it in one go: the whole text with every occurrence replaced, and how many there were.
struct ReplacedText {
  Bytes text;
  std::int64_t count = 0;
};
ReplacedText ReplaceAllIn(std::string_view text, std::string_view findWhat,
                          std::string_view replaceWith, bool matchCase,
                          TextEncoding encoding = TextEncoding::Windows1253);

}  // namespace kestrove
