/*
 * Converts dialog layouts given in twips to pixels, scaled by the interface font. It also places a
 * dialog over its owner's client area. ClientSize treats a main window's central widget as its
 * client area, below the menu bar.
 */
#include "forms/windows/DialogPlacement.h"

#include <QMainWindow>
#include <QWidget>

#include "platform/Twips.h"
#include "platform/UiFont.h"

namespace kestrove {

namespace {

// The client area of a window with a menu bar is what lies below the bar.
QSize ClientSize(const QWidget* owner) {
  if (const auto* main = qobject_cast<const QMainWindow*>(owner))
    if (const QWidget* central = main->centralWidget()) return central->size();
  return owner->size();
}

// With no widget the scale is 1, so twips convert unscaled.
double Scale(const QWidget* widget) { return widget ? InterfaceScale(widget->font()) : 1.0; }

}  // namespace

int DialogPixelsX(double twips, const QWidget* widget) {
  return TwipsToPixelsX(twips * Scale(widget), widget);
}

int DialogPixelsY(double twips, const QWidget* widget) {
  return TwipsToPixelsY(twips * Scale(widget), widget);
}

QPoint DialogPixels(double left, double top, const QWidget* widget) {
  return {DialogPixelsX(left, widget), DialogPixelsY(top, widget)};
}

QSize DialogSize(double width, double height, const QWidget* widget) {
  return {DialogPixelsX(width, widget), DialogPixelsY(height, widget)};
}

QRect DialogRect(double left, double top, double width, double height, const QWidget* widget) {
  return {DialogPixels(left, top, widget), DialogSize(width, height, widget)};
}

double DialogTwipsX(double pixels, const QWidget* widget) {
  // Inverse of DialogPixelsX: it converts to twips, then removes the font scale.
  return PixelsToTwipsX(pixels, widget) / Scale(widget);
}

void PlaceDialog(QWidget* dialog, const QWidget* owner) {
  if (!dialog || !owner) return;
  const QRect outer = owner->frameGeometry();
  const QSize client = ClientSize(owner);
  // Half the gap between frame and client is added on each axis. Example: a frame 800 wide with a
  // client 780 wide puts the dialog 10 pixels in.
  const int left = outer.left() + (outer.width() - client.width()) / 2;
  // The dialog also sits 375 twips further down, converted for the owner.
  const int top = outer.top() + (outer.height() - client.height()) / 2 + TwipsToPixelsY(375, owner);
  dialog->move(left, top);
}

}  // namespace kestrove
