#include "forms/windows/MainWindowPreferences.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "textview/widget/TextView.h"
#include "forms/windows/MainWindow.h"
#include "forms/windows/TextZoom.h"
#include "platform/TextFont.h"
#include "platform/Twips.h"

namespace kestrove {

namespace {

// Far beyond any desktop: such a number is no position, and would overflow a pixel count.
constexpr double kMaxTwips = 1e8;

bool Plausible(const BoundsTwips& b) {
  for (double v : {b.left, b.top, b.width, b.height})
    if (!(std::fabs(v) < kMaxTwips)) return false;
  return true;
}

QRect ToPixels(const QWidget& window, const BoundsTwips& b) {
  return TwipsToPixelsRect(b.left, b.top, b.width, b.height, &window);
}

// The screen whose available area holds most of `rect`; the primary screen when none does.
const QScreen* ScreenFor(const QRect& rect) {
  const QScreen* best = QGuiApplication::primaryScreen();
  qint64 bestArea = 0;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect common = screen->availableGeometry().intersected(rect);
    const qint64 area = qint64(common.width()) * common.height();
    if (area > bestArea) best = screen, bestArea = area;
  }
  return best;
}

// `rect` shrunk to fit `area` and moved, as little as possible, to lie wholly within it: a
// stored size larger than the screen (or a position that puts the title bar out of reach) would
// leave the window's own buttons where the user cannot click them.
QRect FitInto(QRect rect, const QRect& area) {
  rect.setSize(rect.size().boundedTo(area.size()));
  rect.moveLeft(std::clamp(rect.left(), area.left(), area.left() + area.width() - rect.width()));
  rect.moveTop(std::clamp(rect.top(), area.top(), area.top() + area.height() - rect.height()));
  return rect;
}

void MoveTo(QWidget& window, const BoundsTwips& b) {
  QRect r = ToPixels(window, b);
  if (const QScreen* screen = ScreenFor(r)) r = FitInto(r, screen->availableGeometry());
  window.move(r.topLeft());
  window.resize(r.size());
}

}  // namespace

bool BoundsOnSomeScreen(const QWidget& window, const BoundsTwips& bounds) {
  if (!Plausible(bounds)) return false;
  const QRect rect = ToPixels(window, bounds);
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->availableGeometry().intersects(rect)) return true;
  return false;
}

void ApplyStoredBounds(QWidget& window, const StoredPreferences& stored) {
  const std::optional<BoundsTwips> bounds = stored.Bounds();
  if (!bounds) return;
  MoveTo(window, BoundsOnSomeScreen(window, *bounds) ? *bounds : kDefaultBounds);
}

void ApplyStoredFont(QWidget& area, const StoredPreferences& stored) {
  ApplyFontChoice(area, stored.FontOver(ReadFontChoice(area)));
}

PreferencesAtClose PreferencesOf(MainWindow& window, const QLocale& locale) {
  PreferencesAtClose p;
  // The recorded bounds are whole numbers within 16 bits (MainWindow::RememberBounds).
  const BoundsTwips& normal = window.NormalBounds();
  const bool normalState =
      !(window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
  const PositionTexts position =
      PositionRule(float(PixelsToTwipsX(window.x(), &window)),
                   float(PixelsToTwipsY(window.y(), &window)), normalState,
                   std::int16_t(normal.left), std::int16_t(normal.top), locale);
  p.left = position.left;
  p.top = position.top;
  p.width = std::int16_t(normal.width);
  p.height = std::int16_t(normal.height);
  p.wrap = window.WordWrap();

  p.font = ReadFontChoice(*window.textView());
  // The chosen size, not the zoom of this run.
  if (window.Zoom().Percent() != 100) p.font.size = window.Zoom().BaseSize();

  const EditorState& state = window.State();
  p.language = state.ui.language;
  p.hidePass = state.ui.hidePasswords ? 1 : 0;
  return p;
}

}  // namespace kestrove
