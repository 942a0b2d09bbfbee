#pragma once
#include <QtGlobal>
#include <cstdint>
#include <map>

namespace kestrove {

// The width of the widest line, kept up to date from the widths of the lines an edit takes away
// and brings, without measuring the rest of the text again.
//
// Only the widest few widths are counted (how many lines have each): every line at least as
// wide as the floor is counted, the narrower ones are not. An edit removes the widths of the
// lines it changes and adds their new ones; only when every counted line is gone (the widest
// lines all deleted or narrowed below the floor) is the widest unknown, and the whole text has
// to be measured again. So the memory is a few entries, whatever the size of the text.
class WidestLines {
 public:
  static constexpr size_t kKept = 64;  // distinct widths counted

  // Nothing counted: the widest is unknown until the lines are added again.
  void Clear();
  // Starts a count of every line (the floor at 0).
  void Start() {
    Clear();
    floor_ = 0;
  }
  void Add(qreal width, std::int64_t lines = 1);
  // `width` must be the very value added for that line.
  void Remove(qreal width);
  bool Known() const { return !counts_.empty() || floor_ == 0; }
  qreal Widest() const { return counts_.empty() ? 0 : counts_.rbegin()->first; }

 private:
  std::map<qreal, std::int64_t> counts_;
  qreal floor_ = 1e300;
};

}  // namespace kestrove
