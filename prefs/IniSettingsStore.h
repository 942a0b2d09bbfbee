#pragma once
#include <QString>

#include "prefs/SettingsStore.h"

namespace kestrove {

// Settings kept per user in INI files: $XDG_CONFIG_HOME/<App>/<App>.ini (~/.config when the
// variable is unset). The editor's own application name is "Sorrelwick"; any spelling of it
// reaches the same file.
class IniSettingsStore : public SettingsStore {
 public:
  // `configHome` overrides the folder that holds the applications' folders (tests use it).
  explicit IniSettingsStore(QString configHome = {});

  QString ReadSetting(const QString& app, const QString& section, const QString& key,
                      const QString& defaultValue) const override;
  bool WriteSetting(const QString& app, const QString& section, const QString& key,
                    const QString& value) override;
  // Rewrites the application's file once with all the values: the old file stays whole until
  // the new one is safely on disk, so a failed write (a full disk) loses nothing.
  bool WriteSettings(const QString& app, const std::vector<SettingWrite>& values) override;

  QString FilePathFor(const QString& app) const;

 private:
  QString configHome_;
};

}  // namespace kestrove
