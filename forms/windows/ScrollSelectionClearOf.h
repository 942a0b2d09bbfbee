#pragma once

class QWidget;

namespace kestrove {

class TextView;

// Makes the selection of `area` show in the area and outside `cover` (the find dialog lying
// over it), leaving the dialog where it is: scrolls as little as it takes, and where the text
// cannot scroll far enough (a match in the first lines, under a dialog over the area's top),
// gives the area blank room above its text so the match shows below the dialog. Any room given
// before is taken away first; it is also taken away when the selection is clear already or
// `cover` is hidden.
void ScrollSelectionClearOf(TextView& area, const QWidget& cover);

}  // namespace kestrove
