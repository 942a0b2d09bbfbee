#pragma once
#include <string>
#include <string_view>

#include "core/TextEncoding.h"

namespace kestrove {

// Utf8Text::Detect's verdict on a text told in pieces, in order, without keeping them: a reader
// of a large file tells it each piece as it reads it (on its own thread), and the verdict is
// ready when the last piece is in. A sequence cut by the end of a piece is finished with the
// start of the next.
class Utf8PieceCheck {
 public:
  void Feed(std::string_view piece);
  // As Detect(all the pieces joined) answers.
  TextEncoding Verdict() const;

 private:
  std::string start_;    // the first three bytes, for a byte-order mark
  std::string pending_;  // a sequence the last piece cut short
  bool wellFormed_ = true;
  bool high_ = false;  // a byte above 0x7F has been seen
};

}  // namespace kestrove
