#include "prefs/IniSettingsStore.h"

#include <QDir>
#include <QFile>

#include "prefs/IniDocument.h"

namespace kestrove {

namespace {
const QString kCanonicalApp = QStringLiteral("Sorrelwick");

QString DefaultConfigHome() {
  const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return xdg;
  return QDir::homePath() + QStringLiteral("/.config");
}
}  // namespace

IniSettingsStore::IniSettingsStore(QString configHome)
    : configHome_(configHome.isEmpty() ? DefaultConfigHome() : std::move(configHome)) {}

QString IniSettingsStore::FilePathFor(const QString& app) const {
  // Application names match without regard to case: every spelling of one name maps to the
  // same file, named in lower case except for the editor's own.
  const QString name =
      app.compare(kCanonicalApp, Qt::CaseInsensitive) == 0 ? kCanonicalApp : app.toLower();
  return configHome_ + u'/' + name + u'/' + name + QStringLiteral(".ini");
}

QString IniSettingsStore::ReadSetting(const QString& app, const QString& section,
                                      const QString& key, const QString& defaultValue) const {
  QFile file(FilePathFor(app));
  if (!file.open(QIODevice::ReadOnly)) return defaultValue;
  const IniDocument doc = IniDocument::Parse(file.readAll());
  return doc.Value(section, key).value_or(defaultValue);
}

bool IniSettingsStore::WriteSetting(const QString&, const QString&, const QString&,
                                    const QString&) {
  // Writing arrives with the preferences: until then nothing is stored.
  return false;
}

}  // namespace kestrove
