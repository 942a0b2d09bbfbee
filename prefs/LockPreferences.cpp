/*
 * Reads and writes the two lock times under the Settings section of the editor's file. A stored
 * value is kept only when it is one of the choices LockTimes lists.
 */
#include "prefs/LockPreferences.h"

#include <algorithm>

namespace kestrove {

namespace {

const QString kApp = QStringLiteral("Sorrelwick");
const QString kSection = QStringLiteral("Settings");
const QString kLockAfter = QStringLiteral("LockAfter");
const QString kClearClipboardAfter = QStringLiteral("ClearClipboardAfter");

template <std::size_t N>
int ReadChoice(const SettingsStore& store, const QString& key, const std::array<int, N>& choices,
               int fallback) {
  bool ok = false;
  // The fallback also serves as the store's default, so a missing key parses cleanly. Text that
  // fails to parse, or a number off the list, gives the fallback too: "7" is a whole number but
  // not among 0, 1, 5, 10, 30, so 10 results.
  const int value =
      store.ReadSetting(kApp, kSection, key, QString::number(fallback)).trimmed().toInt(&ok);
  return ok && std::find(choices.begin(), choices.end(), value) != choices.end() ? value
                                                                                 : fallback;
}

}  // namespace

LockTimes ReadLockTimes(const SettingsStore& store) {
  LockTimes times;
  times.lockMinutes =
      ReadChoice(store, kLockAfter, LockTimes::kLockMinuteChoices, times.lockMinutes);
  times.clipboardSeconds = ReadChoice(store, kClearClipboardAfter,
                                      LockTimes::kClipboardSecondChoices, times.clipboardSeconds);
  return times;
}

std::vector<SettingWrite> LockTimeWrites(const LockTimes& times) {
  return {{kSection, kLockAfter, QString::number(times.lockMinutes)},
          {kSection, kClearClipboardAfter, QString::number(times.clipboardSeconds)}};
}

bool WriteLockTimes(SettingsStore& store, const LockTimes& times) {
  return store.WriteSettings(kApp, LockTimeWrites(times));
}

}  // namespace kestrove
