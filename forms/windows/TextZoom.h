#pragma once
#include <QObject>

class QWidget;

namespace kestrove {

// Zoom of the text for this run only: Ctrl+wheel, Zoom In, Zoom Out and Restore Default Zoom
// scale the view's font in steps of 10%, from 10% to 500%. The font the user chose (and the
// preferences store) stays as it was: BaseSize gives it back, and a font chosen while zoomed
// becomes the new base at the same zoom.
class TextZoom : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMinPercent = 10;
  static constexpr int kMaxPercent = 500;
  static constexpr int kStepPercent = 10;

  // Watches `view` (and its viewport, where the wheel turns) for Ctrl+wheel.
  explicit TextZoom(QWidget& view);

  void ZoomIn() { SetPercent(percent_ + kStepPercent); }
  void ZoomOut() { SetPercent(percent_ - kStepPercent); }
  void Reset() { SetPercent(100); }
  int Percent() const { return percent_; }
  void SetPercent(int percent);

  // The point size of the chosen font, whatever the zoom.
  double BaseSize() const;
  // Runs `choose` (which may give the view a new font) with the zoom taken off, then puts the
  // zoom back on over whatever font it left.
  template <typename Choose>
  void WithoutZoom(Choose&& choose) {
    const int percent = percent_;
    SetPercent(100);
    choose();
    SetPercent(percent);
  }

 signals:
  void zoomChanged(int percent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& view_;
  int percent_ = 100;
  double base_ = 0;  // the chosen font's point size while zoomed
  int wheel_ = 0;    // turns of a fine-grained wheel, until they make a notch
};

}  // namespace kestrove
