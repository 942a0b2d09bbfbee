#pragma once
#include <array>
#include <vector>

#include "prefs/SettingsStore.h"

namespace kestrove {

// How long an encrypted document may be left alone before it locks, and how long text copied
// from one stays on the clipboard: "LockAfter" (minutes) and "ClearClipboardAfter" (seconds) in
// the settings section, 0 meaning never. Only the choices the menus offer are read; any other
// stored text reads as the default.
struct LockTimes {
  static constexpr std::array<int, 5> kLockMinuteChoices{0, 1, 5, 10, 30};
  static constexpr std::array<int, 4> kClipboardSecondChoices{0, 15, 45, 90};
  int lockMinutes = 10;
  int clipboardSeconds = 45;
  bool operator==(const LockTimes&) const = default;
};

LockTimes ReadLockTimes(const SettingsStore& store);
// The two values as the store keeps them, for a write of them among others.
std::vector<SettingWrite> LockTimeWrites(const LockTimes& times);
bool WriteLockTimes(SettingsStore& store, const LockTimes& times);

}  // namespace kestrove
