#pragma once
#include <cstdint>

#include "core/TextEncoding.h"
#include "textview/model/TextDocument.h"

namespace kestrove {

// Positions of the text as assistive technology counts them: UTF-16 units, where the view counts
// bytes. In Windows-1253 they are the same; in UTF-8 the units are counted from the last place
// asked about (a screen reader asks about the text around the caret, again and again), so a
// question costs only the distance between the two.
class CharOffsets {
 public:
  explicit CharOffsets(const TextDocument& doc) : doc_(doc) {}

  std::int64_t ToUnits(std::int64_t pos, kestrove::TextEncoding encoding);
  // The start of the character holding unit `units`.
  std::int64_t ToPos(std::int64_t units, kestrove::TextEncoding encoding);
  std::int64_t TotalUnits(kestrove::TextEncoding encoding);
  // Must be told every change of the text.
  void Follow(const TextDocument::Change& change);

 private:
  // Units in [from, to), both character starts.
  std::int64_t Count(std::int64_t from, std::int64_t to) const;

  const TextDocument& doc_;
  std::int64_t pos_ = 0, units_ = 0;  // a known pair
  std::int64_t total_ = -1;            // -1: to be counted
};

}  // namespace kestrove
