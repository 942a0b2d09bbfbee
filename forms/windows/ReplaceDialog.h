#pragma once
#include <QDialog>

#include "core/Language.h"
#include "core/SearchTerms.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrove {

// The replace dialog: modeless and owned by the main window like the find dialog, and placed
// where it is. It shares the search terms with the find dialog (the search text follows every
// change here too, and so does the replacement); Match case and Wrap around are written when a
// command starts from here. It searches down only, and is deleted when closed.
class ReplaceDialog : public QDialog {
  Q_OBJECT
 public:
  ReplaceDialog(SearchTerms& terms, Language language, QWidget* owner);

  QLineEdit* txtFind() const { return txtFind_; }
  QLineEdit* txtReplace() const { return txtReplace_; }
  QCheckBox* chkCase() const { return chkCase_; }
  QCheckBox* chkWrap() const { return chkWrap_; }
  QPushButton* cmdFind() const { return cmdFind_; }
  QPushButton* cmdReplace() const { return cmdReplace_; }
  QPushButton* cmdReplaceAll() const { return cmdReplaceAll_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }
  // Where Replace All says how many it replaced.
  QLabel* lblStatus() const { return lblStatus_; }
  void ShowStatus(const QString& text);

 signals:
  // A button was clicked; the dialog's texts and choices are in the search terms already.
  void findNextClicked();
  void replaceClicked();
  void replaceAllClicked();

 private:
  void CreateControls();
  void OnTextChanged(const QString& text);
  // Takes the dialog's texts and choices into the search terms before a command.
  void TakeSettings();

  SearchTerms& terms_;
  const Language language_;
  QLabel* lblFindWhat_ = nullptr;
  QLineEdit* txtFind_ = nullptr;
  QLabel* lblReplaceWith_ = nullptr;
  QLineEdit* txtReplace_ = nullptr;
  QCheckBox* chkCase_ = nullptr;
  QCheckBox* chkWrap_ = nullptr;
  QPushButton* cmdFind_ = nullptr;
  QPushButton* cmdReplace_ = nullptr;
  QPushButton* cmdReplaceAll_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  QLabel* lblStatus_ = nullptr;
};

}  // namespace kestrove
