#include "prefs/IniSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/SafeWrite.h"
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

bool IniSettingsStore::WriteSetting(const QString& app, const QString& section,
                                    const QString& key, const QString& value) {
  return WriteSettings(app, {{section, key, value}});
}

bool IniSettingsStore::WriteSettings(const QString& app,
                                     const std::vector<SettingWrite>& values) {
  const QString path = FilePathFor(app);
  // Start from what is stored so other keys survive. A file that is there but cannot be read
  // must not be replaced by one that holds only the new values.
  IniDocument doc;
  QFile file(path);
  if (file.exists()) {
    if (!file.open(QIODevice::ReadOnly)) return false;
    doc = IniDocument::Parse(file.readAll());
    if (file.error() != QFileDevice::NoError) return false;
    file.close();
  }
  for (const SettingWrite& v : values) doc.SetValue(v.section, v.key, v.value);

  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  const QByteArray text = doc.Serialize();
  return !WriteFileSafely(path, Bytes(text.constData(), size_t(text.size()))).failed();
}

}  // namespace kestrove
