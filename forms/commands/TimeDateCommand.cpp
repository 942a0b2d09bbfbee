#include "forms/commands/TimeDateCommand.h"

#include <QDateTime>
#include <QLocale>
#include <optional>

#include "core/CodePage.h"
#include "core/TextBox.h"
#include "core/TextRecoding.h"
#include "core/TimeDateStamp.h"

namespace kestrove {

QString CurrentTimeDateStamp(TextEncoding encoding) {
  // One reading of the clock for both halves, so a stamp taken at midnight cannot pair one
  // day's time with the next day's date.
  return TimeDateStamp(QDateTime::currentDateTime(), QLocale::system(), encoding);
}

void InsertTimeDate(TextBox& active, const QString& stamp, TextEncoding encoding) {
  // The stamp was made to fit the encoding; a character that would not is written as "?".
  const std::optional<Bytes> bytes = TextRecoding::Encode(stamp, encoding);
  active.ReplaceSelectionBytes(bytes ? *bytes : CodePage::Encode(stamp));
}

}  // namespace kestrove
