#pragma once
#include <QByteArray>
#include <sys/types.h>

#include "core/FileHandle.h"

namespace kestrove {

// One save's entry in the save journal (SaveJournal.h): which file it writes, the file it has
// put beside it (a named temporary or a backup) and how far it has got. The save holds the
// entry's lock while it runs, so an entry whose lock can be taken is one a save left behind when
// it was killed: the journal then knows what it left and whether that may go.
class SaveRecord {
 public:
  // How far the save has got, as the entry says.
  enum class Phase : char {
    kNewContents = 'n',     // the new contents go to the file noted; the target is untouched
    kCopyingOld = 'c',      // the old contents are copied to the backup noted; target untouched
    kWritingInPlace = 'w',  // the backup is whole; the target is being written over
    kWritten = 'd',         // the target holds the new contents, synced; the backup may go
  };

  // What an entry says; `valid` is false for one that cannot be read.
  struct Contents {
    bool valid = false;
    QByteArray target;
    dev_t targetDev = 0;
    ino_t targetIno = 0;
    QByteArray file;
    dev_t fileDev = 0;  // 0 with fileIno: not known yet (noted before the file was made)
    ino_t fileIno = 0;
    Phase phase = Phase::kNewContents;
  };

  // An entry for a save of `target` (its device and inode, 0 for a file still to be made) in
  // the journal's folder. Where the journal cannot be written the entry is inert: the save goes
  // on without one.
  SaveRecord(const QByteArray& target, dev_t targetDev, ino_t targetIno);
  // Without End, the entry stays, as a killed save's would, and its lock is let go.
  ~SaveRecord() = default;
  SaveRecord(const SaveRecord&) = delete;
  SaveRecord& operator=(const SaveRecord&) = delete;

  // The file the save puts beside the target, noted before it is made (its identity not known
  // yet) and again once it is open as `fd`.
  void NoteFile(const QByteArray& path, Phase phase);
  void NoteFileOpen(int fd);
  void SetPhase(Phase phase);
  // The save is over and has left nothing it must tell of: the entry goes.
  void End();

  static Contents Parse(const QByteArray& text);

 private:
  void Write();

  FileHandle entry_;
  QByteArray entryPath_;
  Contents contents_;
};

}  // namespace kestrove
