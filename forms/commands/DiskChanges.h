#pragma once
#include <QString>

#include "core/FileStamp.h"

namespace kestrove {

// Notices when another program has changed the document's file since the editor last read or
// wrote it. It remembers the file as the editor left it; what is on disk now is compared with
// that. A file that is gone is no change to report: the next save writes it again.
class DiskChanges {
 public:
  // The document is the file at `path`, just read or written.
  void Remember(const QString& path);
  // The same, with the file as it was when it was opened for the read.
  void Remember(const QString& path, const FileStamp& asRead);
  // The document has no file (New, or a name given for a file that is not there yet).
  void Forget();

  // Whether the file at `path` is the document's and differs now from what the editor left.
  bool ChangedOnDisk(const QString& path) const;
  // The same, but only once for each new state of the file: what a look on returning to the
  // window reports, so that a user who chose to keep the text is not asked again until the file
  // changes once more.
  bool ChangedSinceLastTold();

 private:
  QString path_;
  FileStamp known_;  // as the editor left the file
  FileStamp told_;   // the last change reported by ChangedSinceLastTold
};

}  // namespace kestrove
