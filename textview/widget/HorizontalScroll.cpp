/*
 * Holds a 64-bit sideways offset and range in pixels and copies them into a QScrollBar. Beyond
 * kBarUnits the values are scaled down by Scale(). ShowOnBar raises `showing_` while it sets the
 * bar, so a FollowBar call made meanwhile leaves the offset alone.
 */
#include "textview/widget/HorizontalScroll.h"

#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace kestrove {

double HorizontalScroll::Scale() const {
  // For example, a maximum of 2^31 gives a scale of 0.5, and an offset of 1000 shows as bar value
  // 500.
  return maximum_ <= kBarUnits ? 1.0 : double(kBarUnits) / double(maximum_);
}

void HorizontalScroll::SetRange(std::int64_t maximum, int page, int step) {
  maximum_ = std::max<std::int64_t>(0, maximum);
  page_ = page;
  step_ = step;
  // If the range shrinks, an offset beyond it is pulled back to the new maximum.
  offset_ = std::clamp<std::int64_t>(offset_, 0, maximum_);
  ShowOnBar();
}

void HorizontalScroll::Reach(std::int64_t maximum) {
  if (maximum > maximum_) SetRange(maximum, page_, step_);
}

void HorizontalScroll::SetOffset(std::int64_t offset) {
  offset_ = std::clamp<std::int64_t>(offset, 0, maximum_);
  ShowOnBar();
}

void HorizontalScroll::FollowBar(int value) {
  if (showing_) return;
  const double scale = Scale();
  // The last unit of a scaled bar is the end of the line, not a rounding short of it.
  offset_ = value >= bar_.maximum() ? maximum_
                                    : std::clamp<std::int64_t>(std::llround(value / scale), 0,
                                                               maximum_);
}

void HorizontalScroll::ShowOnBar() {
  const double scale = Scale();
  showing_ = true;
  bar_.setRange(0, int(std::llround(double(maximum_) * scale)));
  bar_.setPageStep(std::max(1, int(std::llround(page_ * scale))));
  bar_.setSingleStep(std::max(1, int(std::llround(step_ * scale))));
  bar_.setValue(int(std::llround(double(offset_) * scale)));
  showing_ = false;
}

}  // namespace kestrove
