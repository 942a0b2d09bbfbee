#pragma once
#include <QDialog>
#include <array>

#include "core/Language.h"
#include "core/SearchTerms.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kestrove {

// The find dialog: modeless, owned by the main window, so the user can go on editing while it
// is open. It keeps nothing of its own: the search text follows every change into the search
// terms, the direction is written at the click, and Match case and Wrap around only when a
// search starts from here.
// It is deleted when closed.
class FindDialog : public QDialog {
  Q_OBJECT
 public:
  FindDialog(SearchTerms& terms, Language language, QWidget* owner);

  QLabel* lblFindWhat() const { return lblFindWhat_; }
  QLineEdit* txtFind() const { return txtFind_; }
  QCheckBox* chkCase() const { return chkCase_; }
  QCheckBox* chkWrap() const { return chkWrap_; }
  QGroupBox* fraDirection() const { return fraDirection_; }
  QRadioButton* optDirection(int index) const { return optDirection_[size_t(index)]; }
  QPushButton* cmdFind() const { return cmdFind_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }

  // Whether a search text, blanks at either end removed, is empty.
  static bool IsBlank(const QString& findWhat);

 signals:
  // Find Next was clicked (MatchCase already taken from the check box).
  void findNextClicked();

 private:
  void CreateControls();
  void FollowDirectionWithTab();
  void OnTextChanged(const QString& text);
  void OnFindClicked();

  SearchTerms& terms_;
  const Language language_;
  QLabel* lblFindWhat_ = nullptr;
  QLineEdit* txtFind_ = nullptr;
  QCheckBox* chkCase_ = nullptr;
  QCheckBox* chkWrap_ = nullptr;
  QGroupBox* fraDirection_ = nullptr;
  std::array<QRadioButton*, 2> optDirection_{};
  QButtonGroup* directionGroup_ = nullptr;
  QPushButton* cmdFind_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

}  // namespace kestrove
