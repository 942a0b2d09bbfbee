/*
 * Shows a critical, OK-only message box titled with the program name: the path, a blank line, then
 * the error's description.
 */
#include "forms/commands/ReadErrorMessage.h"

#include "platform/MsgBoxStyle.h"
#include "platform/Platform.h"

namespace kestrove {

void ShowReadError(Platform& platform, QWidget* owner, const QString& path,
                   const FileError& error) {
  platform.MsgBox(owner, path + QStringLiteral("\n\n") + error.description,
                  {MsgBoxButtons::kOK, MsgBoxIcon::kCritical}, QStringLiteral("Kestrove"));
}

}  // namespace kestrove
