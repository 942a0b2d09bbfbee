/*
 * Takes a copy of the folder history and last-visited entries that Qt's file dialog keeps in the
 * shared QtProject settings, and writes that copy back later. Read and Restore each open their own
 * QSettings on the same group, so a Restore after a dialog closes undoes what that dialog wrote
 * there.
 */
#include "platform/QtFileDialogState.h"

#include <QSettings>
#include <QUrl>

namespace kestrove {

namespace {

// Where and under what names Qt's file dialog keeps its state (QFileDialog's saveSettings).
const QString kOrganization = QStringLiteral("QtProject");
const QString kGroup = QStringLiteral("FileDialog");
const QString kHistory = QStringLiteral("history");
const QString kLastVisited = QStringLiteral("lastVisited");

// An invalid value means the key was absent when read, so the key is removed rather than stored
// empty.
void Put(QSettings& settings, const QString& key, const QVariant& value) {
  if (value.isValid())
    settings.setValue(key, value);
  else
    settings.remove(key);
}

}  // namespace

QtFileDialogState QtFileDialogState::Read() {
  QSettings settings(QSettings::UserScope, kOrganization);
  settings.beginGroup(kGroup);
  QtFileDialogState state;
  state.history_ = settings.value(kHistory);
  state.lastVisited_ = settings.value(kLastVisited);
  return state;
}

void QtFileDialogState::Restore() const {
  QSettings settings(QSettings::UserScope, kOrganization);
  settings.beginGroup(kGroup);
  Put(settings, kHistory, history_);
  Put(settings, kLastVisited, lastVisited_);
  settings.endGroup();
  settings.sync();
}

QString QtFileDialogState::LastVisitedFolder() const {
  const QUrl url(lastVisited_.toString());
  // lastVisited holds a URL string; anything that is not a file URL gives an empty path.
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace kestrove
