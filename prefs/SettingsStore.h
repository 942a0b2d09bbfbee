#pragma once
#include <QString>
#include <vector>

namespace kestrove {

// One value to store: section, key and text.
struct SettingWrite {
  QString section;
  QString key;
  QString value;
};

// The per-user settings store: application, section and key to a text. Names match without
// regard to letter case.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual QString ReadSetting(const QString& app, const QString& section, const QString& key,
                              const QString& defaultValue) const = 0;
  // False when the value could not be stored.
  virtual bool WriteSetting(const QString& app, const QString& section, const QString& key,
                            const QString& value) = 0;
  // Stores several values of one application, in order. A store that can, stores all of them
  // or none; this fallback stores them one by one. False when any could not be stored.
  virtual bool WriteSettings(const QString& app, const std::vector<SettingWrite>& values) {
    bool all = true;
    for (const SettingWrite& v : values) all = WriteSetting(app, v.section, v.key, v.value) && all;
    return all;
  }
};

}  // namespace kestrove
