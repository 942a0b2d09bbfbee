#include "core/AboutText.h"

#include "Version.h"

namespace kestrove {

QString AboutText(int major, int minor, int revision, int language) {
  // 1 is Greek, the string table's second column.
  const QString pattern =
      language == 1
          ? QStringLiteral("Έκδοση %1.%2 (Δόμηση %3)\n"
                           "Φυλάξτε καλά τους κωδικούς σας: ένας χαμένος κωδικός δεν ανακτάται.")
          : QStringLiteral("Version %1.%2 (Build %3)\n"
                           "Keep your passwords safe: a lost one cannot be recovered.");
  return pattern.arg(major).arg(minor, 2, 10, QChar(u'0')).arg(revision);
}

QString AboutText(int language) {
  return AboutText(kVersionMajor, kVersionMinor, kVersionRevision, language);
}

}  // namespace kestrove
