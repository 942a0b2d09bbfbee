/*
 * Keeps one save's journal entry as a small text file. The constructor creates it under a random
 * name, locks it and writes it; NoteFile, NoteFileOpen and SetPhase update the in-memory Contents
 * and rewrite the whole file; End unlinks it. Parse reads the same line format back, with paths
 * hex-encoded so any byte survives the newline-separated layout.
 */
#include "core/SaveRecord.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArrayList>
#include <cerrno>
#include <random>

#include "core/SaveJournal.h"

namespace kestrove {

namespace {

constexpr char kHeader[] = "kestrove-save 1";
constexpr int kAttempts = 100;

// Makes `folder` and the folders above it that are missing, readable by this user alone.
bool MakeFolder(const QByteArray& folder) {
  if (folder.isEmpty()) return false;
  // EEXIST counts as done; ENOENT means a parent is missing, so the parent is made recursively and
  // the mkdir retried; any other error fails.
  if (::mkdir(folder.constData(), 0700) == 0 || errno == EEXIST) return true;
  if (errno != ENOENT) return false;
  const qsizetype cut = folder.lastIndexOf('/');
  return cut > 0 && MakeFolder(folder.left(cut)) &&
         (::mkdir(folder.constData(), 0700) == 0 || errno == EEXIST);
}

QByteArray Id(dev_t dev, ino_t ino) {
  return QByteArray::number(qulonglong(dev)) + ' ' + QByteArray::number(qulonglong(ino));
}

bool ReadId(const QByteArray& text, dev_t& dev, ino_t& ino) {
  const QByteArrayList parts = text.split(' ');
  bool devOk = false, inoOk = false;
  if (parts.size() != 2) return false;
  dev = dev_t(parts[0].toULongLong(&devOk));
  ino = ino_t(parts[1].toULongLong(&inoOk));
  return devOk && inoOk;
}

}  // namespace

SaveRecord::SaveRecord(const QByteArray& target, dev_t targetDev, ino_t targetIno) {
  contents_.valid = true;
  contents_.target = target;
  contents_.targetDev = targetDev;
  contents_.targetIno = targetIno;
  const QByteArray folder = SaveJournalFolder();
  if (!MakeFolder(folder)) return;
  // One generator per process, seeded once; O_EXCL below turns a name clash into just another
  // attempt.
  static std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const QByteArray path = folder + '/' + QByteArray::number(qulonglong(random()), 16);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      // Only a clash is retried; any other failure leaves the record inert.
      if (errno != EEXIST) return;
      continue;
    }
    entry_.Reset(fd);
    // Retries only when a signal interrupts; another error falls through to the link-count check.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    // A clean-up may have found the entry empty and unlocked before the lock was taken, and
    // removed it: then another is made.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_nlink > 0) {
      entryPath_ = path;
      Write();
      return;
    }
  }
  // Every attempt lost: the last descriptor is closed and the record stays inert, so every writer
  // returns at once.
  entry_.Reset(-1);
}

void SaveRecord::NoteFile(const QByteArray& path, Phase phase) {
  contents_.file = path;
  // A zero identity makes the clean-up judge the file by path, owner and lock alone until
  // NoteFileOpen fills it.
  contents_.fileDev = 0;
  contents_.fileIno = 0;
  contents_.phase = phase;
  Write();
}

void SaveRecord::NoteFileOpen(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return;
  contents_.fileDev = st.st_dev;
  contents_.fileIno = st.st_ino;
  Write();
}

void SaveRecord::SetPhase(Phase phase) {
  contents_.phase = phase;
  Write();
}

void SaveRecord::End() {
  if (!entry_.valid()) return;
  ::unlink(entryPath_.constData());
  entry_.Reset(-1);
}

// The whole entry anew each time: a few hundred bytes. It is not synced: it must outlive a
// killed process, which the page cache does, not a crash of the system.
void SaveRecord::Write() {
  if (!entry_.valid()) return;
  const QByteArray text = QByteArray(kHeader) + "\ntarget " + contents_.target.toHex() +
                          "\ntarget-id " + Id(contents_.targetDev, contents_.targetIno) +
                          "\nfile " + contents_.file.toHex() + "\nfile-id " +
                          Id(contents_.fileDev, contents_.fileIno) + "\nphase " +
                          char(contents_.phase) + '\n';
  // Truncates only after a complete write, so a shorter text leaves no tail of an older, longer
  // one.
  if (::pwrite(entry_.get(), text.constData(), size_t(text.size()), 0) == text.size())
    (void)::ftruncate(entry_.get(), off_t(text.size()));
}

SaveRecord::Contents SaveRecord::Parse(const QByteArray& text) {
  Contents contents;
  const QByteArrayList lines = text.split('\n');
  // Header plus five keys: fewer lines or another header yield an entry with valid false.
  if (lines.size() < 6 || lines[0] != kHeader) return contents;
  bool target = false, targetId = false, file = false, fileId = false, phase = false;
  for (const QByteArray& line : lines) {
    const qsizetype space = line.indexOf(' ');
    const QByteArray key = line.left(space), value = line.mid(space + 1);
    if (key == "target") {
      contents.target = QByteArray::fromHex(value);
      // An empty target fails; an empty file path does not, since an entry is written before its
      // file is named.
      target = !contents.target.isEmpty();
    } else if (key == "target-id") {
      targetId = ReadId(value, contents.targetDev, contents.targetIno);
    } else if (key == "file") {
      contents.file = QByteArray::fromHex(value);
      file = true;
    } else if (key == "file-id") {
      fileId = ReadId(value, contents.fileDev, contents.fileIno);
    } else if (key == "phase" && value.size() == 1 && QByteArray("ncwd").contains(value[0])) {
      contents.phase = Phase(value[0]);
      phase = true;
    }
  }
  // A repeated key overwrites the earlier one; all five keys must be present and readable.
  contents.valid = target && targetId && file && fileId && phase;
  return contents;
}

}  // namespace kestrove
