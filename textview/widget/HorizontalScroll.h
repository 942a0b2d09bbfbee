#pragma once
#include <cstdint>

class QScrollBar;

namespace kestrove {

// How far a view is scrolled sideways, in pixels, as a 64-bit number: a line of a few hundred
// million characters is wider than the 2^31 - 1 a scroll bar counts to. The bar shows the offset
// one to one while the range fits it, and in proportion beyond.
class HorizontalScroll {
 public:
  explicit HorizontalScroll(QScrollBar& bar) : bar_(bar) {}

  std::int64_t Offset() const { return offset_; }
  std::int64_t Maximum() const { return maximum_; }
  // The range [0, maximum], a page (the view's width) and a step, in pixels; the offset is kept
  // within the range.
  void SetRange(std::int64_t maximum, int page, int step);
  // Widens the range where `maximum` lies beyond it.
  void Reach(std::int64_t maximum);
  void SetOffset(std::int64_t offset);
  // The bar was moved (dragged, clicked, a wheel): the offset follows it. Nothing while the bar
  // is being set from the offset.
  void FollowBar(int value);

  // The most a bar is given: beyond it, each unit of the bar stands for several pixels.
  static constexpr std::int64_t kBarUnits = std::int64_t(1) << 30;

 private:
  // Units of the bar per pixel: 1 while the range fits the bar.
  double Scale() const;
  void ShowOnBar();

  QScrollBar& bar_;
  std::int64_t offset_ = 0;
  std::int64_t maximum_ = 0;
  int page_ = 0;
  int step_ = 1;
  bool showing_ = false;
};

}  // namespace kestrove
