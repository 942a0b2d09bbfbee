#pragma once
#include <QObject>
#include <functional>

#include "platform/Platform.h"

namespace kestrove {

// Runs one slow job (scrypt of an age file takes about a second) on a worker thread while the
// interface thread waits in a local event loop: the windows keep painting and resizing, the
// busy pointer shows, and the user's input (keys, shortcuts, clicks, drops, closing a window)
// is dropped until the job is done, so a second Ctrl+S during a save does nothing and no
// command can change the document under the job. One job at a time: a start while one runs is
// refused.
class BackgroundJob : public QObject {
  Q_OBJECT
 public:
  explicit BackgroundJob(Platform& platform, QObject* parent = nullptr);

  // Runs `job` off the interface thread and returns when it has finished; an exception it
  // throws is thrown again here. False, without running it, when another job is running.
  bool Run(const std::function<void()>& job);
  bool Running() const { return running_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Platform& platform_;
  bool running_ = false;
};

}  // namespace kestrove
