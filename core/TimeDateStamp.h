#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cstdint>

#include "core/Bytes.h"
#include "core/TextEncoding.h"

namespace kestrove {

// The user's regional time format without its time-zone field: "h:mm:ss AP t" becomes
// "h:mm:ss AP". Quoted literals are kept as they are.
QString TimeFormatWithoutZone(const QString& format);

// What Insert Time/Date puts into the text: the time in the locale's time format, one blank,
// the date in its short date format, and nothing after it. Blanks the code page lacks (some
// locales put a narrow no-break space before AM/PM) become plain blanks. Time and date each
// keep to the code page: where the locale's form holds other characters (Arabic-Indic digits,
// Korean words), its digits become 0-9, and failing that the C locale's form is used
// ("21:05:09", "2026-03-04"). A UTF-8 document holds any character: there the locale's forms
// are used as they are.
QString TimeDateStamp(const QDateTime& now, const QLocale& locale,
                      TextEncoding encoding = TextEncoding::Windows1253);

}  // namespace kestrove
