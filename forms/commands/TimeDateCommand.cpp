#include "forms/commands/TimeDateCommand.h"

#include <QDateTime>
#include <QLocale>

#include "core/CodePage.h"
#include "core/TextBox.h"
#include "core/TimeDateStamp.h"

namespace kestrove {

QString CurrentTimeDateStamp() {
  // One reading of the clock for both halves, so a stamp taken at midnight cannot pair one
  // day's time with the next day's date.
  return TimeDateStamp(QDateTime::currentDateTime(), QLocale::system());
}

void InsertTimeDate(TextBox& active, const QString& stamp) {
  active.ReplaceSelectionBytes(CodePage::Encode(stamp));
}

}  // namespace kestrove
