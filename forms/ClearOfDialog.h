#pragma once

class QPlainTextEdit;
class QWidget;

namespace kestrove {

// Scrolls `area` vertically, as little as it takes, so that its selection shows in the area
// and outside `cover` (a dialog of ours lying over it); the dialog itself is left where it is.
// Nothing moves when the selection is clear already, when `cover` is hidden, or when no scroll
// position within the area's range uncovers it (a text too short to scroll).
void ScrollSelectionClearOf(QPlainTextEdit& area, const QWidget& cover);

}  // namespace kestrove
