#include "forms/windows/PreferenceSaver.h"

#include <QAction>
#include <algorithm>

namespace kestrove {

namespace {

bool Same(const std::vector<SettingWrite>& a, const std::vector<SettingWrite>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const SettingWrite& x, const SettingWrite& y) {
                      return x.section == y.section && x.key == y.key && x.value == y.value;
                    });
}

}  // namespace

PreferenceSaver::PreferenceSaver(SettingsStore& store, QString app, Collect collect,
                                 QObject* parent)
    : QObject(parent), store_(store), app_(std::move(app)), collect_(std::move(collect)) {
  timer_.setSingleShot(true);
  timer_.setInterval(kDelayMs);
  connect(&timer_, &QTimer::timeout, this, [this] { SaveNow(); });
}

void PreferenceSaver::TakeAsStored() {
  timer_.stop();
  stored_ = collect_();
}

void PreferenceSaver::MarkChanged() {
  stored_.clear();
  SaveSoon();
}

void PreferenceSaver::SaveSoon() {
  // Not restarted by each change: a stream of them (a window dragged) is stored every delay.
  if (!timer_.isActive()) timer_.start();
}

void PreferenceSaver::SaveNow(bool evenUnchanged) {
  timer_.stop();
  std::vector<SettingWrite> now = collect_();
  if (!evenUnchanged && Same(now, stored_)) return;
  // A store that cannot be written keeps its previous file whole; the next change tries again.
  if (store_.WriteSettings(app_, now)) stored_ = std::move(now);
}

void PreferenceSaver::Watch(const QList<QAction*>& actions) {
  for (QAction* action : actions)
    connect(action, &QAction::triggered, this, &PreferenceSaver::SaveSoon);
}

}  // namespace kestrove
