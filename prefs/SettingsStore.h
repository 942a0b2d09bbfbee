#pragma once
#include <QString>

namespace kestrove {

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
};

}  // namespace kestrove
