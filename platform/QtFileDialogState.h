#pragma once
#include <QVariant>

namespace kestrove {

// What Qt's own file dialog stores of the folders it went through, in the settings every Qt
// program shares (QtProject.conf, [FileDialog]): the history of folders and the last one
// visited, written whenever one of its dialogs closes. Taken before a dialog, it can be put back
// after it.
class QtFileDialogState {
 public:
  static QtFileDialogState Read();
  // Puts the values back as they were read; a value that was not there goes again.
  void Restore() const;
  // The folder Qt's dialogs start in next (its last visited one), as a local path; empty when
  // none is stored.
  QString LastVisitedFolder() const;

 private:
  QVariant history_;
  QVariant lastVisited_;
};

}  // namespace kestrove
