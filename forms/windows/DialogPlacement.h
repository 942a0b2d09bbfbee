#pragma once
#include <QWidget>

#include "platform/Twips.h"

namespace kestrove {

// Moves a dialog, keeping its size, so that it opens at the top-left of the owner's client area:
//   left = L + (W - CW) / 2,  top = T + (H - CH) / 2 + 375 twips,
// where L, T, W, H are the owner's outer bounds (frame included) and CW, CH the size of its
// client area (below the menu bar). (W - CW) / 2 is one side border, so the dialog's left edge
// lines up with the text area; 375 twips are 25 pixels at 96 dots per inch.
void PlaceDialog(QWidget* dialog, const QWidget* owner);

// The dialogs are drawn in twips for the classic window font (ClassicWindowFont). Their places
// and sizes grow with the interface font (InterfaceScale of the widget's font, the desktop's):
// at 20 pt a dialog is that much larger, and no caption is clipped. These convert such twips of
// `widget`'s dialog to pixels of its screen, and back.
int DialogPixelsX(double twips, const QWidget* widget);
int DialogPixelsY(double twips, const QWidget* widget);
QPoint DialogPixels(double left, double top, const QWidget* widget);
QSize DialogSize(double width, double height, const QWidget* widget);
QRect DialogRect(double left, double top, double width, double height, const QWidget* widget);
double DialogTwipsX(double pixels, const QWidget* widget);

// Gives a control its place within its parent, left, top, width and height in twips, and hands
// it back: the dialogs are laid out in twips so they keep their proportions to the text.
template <typename Control>
Control* Place(Control* control, double left, double top, double width, double height) {
  control->setGeometry(DialogRect(left, top, width, height, control));
  return control;
}

}  // namespace kestrove
