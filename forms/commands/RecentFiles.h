#pragma once
#include <QObject>
#include <QStringList>

#include "core/FileFormat.h"

class QAction;
class QMenu;

namespace kestrove {

// File > Recent: the last files opened or saved, most recent first, at most eight. A file that
// is no longer there shows greyed. Clear empties the list; "Remember encrypted files in Recent"
// (off unless chosen) lets ".encr" and age files into it, and turning it off takes them out.
// Only paths are kept, never a password.
class RecentFiles : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxFiles = 8;

  // Adds the submenu to `fileMenu` in front of `before`.
  RecentFiles(QMenu* fileMenu, QAction* before);

  // A file was opened or saved, in `format`; it is listed by its absolute path (a relative one
  // would name another file once the program starts elsewhere).
  void Note(const QString& path, FileFormat format);
  void Clear();
  const QStringList& Paths() const { return paths_; }
  void SetPaths(const QStringList& paths);

  bool RememberEncrypted() const;
  void SetRememberEncrypted(bool remember);

  void ApplyLanguage(int language);
  QMenu* Menu() const { return menu_; }

  // Whether a file on disk is one kept out of the list: an ".encr" or ".age" name, or age
  // bytes under any name.
  static bool IsEncryptedFile(const QString& path);

 signals:
  // The user chose a file of the list.
  void openRequested(const QString& path);
  // The list, or whether encrypted files may be in it, changed.
  void changed();

 private:
  // Builds the items anew, as the menu opens: each file's existence is looked at then.
  void Rebuild();

  QMenu* menu_;
  QAction* clear_;
  QAction* remember_;
  QAction* empty_;
  QStringList paths_;
  int language_ = 0;
};

}  // namespace kestrove
