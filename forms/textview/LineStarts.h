#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrove {

class GapBuffer;

// Where the view's lines begin: at 0 and after every LF, whether the LF ends a CR LF pair or
// stands alone. The entries sit in an array with a gap at the last edit; entries after the gap
// are kept as distances from the end of the text, so an edit changes none of them and typing
// costs the distance moved since the previous edit.
class LineStarts {
 public:
  LineStarts() { Assign({}); }

  void Assign(std::string_view text);
  // Follows the replacement of `removed` bytes at `pos` by `inserted`.
  void Replace(std::int64_t pos, std::int64_t removed, std::string_view inserted);

  std::int64_t Count() const { return std::int64_t(starts_.size() - gapLength()); }
  std::int64_t Start(std::int64_t line) const {
    const size_t i = size_t(line);
    return i < gapStart_ ? starts_[i] : length_ - starts_[i + gapLength()];
  }
  // The line holding `pos` (0..text length).
  std::int64_t LineOf(std::int64_t pos) const;
  std::int64_t TextLength() const { return length_; }

 private:
  size_t gapLength() const { return gapEnd_ - gapStart_; }
  void MoveGap(size_t index);
  void Insert(std::int64_t start);

  std::vector<std::int64_t> starts_;
  size_t gapStart_ = 0;
  size_t gapEnd_ = 0;
  std::int64_t length_ = 0;
};

}  // namespace kestrove
