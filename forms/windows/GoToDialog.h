#pragma once
#include <QDialog>

#include "core/EditorState.h"
#include "core/LineIndex.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrove {

class Platform;

// The Go To dialog, shown modally. When it first appears it counts the hard lines of the text
// with its controls hidden ("Counting..." once the count passes the 4000th character), letting
// events run between slices so it stays painted and can be closed; then it proposes the line
// that holds the caret. Only digits can be typed into the line box; OK checks the number and
// moves the caret to the start of that line.
class GoToDialog : public QDialog {
  Q_OBJECT
 public:
  GoToDialog(EditorState& state, Platform& platform, QWidget* owner);
  ~GoToDialog() override;

  QLabel* lblLineNumber() const { return lblLineNumber_; }
  QLineEdit* txtLine() const { return txtLine_; }
  QPushButton* cmdOK() const { return cmdOK_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }
  QLabel* lblWait() const { return lblWait_; }

  bool Counting() const { return counting_; }
  bool CountDone() const { return countDone_; }
  // Whether "Counting..." was put up during this opening's count.
  bool WaitNoticeShown() const { return waitNoticeShown_; }
  // The lines counted at this opening (one line before the count).
  const LineIndex& Lines() const { return lines_; }

  // The count's first slice ends before this character (1-based); the notice shows from it on.
  static constexpr size_t kNoticeFrom = 4000;
  // Characters scanned between two turns of the event loop.
  static constexpr size_t kSliceSize = size_t(4) << 20;

 signals:
  // The count ended and the controls are shown.
  void ready();

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void CountLines();
  void ShowControls();
  void OnOK();
  void RefuseCharacter();
  void EndBusy();

  EditorState& state_;
  Platform& platform_;
  QLabel* lblLineNumber_ = nullptr;
  QLineEdit* txtLine_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  QLabel* lblWait_ = nullptr;
  bool busy_ = false;
  bool countStarted_ = false;
  bool counting_ = false;
  bool countDone_ = false;
  bool closed_ = false;
  bool waitNoticeShown_ = false;
  LineIndex lines_;
};

}  // namespace kestrove
