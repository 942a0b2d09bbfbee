#pragma once
#include <QMap>
#include <QString>

#include "prefs/SettingsStore.h"

// A settings store in memory for tests: names match without regard to letter case, as in the
// real store.
class MemorySettingsStore : public kestrove::SettingsStore {
 public:
  QString ReadSetting(const QString& app, const QString& section, const QString& key,
                      const QString& defaultValue) const override {
    return values.value(Key(app, section, key), defaultValue);
  }
  bool WriteSetting(const QString& app, const QString& section, const QString& key,
                    const QString& value) override {
    values.insert(Key(app, section, key), value);
    return true;
  }
  static QString Key(const QString& app, const QString& section, const QString& key) {
    return (app + u'\x1f' + section + u'\x1f' + key).toLower();
  }
  QMap<QString, QString> values;
};
