#include "core/TimeDateStamp.h"

#include <algorithm>

#include "core/CodePage.h"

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

namespace {

// The forms every locale's time and date can fall back to: the C locale's, in digits.
const QString kFallbackTimeFormat = QStringLiteral("HH:mm:ss");
const QString kFallbackDateFormat = QStringLiteral("yyyy-MM-dd");

bool FitsCodePage(QStringView text) {
  for (QChar c : text)
    if (!CodePage::Contains(c.unicode())) return false;
  return true;
}

// Blanks the code page lacks (some locales put a narrow no-break space before AM/PM) become
// plain blanks; bidirectional marks, which only order the text, go.
QString InCodePageBlanks(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    if (c.category() == QChar::Other_Format) continue;
    out += c.isSpace() && c != QChar::Nbsp ? QChar(u' ') : c;
  }
  return out;
}

// `value` in the locale's `format` where the code page holds every character of it. Otherwise
// the same format with the C locale's digits and AM/PM (Arabic-Indic digits become 0-9), and
// where even that does not fit (Korean or Japanese words inside the format), `fallback` in the
// C locale: the stamp is written into the file through the code page, and "?" for every
// character would tell the reader nothing.
template <typename Value>
QString FormatInCodePage(const Value& value, const QString& format, const QLocale& locale,
                         const QString& fallback) {
  const QString own = InCodePageBlanks(locale.toString(value, format));
  if (FitsCodePage(own)) return own;
  const QString digits = InCodePageBlanks(QLocale::c().toString(value, format));
  if (FitsCodePage(digits)) return digits;
  return QLocale::c().toString(value, fallback);
}

}  // namespace

QString TimeDateStamp(const QDateTime& now, const QLocale& locale, TextEncoding encoding) {
  const QString timeFormat = TimeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat));
  if (encoding == TextEncoding::Utf8)
    return locale.toString(now.time(), timeFormat) + u' ' +
           locale.toString(now.date(), locale.dateFormat(QLocale::ShortFormat));
  const QString time =
      FormatInCodePage(now.time(), timeFormat, locale, kFallbackTimeFormat);
  const QString date = FormatInCodePage(now.date(), locale.dateFormat(QLocale::ShortFormat),
                                        locale, kFallbackDateFormat);
  return time + u' ' + date;
}

}  // namespace kestrove
