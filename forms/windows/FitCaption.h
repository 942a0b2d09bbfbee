#pragma once

class QWidget;

namespace kestrove {

// Dialog controls keep the places they were drawn with. Where the window font is wider than the
// face they were drawn for (DejaVu Sans where Tahoma is missing), a caption may not fit; such a
// control is given a narrower cut of its font, down to condensed, instead of being clipped.
void FitCaption(QWidget* control);

}  // namespace kestrove
