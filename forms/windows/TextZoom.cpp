#include "forms/windows/TextZoom.h"

#include <QAbstractScrollArea>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

namespace kestrove {

TextZoom::TextZoom(QWidget& view) : QObject(&view), view_(view) {
  view.installEventFilter(this);
  if (auto* area = qobject_cast<QAbstractScrollArea*>(&view)) area->viewport()->installEventFilter(this);
}

double TextZoom::BaseSize() const { return percent_ == 100 ? view_.font().pointSizeF() : base_; }

void TextZoom::SetPercent(int percent) {
  percent = std::clamp(percent, kMinPercent, kMaxPercent);
  if (percent == percent_) return;
  if (percent_ == 100) base_ = view_.font().pointSizeF();
  percent_ = percent;
  QFont font = view_.font();
  // Back at 100% the chosen size comes back exactly, not as a product of fractions.
  font.setPointSizeF(percent == 100 ? base_ : std::max(1.0, base_ * percent / 100.0));
  view_.setFont(font);
  emit zoomChanged(percent_);
}

bool TextZoom::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (wheel->modifiers() & Qt::ControlModifier) {
      // One step a notch (120); a touchpad's small turns add up to one.
      wheel_ += wheel->angleDelta().y();
      for (; wheel_ >= 120; wheel_ -= 120) ZoomIn();
      for (; wheel_ <= -120; wheel_ += 120) ZoomOut();
      wheel->accept();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kestrove
