#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kestrove {

// Window and control geometry is given in twips, 1440 to the inch. These convert with the
// logical DPI of the screen the widget is on (the primary screen when `widget` is null or not
// yet on a screen), so a layout keeps its proportions to the text at any font scaling.
inline constexpr double kTwipsPerInch = 1440.0;

double LogicalDpiX(const QWidget* widget = nullptr);
double LogicalDpiY(const QWidget* widget = nullptr);

// Twips to pixels, rounded to the nearest pixel.
int TwipsToPixelsX(double twips, const QWidget* widget = nullptr);
int TwipsToPixelsY(double twips, const QWidget* widget = nullptr);
QPoint TwipsToPixels(double left, double top, const QWidget* widget = nullptr);
QSize TwipsToPixelsSize(double width, double height, const QWidget* widget = nullptr);
QRect TwipsToPixelsRect(double left, double top, double width, double height,
                        const QWidget* widget = nullptr);

// Pixels to twips, unrounded.
double PixelsToTwipsX(double pixels, const QWidget* widget = nullptr);
double PixelsToTwipsY(double pixels, const QWidget* widget = nullptr);

}  // namespace kestrove
