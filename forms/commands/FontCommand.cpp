/*
 * Shows the font dialog on the view's current choice and applies what it returns.
 */
#include "forms/commands/FontCommand.h"

#include "platform/Platform.h"
#include "platform/TextFont.h"

namespace kestrove {

void ChooseFont(Platform& platform, QWidget* owner, QWidget& view) {
  FontChoice choice = ReadFontChoice(view);
  // Cancel leaves the view untouched.
  if (!platform.ShowFont(owner, choice)) return;
  ApplyFontChoice(view, choice);
}

}  // namespace kestrove
