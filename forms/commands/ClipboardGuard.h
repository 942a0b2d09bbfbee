#pragma once
#include <QClipboard>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <array>

class QMimeData;

namespace kestrove {

// Takes text copied from an encrypted document off the clipboard again: after a stored time
// (none: never), and at once when the document locks. Only while the clipboard still holds what
// was copied: whatever the user copied since, here or in another program, stays.
class ClipboardGuard : public QObject {
  Q_OBJECT
 public:
  explicit ClipboardGuard(QObject* parent = nullptr);

  // Seconds from a copy to its clearing; 0 never clears on time.
  void SetDelaySeconds(int seconds) { delaySeconds_ = seconds; }
  int DelaySeconds() const { return delaySeconds_; }

  // Text of an encrypted document was just put on `mode`.
  void Copied(QClipboard::Mode mode);
  // Empties each clipboard that still holds a copy made since; forgets the copies.
  void ClearNow();
  // The delay has passed since the last copy: the clipboard (not the X11 selection) is cleared
  // if it still holds that copy. The timer calls it; tests call it instead of waiting.
  void Expire();
  const QTimer& Timer() const { return timer_; }

 private:
  void Clear(QClipboard::Mode mode);

  int delaySeconds_ = 45;
  QTimer timer_;
  // What each mode was given, as the clipboard hands it back while it is still ours.
  std::array<const QMimeData*, 2> copied_{};
};

}  // namespace kestrove
