#include "core/TimeDateStamp.h"

#include <algorithm>

namespace kestrove {

QString TimeFormatWithoutZone(const QString& format) {
  QString out;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    if (c == u'\'') quoted = !quoted;
    if (quoted || c != u't') {
      out += c;
      continue;
    }
    // A run of "t" is the zone field; the blank that separated it goes with it.
    while (i + 1 < format.size() && format[i + 1] == u't') ++i;
    if (!out.isEmpty() && out.back().isSpace())
      out.chop(1);
    else
      while (i + 1 < format.size() && format[i + 1].isSpace()) ++i;
  }
  return out.trimmed();
}

QString TimeDateStamp(const QDateTime& now, const QLocale& locale) {
  const QString time =
      locale.toString(now.time(), TimeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat)));
  const QString date = locale.toString(now.date(), locale.dateFormat(QLocale::ShortFormat));
  QString stamp = time + u' ' + date;
  for (QChar& c : stamp)
    if (c.isSpace() && c != QChar::Nbsp) c = u' ';
  return stamp;
}

}  // namespace kestrove
