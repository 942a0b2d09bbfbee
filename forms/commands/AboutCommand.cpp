/*
 * Shows the about box through the platform, titled "Kestrove", with its text in the given
 * language.
 */
#include "forms/commands/AboutCommand.h"

#include <QString>

#include "core/AboutText.h"
#include "platform/Platform.h"

namespace kestrove {

void ShowAboutBox(Platform& platform, QWidget* owner, int language) {
  platform.ShowAbout(owner, QStringLiteral("Kestrove"), AboutText(language));
}

}  // namespace kestrove
