#pragma once
#include <deque>
#include <ostream>
#include <vector>

#include "platform/Platform.h"

namespace kestrove {

// How a failed expectation shows a style: its three parts by their numbers in their enums.
inline void PrintTo(const MsgBoxStyle& style, std::ostream* out) {
  *out << "{buttons " << int(style.buttons) << ", icon " << int(style.icon) << ", default "
       << int(style.defaultButton) << '}';
}

// A Platform for tests: it records every call and gives the answers queued in advance. A call
// with no answer queued is counted in `unexpected` and answered with cancel.
class FakePlatform : public Platform {
 public:
  struct MsgBoxCall {
    QString prompt;
    MsgBoxStyle style;
    QString title;
  };

  MsgBoxAnswer MsgBox(QWidget* owner, const QString& prompt, MsgBoxStyle style,
                      const QString& title) override;
  std::optional<FileDialogResult> ShowOpen(QWidget* owner,
                                           const FileDialogRequest& request) override;
  std::optional<FileDialogResult> ShowSave(QWidget* owner,
                                           const FileDialogRequest& request) override;
  void ForgetFileDialogVisit() override { ++forgottenVisits; }
  bool ShowFont(QWidget* owner, FontChoice& choice) override;
  void ShowAbout(QWidget* owner, const QString& appName, const QString& otherText) override;
  void SetBusy(bool busy) override;

  // Scripted answers, taken in order.
  std::deque<MsgBoxAnswer> msgBoxAnswers;
  std::deque<std::optional<FileDialogResult>> openAnswers;
  std::deque<std::optional<FileDialogResult>> saveAnswers;
  std::deque<std::optional<FontChoice>> fontAnswers;  // nothing: cancel

  // What was asked.
  std::vector<MsgBoxCall> msgBoxes;
  std::vector<FileDialogRequest> openRequests;
  std::vector<FileDialogRequest> saveRequests;
  std::vector<FontChoice> fontRequests;
  std::vector<std::pair<QString, QString>> aboutCalls;
  int busyDepth = 0;
  int forgottenVisits = 0;
  int unexpected = 0;
};

}  // namespace kestrove
