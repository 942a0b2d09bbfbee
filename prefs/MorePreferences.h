#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "core/TextEncoding.h"
#include "prefs/SettingsStore.h"

namespace kestrove {

// The preferences added beside the first fourteen: whether the status bar shows, the recent
// files (paths only, most recent first), whether encrypted files may be among them, and the
// encoding of new documents. Read at start-up and written with the others by a close that goes
// ahead.
struct MorePreferences {
  static constexpr int kRecentCount = 8;
  bool statusBar = false;
  bool rememberEncrypted = false;
  QStringList recent;
  TextEncoding newDocuments = TextEncoding::Windows1253;
};

// Missing or unreadable values read as the defaults above; empty recent entries are skipped.
MorePreferences ReadMorePreferences(const SettingsStore& store);
// Every value, the unused recent entries as empty texts (so older ones are overwritten).
std::vector<SettingWrite> MorePreferenceWrites(const MorePreferences& prefs);

// A path as a recent entry's text and back. The store trims values and keeps one per line, so
// "%", control characters, blanks at either end and bytes of a name that are not UTF-8 (kept in
// a path as escapes, FileNameCodec.h) are written as %XX; any other character as it is.
QString RecentPathToText(const QString& path);
QString RecentPathFromText(const QString& text);

}  // namespace kestrove
