/*
 * Converts between twips and pixels one axis at a time, with the logical DPI of the screen that
 * holds the widget, else the primary screen's, else 96 when no screen is found or its DPI reads 0
 * or less. The point, size and rectangle forms are built from the X and Y conversions, so each
 * axis keeps its own DPI.
 */
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace kestrove {

namespace {

// The DPI every desktop assumes when it cannot tell.
constexpr double kFallbackDpi = 96.0;

const QScreen* ScreenOf(const QWidget* widget) {
  if (widget && widget->screen()) return widget->screen();
  return QGuiApplication::primaryScreen();
}

int Round(double value) { return int(std::lround(value)); }

}  // namespace

double LogicalDpiX(const QWidget* widget) {
  const QScreen* screen = ScreenOf(widget);
  // Only a positive DPI is taken, so the pixel-to-twip forms never divide by zero.
  return screen && screen->logicalDotsPerInchX() > 0 ? screen->logicalDotsPerInchX()
                                                     : kFallbackDpi;
}

double LogicalDpiY(const QWidget* widget) {
  const QScreen* screen = ScreenOf(widget);
  return screen && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY()
                                                     : kFallbackDpi;
}

int TwipsToPixelsX(double twips, const QWidget* widget) {
  // Example: 1440 twips at 120 DPI gives exactly 120 pixels; 100 twips at 96 DPI gives 6.67,
  // rounded to 7.
  return Round(twips * LogicalDpiX(widget) / kTwipsPerInch);
}

int TwipsToPixelsY(double twips, const QWidget* widget) {
  return Round(twips * LogicalDpiY(widget) / kTwipsPerInch);
}

QPoint TwipsToPixels(double left, double top, const QWidget* widget) {
  return {TwipsToPixelsX(left, widget), TwipsToPixelsY(top, widget)};
}

QSize TwipsToPixelsSize(double width, double height, const QWidget* widget) {
  return {TwipsToPixelsX(width, widget), TwipsToPixelsY(height, widget)};
}

QRect TwipsToPixelsRect(double left, double top, double width, double height,
                        const QWidget* widget) {
  // Position and size are rounded apart: left 100 and width 100 twips at 96 DPI give 7 + 7 = 14
  // pixels, where 200 twips alone would round to 13.
  return {TwipsToPixels(left, top, widget), TwipsToPixelsSize(width, height, widget)};
}

double PixelsToTwipsX(double pixels, const QWidget* widget) {
  return pixels * kTwipsPerInch / LogicalDpiX(widget);
}

double PixelsToTwipsY(double pixels, const QWidget* widget) {
  return pixels * kTwipsPerInch / LogicalDpiY(widget);
}

}  // namespace kestrove
