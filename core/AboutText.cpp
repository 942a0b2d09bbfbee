#include "core/AboutText.h"

#include "Version.h"

namespace kestrove {

QString AboutText(int major, int minor, int revision) {
  return QStringLiteral("Version %1.%2 (Build %3)\n"
                        "Keep your passwords safe: a lost one cannot be recovered.")
      .arg(major)
      .arg(minor, 2, 10, QChar(u'0'))
      .arg(revision);
}

QString AboutText() { return AboutText(kVersionMajor, kVersionMinor, kVersionRevision); }

}  // namespace kestrove
