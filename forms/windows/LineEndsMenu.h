#pragma once
#include <QObject>
#include <array>

#include "textview/model/LineBreaks.h"

class QAction;
class QMenu;

namespace kestrove {

class JobOwner;
class TextView;

// Format > Line Ends: shows which line break the text uses (that kind checked, or, when the text
// mixes kinds, none checked and a note saying so) and writes every break as the kind chosen, as
// one undo step, a long job of `jobs`.
class LineEndsMenu : public QObject {
  Q_OBJECT
 public:
  LineEndsMenu(QMenu* parent, TextView& view, JobOwner& jobs);

  QMenu* Menu() const { return menu_; }
  void ApplyLanguage(int language);
  // Checks the kind the text uses now; called each time the menu opens.
  void Refresh();

 private:
  void Choose(LineBreak kind);

  TextView& view_;
  JobOwner& jobs_;
  QMenu* menu_;
  std::array<QAction*, 3> kinds_{};  // in the order of LineBreak
  QAction* mixed_ = nullptr;
};

}  // namespace kestrove
