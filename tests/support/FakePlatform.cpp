/*
 * A test double for the Platform calls. Each dialog call is appended to a public vector and
 * answered from a matching queue of scripted answers. Take pops the front answer; when a queue is
 * empty, it counts the call in `unexpected` and returns a cancel-like fallback. Tests fill the
 * answer queues before acting and inspect the record vectors afterwards.
 */
#include "support/FakePlatform.h"

#include "platform/MsgBoxStyle.h"

namespace kestrove {

namespace {
// Moves the answer out and pops it, so each scripted answer is used exactly once, in queue order.
template <typename T, typename Fallback>
T Take(std::deque<T>& queue, int& unexpected, Fallback fallback) {
  if (queue.empty()) {
    ++unexpected;
    return fallback;
  }
  T value = std::move(queue.front());
  queue.pop_front();
  return value;
}
}  // namespace

MsgBoxAnswer FakePlatform::MsgBox(QWidget*, const QString& prompt, MsgBoxStyle style,
                                  const QString& title) {
  msgBoxes.push_back({prompt, style, title});
  // The call is recorded before the answer is taken, so an unscripted message still appears in
  // msgBoxes.
  return Take(msgBoxAnswers, unexpected, MsgBoxAnswer::kCancel);
}

std::optional<FileDialogResult> FakePlatform::ShowOpen(QWidget*, const FileDialogRequest& r) {
  openRequests.push_back(r);
  return Take(openAnswers, unexpected, std::optional<FileDialogResult>{});
}

std::optional<FileDialogResult> FakePlatform::ShowSave(QWidget*, const FileDialogRequest& r) {
  saveRequests.push_back(r);
  return Take(saveAnswers, unexpected, std::optional<FileDialogResult>{});
}

bool FakePlatform::ShowFont(QWidget*, FontChoice& choice) {
  fontRequests.push_back(choice);
  const std::optional<FontChoice> answer =
      Take(fontAnswers, unexpected, std::optional<FontChoice>{});
  // An empty optional, whether queued or the fallback, acts as cancel and leaves `choice`
  // unchanged.
  if (!answer) return false;
  choice = *answer;
  return true;
}

void FakePlatform::ShowAbout(QWidget*, const QString& appName, const QString& otherText) {
  aboutCalls.emplace_back(appName, otherText);
}

// Nested busy calls add and subtract, so balanced calls bring busyDepth back to 0.
void FakePlatform::SetBusy(bool busy) { busyDepth += busy ? 1 : -1; }

}  // namespace kestrove
