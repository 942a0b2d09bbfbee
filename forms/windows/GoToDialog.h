#pragma once
#include <QDialog>

#include "core/EditorState.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrove {

class Platform;

// The Go To dialog, shown modally. It proposes the line that holds the caret, counted as the
// text area shows its lines (TextBox::LineOf: CR LF, LF and a lone CR each end one). Only digits
// can be typed into the line box; OK checks the number against the area's line count and moves
// the caret to the start of that line.
class GoToDialog : public QDialog {
  Q_OBJECT
 public:
  GoToDialog(EditorState& state, Platform& platform, QWidget* owner);

  QLabel* lblLineNumber() const { return lblLineNumber_; }
  QLineEdit* txtLine() const { return txtLine_; }
  QPushButton* cmdOK() const { return cmdOK_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void ProposeLine();
  void OnOK();
  void RefuseCharacter();

  EditorState& state_;
  Platform& platform_;
  QLabel* lblLineNumber_ = nullptr;
  QLineEdit* txtLine_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

}  // namespace kestrove
