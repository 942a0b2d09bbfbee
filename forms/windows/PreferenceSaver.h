#pragma once
#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

#include "prefs/SettingsStore.h"

class QAction;

namespace kestrove {

// Stores the preferences soon after they change, not only at a close: a session that ends by a
// signal (a session manager's SIGTERM, a crash) keeps the recent files and choices of the run.
// Changes that come together are stored once, kDelayMs after the first; what the store holds
// already is not written again. The store replaces its file whole (IniSettingsStore), so a write
// cut short leaves the previous one.
class PreferenceSaver : public QObject {
  Q_OBJECT
 public:
  static constexpr int kDelayMs = 500;
  using Collect = std::function<std::vector<SettingWrite>()>;

  // `collect` gives every value to store as the window has it now, under `app`.
  PreferenceSaver(SettingsStore& store, QString app, Collect collect, QObject* parent);

  // What start-up read and applied counts as stored: nothing is written until it changes.
  void TakeAsStored();
  // Something differs from what the store holds though start-up made it (a file named on the
  // command line joined the recent files): stored soon.
  void MarkChanged();
  // Something may have changed: stored after the delay, if it did.
  void SaveSoon();
  // Stored at once, if anything changed or `evenUnchanged` (a close stores them all).
  void SaveNow(bool evenUnchanged = false);
  // Each of these, when triggered, may have changed a choice.
  void Watch(const QList<QAction*>& actions);

 private:
  SettingsStore& store_;
  QString app_;
  Collect collect_;
  std::vector<SettingWrite> stored_;
  QTimer timer_;
};

}  // namespace kestrove
