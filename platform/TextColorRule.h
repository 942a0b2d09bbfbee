#pragma once
#include <QObject>
#include <cstdint>

class QWidget;

namespace kestrove {

// The text colour of a text area and the background it is read on, kept by the area: the colour
// chosen for it, or none (the theme's text on the theme's background). A chosen colour that
// would not read on the theme's background gets one it reads on (ReadableTextColors), again
// whenever the palette around the area changes (the desktop's theme switched to dark, say).
class TextColorRule : public QObject {
  Q_OBJECT
 public:
  // Gives `area` the colour `value` (kThemeTextColor, or any value outside 0..0xFFFFFF, for the
  // theme's).
  static void Apply(QWidget& area, std::int32_t value);
  // The colour chosen for `area`; kThemeTextColor when none is.
  static std::int32_t ValueOf(const QWidget& area);

 private:
  TextColorRule(QWidget& area, std::int32_t value);
  static TextColorRule* Of(const QWidget& area);
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Sets the area's palette from the value and the palette it inherits.
  void Paint();

  QWidget& area_;
  std::int32_t value_;
  bool painting_ = false;
};

}  // namespace kestrove
