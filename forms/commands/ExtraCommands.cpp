#include "forms/commands/ExtraCommands.h"

#include <QDateTime>
#include <QLocale>

#include "core/AboutText.h"
#include "core/CodePage.h"
#include "core/TextBox.h"
#include "core/TimeDateStamp.h"
#include "platform/Platform.h"
#include "platform/TextFont.h"

namespace kestrove {

QString CurrentTimeDateStamp() {
  // One reading of the clock for both halves, so a stamp taken at midnight cannot pair one
  // day's time with the next day's date.
  return TimeDateStamp(QDateTime::currentDateTime(), QLocale::system());
}

void InsertTimeDate(TextBox& active, const QString& stamp) {
  active.ReplaceSelectionBytes(CodePage::Encode(stamp));
}

void ChooseFont(Platform& platform, QWidget* owner, QWidget& view) {
  FontChoice choice = ReadFontChoice(view);
  if (!platform.ShowFont(owner, choice)) return;
  ApplyFontChoice(view, choice);
}

void ShowAboutBox(Platform& platform, QWidget* owner, int language) {
  platform.ShowAbout(owner, QStringLiteral("Kestrove"), AboutText(language));
}

}  // namespace kestrove
