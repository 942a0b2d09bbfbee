#pragma once
#include <QObject>
#include <QTimer>
#include <QtGlobal>
#include <functional>

namespace kestrove {

// Tells when the user has left the program alone: no key, click, wheel or mouse move in any of
// its windows for the stored number of minutes. It looks at the time every few seconds, from a
// clock that tests replace.
class IdleWatch : public QObject {
  Q_OBJECT
 public:
  // Milliseconds on a clock that only goes forward.
  using Clock = std::function<qint64()>;
  // Without a clock, the system's monotonic one.
  explicit IdleWatch(Clock clock = {}, QObject* parent = nullptr);

  // Replaces the clock (tests); the last input counts as now.
  void SetClock(Clock clock);
  // 0: never idle.
  void SetLimitMinutes(int minutes);
  int LimitMinutes() const { return minutes_; }

  // Raises idle when the limit has passed since the last input; the next idle then needs the
  // whole limit again. The timer calls it; tests call it at the times they set.
  void Check();
  const QTimer& Poll() const { return poll_; }

 signals:
  void idle();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Clock clock_;
  qint64 lastInput_ = 0;
  int minutes_ = 10;
  QTimer poll_;
};

}  // namespace kestrove
