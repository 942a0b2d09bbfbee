#pragma once

class QWidget;

namespace kestrove {

// Moves a dialog, keeping its size, so that it opens at the top-left of the owner's client area:
//   left = L + (W - CW) / 2,  top = T + (H - CH) / 2 + 375 twips,
// where L, T, W, H are the owner's outer bounds (frame included) and CW, CH the size of its
// client area (below the menu bar). (W - CW) / 2 is one side border, so the dialog's left edge
// lines up with the text area; 375 twips are 25 pixels at 96 dots per inch.
void PlaceDialog(QWidget* dialog, const QWidget* owner);

}  // namespace kestrove
