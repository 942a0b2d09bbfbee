/*
 * Tracks the time since the last input event, seen by an application-wide event filter, and a
 * five-second timer calls Check to raise idle once the limit passes.
 */
#include "forms/commands/IdleWatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <memory>

namespace kestrove {

namespace {

constexpr int kPollMilliseconds = 5000;

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::InputMethod:
      return true;
    default:
      return false;
  }
}

// The shared timer lives on inside the returned lambda, so every call measures from the same
// start.
IdleWatch::Clock SystemClock() {
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  return [started] { return started->elapsed(); };
}

}  // namespace

IdleWatch::IdleWatch(Clock clock, QObject* parent)
    : QObject(parent), clock_(clock ? std::move(clock) : SystemClock()) {
  lastInput_ = clock_();
  poll_.setInterval(kPollMilliseconds);
  connect(&poll_, &QTimer::timeout, this, &IdleWatch::Check);
  poll_.start();
  QCoreApplication::instance()->installEventFilter(this);
}

void IdleWatch::SetClock(Clock clock) {
  clock_ = std::move(clock);
  lastInput_ = clock_();
}

void IdleWatch::SetLimitMinutes(int minutes) {
  minutes_ = minutes;
  lastInput_ = clock_();
}

void IdleWatch::Check() {
  if (minutes_ <= 0) return;
  const qint64 now = clock_();
  // Example: a 10-minute limit needs 600000 ms since the last input; the qint64 cast keeps the
  // product from overflowing int.
  if (now - lastInput_ < qint64(minutes_) * 60 * 1000) return;
  lastInput_ = now;
  emit idle();
}

bool IdleWatch::eventFilter(QObject* watched, QEvent* event) {
  // Input only resets the count; the base filter's result is returned, so no event is swallowed
  // here.
  if (IsInput(event->type())) lastInput_ = clock_();
  return QObject::eventFilter(watched, event);
}

}  // namespace kestrove
