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

// Gives a control its place within its parent, left, top, width and height in twips, and hands
// it back: the dialogs are laid out in twips so they keep their proportions to the text.
template <typename Control>
Control* Place(Control* control, double left, double top, double width, double height) {
  control->setGeometry(TwipsToPixelsRect(left, top, width, height, control));
  return control;
}

}  // namespace kestrove
