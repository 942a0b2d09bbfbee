#pragma once
// Desktop themes as the application palette: a light one and the dark ones users run the editor
// under, set for a test's scope and taken back after it.
#include <QApplication>
#include <QColor>
#include <QPalette>

namespace kestrove::test {

// A palette with these text and background colours for the text boxes (Text on Base) and the
// windows (WindowText on Window).
inline QPalette ThemePalette(QColor text, QColor base) {
  QPalette palette(QColor(0x80, 0x80, 0x80), base);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::Window, base);
  return palette;
}

// qt6ct's "darker" scheme and GTK's Adwaita dark, as Qt reads them, and a light theme.
inline QPalette DarkerPalette() { return ThemePalette(QColor(0xFF, 0xFF, 0xFF), QColor(0x3D, 0x3D, 0x3D)); }
inline QPalette AdwaitaDarkPalette() { return ThemePalette(QColor(0xF0, 0xF0, 0xF0), QColor(0x24, 0x24, 0x24)); }
inline QPalette LightPalette() { return ThemePalette(QColor(0, 0, 0), QColor(0xFF, 0xFF, 0xFF)); }

// Switches the application palette as a desktop's theme switch does. Windows on screen hear of
// it through events posted to them: they are delivered before this returns.
inline void SwitchTheme(const QPalette& palette) {
  QApplication::setPalette(palette);
  QApplication::processEvents();
}

// Sets the application palette until the end of the scope.
class ScopedAppPalette {
 public:
  explicit ScopedAppPalette(const QPalette& palette) : saved_(QApplication::palette()) {
    SwitchTheme(palette);
  }
  ~ScopedAppPalette() { SwitchTheme(saved_); }
  ScopedAppPalette(const ScopedAppPalette&) = delete;
  ScopedAppPalette& operator=(const ScopedAppPalette&) = delete;

 private:
  QPalette saved_;
};

}  // namespace kestrove::test
