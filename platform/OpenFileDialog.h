#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/FolderListing.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace kestrove {

// The Open dialog: a folder's files, a name box and a choice of file types, as Qt's own file
// dialog shows them, but listing the folder by the bytes of its names, so that a file whose name
// is not UTF-8 can be chosen too (Qt's listing leaves such names out). Its labels and buttons
// are Qt's own texts and follow Qt's language, and so do the names a screen reader gives the
// folder box, the list and the parent-folder button.
//
// By keyboard: Backspace in the list (or in the name box while it is empty) and Alt+Up go to the
// parent folder, with the folder left selected in it; "Show hidden files" (Alt+H, or Ctrl+H as in
// other desktops' dialogs) lists the names that start with a point too. A name that is not there
// (a dangling symbolic link among them) says so.
class OpenFileDialog : public QDialog {
  Q_OBJECT
 public:
  struct FileType {
    QString description;  // "Text files"
    QString pattern;      // "*.txt"
  };

  OpenFileDialog(QWidget* owner, const QString& title, std::vector<FileType> types,
                 int selectedType, const QString& folder);

  // The folder shown, and the file types' patterns that filter it now.
  const QString& Folder() const { return folder_; }
  QStringList Patterns() const;
  // Shows `folder` (a path as the editor holds it); false when it is no folder.
  bool ShowFolder(const QString& folder);
  // The file chosen, once the dialog was accepted: its path as the editor holds it.
  const QString& ChosenPath() const { return chosen_; }

  // What Open does with the name box: a folder is entered, an existing file is chosen, and a
  // name that is not there is said so.
  void OpenTyped();

  void SetShowHidden(bool show);
  bool ShowsHidden() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void Relist();
  void OnCurrentChanged(QListWidgetItem* item);
  void OnActivated(QListWidgetItem* item);
  void Choose(const QString& path);
  // The parent folder, the one left selected in it.
  void GoUp();
  void SayNotFound(const QString& path);
  // The path the name box means: the listed file whose shown name it holds, else the text as a
  // name in the folder shown (or as a path of its own).
  QString TypedPath() const;

  std::vector<FileType> types_;
  QString folder_;
  QString chosen_;
  std::vector<FolderEntry> entries_;
  QLineEdit* folderEdit_ = nullptr;
  QListWidget* list_ = nullptr;
  QLineEdit* nameEdit_ = nullptr;
  QComboBox* typeCombo_ = nullptr;
  QCheckBox* hidden_ = nullptr;
};

}  // namespace kestrove
