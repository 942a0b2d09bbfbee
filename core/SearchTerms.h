#pragma once
#include <QString>

#include "core/FindEngine.h"

namespace kestrove {

// The last search of one main window: what the find and replace dialogs took from the user,
// kept for Find Next, Replace and the next time a dialog opens. The search commands own it and
// hand it by reference to the dialogs, the replacing and the lock.
struct SearchTerms {
  QString findWhat;     // the search text, as typed in the find or replace dialog
  QString replaceWith;  // the replacement, as typed in the replace dialog
  FindSettings settings;  // direction, case and wrap-around
};

}  // namespace kestrove
