#include <fcntl.h>
#include <sys/file.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <string_view>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <csignal>

#include "core/FileAttributes.h"
#include "core/FileHandle.h"
#include "core/FileNameCodec.h"
#include "core/FileSystem.h"
#include "core/JobProgress.h"
#include "core/SafeWrite.h"
#include "core/SafeWriteHooks.h"
#include "core/SaveJournal.h"
#include "support/FileFixtures.h"
#include "support/NativeNames.h"

using namespace kestrove;
using namespace std::string_literals;

namespace {

void WriteNativeFile(const QByteArray& path, std::string_view bytes) {
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  (void)!::write(fd, bytes.data(), bytes.size());
  ::close(fd);
}

std::string ReadNativeFile(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_RDONLY);
  if (fd < 0) return "<unreadable>";
  std::string bytes(4096, '\0');
  const ssize_t n = ::read(fd, bytes.data(), bytes.size());
  ::close(fd);
  bytes.resize(n > 0 ? size_t(n) : 0);
  return bytes;
}

// The name (without its folder) of the file open as `fd`.
QByteArray NameOfOpenFile(int fd) {
  char link[PATH_MAX] = {};
  const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
  const ssize_t n = ::readlink(proc.constData(), link, sizeof link - 1);
  const QByteArray path(link, n > 0 ? n : 0);
  return path.mid(path.lastIndexOf('/') + 1);
}

class SafeWriteTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir.path() + u'/' + name; }
  QTemporaryDir dir;
};

}  // namespace

TEST(FileErrorNumbers, MapErrnoAsTheMessagesNumberThem) {
  struct Case {
    int err;
    int number;
  } const cases[] = {
      {ENOENT, 53}, {EACCES, 75}, {EPERM, 75}, {EROFS, 75}, {EISDIR, 75}, {ENOTDIR, 75},
  };
  for (const Case& c : cases) {
    const FileError e = FileErrorFromErrno(c.err);
    EXPECT_EQ(e.number, c.number) << strerror(c.err);
    EXPECT_EQ(e.description, QString::fromLocal8Bit(strerror(c.err)));
  }
  // Anything else gets a number of its own, never 0, 53 or 75, and the system's text.
  for (int err : {ENOSPC, EFBIG, EIO, ELOOP, ENAMETOOLONG, ENXIO}) {
    const FileError e = FileErrorFromErrno(err);
    EXPECT_TRUE(e.failed()) << strerror(err);
    EXPECT_NE(e.number, 53);
    EXPECT_NE(e.number, 75);
    EXPECT_EQ(e.description, QString::fromLocal8Bit(strerror(err)));
  }
}

TEST_F(SafeWriteTest, NewFileGetsTheUsualModeAndNothingElseIsLeftBehind) {
  const mode_t old = ::umask(027);
  const FileError e = WriteFileSafely(Path("new.txt"), "fresh\0bytes"s);
  ::umask(old);
  ASSERT_FALSE(e.failed()) << e.description.toStdString();
  EXPECT_EQ(ReadFileBytes(Path("new.txt")), "fresh\0bytes"s);
  EXPECT_EQ(ModeOf(Path("new.txt")), mode_t(0640));
  EXPECT_EQ(StrayFiles(dir.path(), {"new.txt"}), QStringList{});
}

TEST_F(SafeWriteTest, ReplacingKeepsTheWholeModeOfTheOldFile) {
  // Not the temporary file's 0600: every bit of the old mode, read-only and set-id bits too.
  for (mode_t mode : {mode_t(0644), mode_t(0600), mode_t(0444), mode_t(0751), mode_t(02755),
                      mode_t(0666)}) {
    const QString path = Path("m.txt");
    WriteFileBytes(path, "old contents");
    SetMode(path, mode);
    const FileError e = WriteFileSafely(path, "new");
    ASSERT_FALSE(e.failed()) << e.description.toStdString();
    EXPECT_EQ(ReadFileBytes(path), "new");
    EXPECT_EQ(ModeOf(path), mode) << std::oct << mode;
    QFile::remove(path);
  }
  EXPECT_EQ(StrayFiles(dir.path(), {}), QStringList{});
}

TEST_F(SafeWriteTest, ReplacingKeepsOwnerAndGroupWherePermitted) {
  const QString path = Path("owned.txt");
  WriteFileBytes(path, "old");
  if (::chown(QFile::encodeName(path).constData(), 4321, 8765) != 0)
    GTEST_SKIP() << "cannot give a file another owner here (not privileged)";
  SetMode(path, 0640);
  ASSERT_FALSE(WriteFileSafely(path, "new").failed());
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  EXPECT_EQ(st.st_uid, uid_t(4321));
  EXPECT_EQ(st.st_gid, gid_t(8765));
  EXPECT_EQ(st.st_mode & 07777, mode_t(0640));
  EXPECT_EQ(ReadFileBytes(path), "new");
}

TEST_F(SafeWriteTest, SymbolicLinksAreWrittenThroughAndStayLinks) {
  QDir().mkpath(Path("real"));
  WriteFileBytes(Path("real/target.txt"), "old");
  SetMode(Path("real/target.txt"), 0604);
  // A relative link to a relative link to the file.
  ASSERT_EQ(::symlink("real/target.txt", QFile::encodeName(Path("hop.txt")).constData()), 0);
  ASSERT_EQ(::symlink("hop.txt", QFile::encodeName(Path("link.txt")).constData()), 0);

  ASSERT_FALSE(WriteFileSafely(Path("link.txt"), "through the links").failed());
  EXPECT_TRUE(QFileInfo(Path("link.txt")).isSymLink());
  EXPECT_TRUE(QFileInfo(Path("hop.txt")).isSymLink());
  EXPECT_EQ(ReadFileBytes(Path("real/target.txt")), "through the links");
  EXPECT_EQ(ModeOf(Path("real/target.txt")), mode_t(0604));
  EXPECT_EQ(StrayFiles(dir.path(), {"real", "hop.txt", "link.txt"}), QStringList{});
  EXPECT_EQ(StrayFiles(Path("real"), {"target.txt"}), QStringList{});

  // A link whose target does not exist yet creates the target, not a file in the link's place.
  ASSERT_EQ(::symlink("real/later.txt", QFile::encodeName(Path("dangling")).constData()), 0);
  ASSERT_FALSE(WriteFileSafely(Path("dangling"), "created").failed());
  EXPECT_TRUE(QFileInfo(Path("dangling")).isSymLink());
  EXPECT_EQ(ReadFileBytes(Path("real/later.txt")), "created");

  // A loop of links is an error, and nothing is written.
  ASSERT_EQ(::symlink("loop2", QFile::encodeName(Path("loop1")).constData()), 0);
  ASSERT_EQ(::symlink("loop1", QFile::encodeName(Path("loop2")).constData()), 0);
  EXPECT_TRUE(WriteFileSafely(Path("loop1"), "x").failed());
  EXPECT_TRUE(QFileInfo(Path("loop1")).isSymLink());
}

TEST_F(SafeWriteTest, HardLinkedFileIsWrittenInPlaceSoEveryNameSeesTheNewText) {
  WriteFileBytes(Path("a.txt"), "shared old contents");
  SetMode(Path("a.txt"), 0640);
  ASSERT_EQ(::link(QFile::encodeName(Path("a.txt")).constData(),
                   QFile::encodeName(Path("b.txt")).constData()),
            0);
  const ino_t inode = Inode(Path("a.txt"));
  for (const std::string text : {"longer shared new contents, longer than before", "short"}) {
    ASSERT_FALSE(WriteFileSafely(Path("a.txt"), text).failed());
    EXPECT_EQ(ReadFileBytes(Path("a.txt")), text);
    EXPECT_EQ(ReadFileBytes(Path("b.txt")), text);
    EXPECT_EQ(Inode(Path("a.txt")), inode);
    EXPECT_EQ(ModeOf(Path("a.txt")), mode_t(0640));
  }
  EXPECT_EQ(StrayFiles(dir.path(), {"a.txt", "b.txt"}), QStringList{});
}

TEST_F(SafeWriteTest, TargetsThatCannotBeWrittenFailWithTheirNumberAndLeaveNoTrace) {
  QDir().mkpath(Path("folder"));
  WriteFileBytes(Path("plain"), "x");
  struct Case {
    const char* what;
    QString path;
    int number;
  } const cases[] = {
      {"a folder", Path("folder"), 75},
      {"a file used as a folder", Path("plain/name.txt"), 75},
      {"a folder that is gone", Path("vanished/name.txt"), 53},
  };
  for (const Case& c : cases) {
    const FileError e = WriteFileSafely(c.path, "data");
    EXPECT_EQ(e.number, c.number) << c.what;
    EXPECT_FALSE(e.description.isEmpty()) << c.what;
  }
  EXPECT_TRUE(QFileInfo(Path("folder")).isDir());
  EXPECT_EQ(ReadFileBytes(Path("plain")), "x");
  EXPECT_EQ(StrayFiles(dir.path(), {"folder", "plain"}), QStringList{});
  EXPECT_EQ(StrayFiles(Path("folder"), {}), QStringList{});
}

TEST(SafeWriteDevices, AFullDeviceIsReportedNotSwallowed) {
  if (!QFileInfo::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full here";
  const FileError e = WriteFileSafely(QStringLiteral("/dev/full"), "anything");
  EXPECT_EQ(e.number, FileErrorFromErrno(ENOSPC).number);
  EXPECT_EQ(e.description, QString::fromLocal8Bit(strerror(ENOSPC)));
  EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/full")).exists());
}

TEST_F(SafeWriteTest, FullDiskLeavesTheOldFileWhole) {
  ScopedMount mount = ScopedMount::Tmpfs(Path("small"), QStringLiteral("64k"));
  if (!mount.ok()) GTEST_SKIP() << mount.error();
  const QString file = Path("small/doc.txt");
  const QString shared = Path("small/doc-link.txt");
  const std::string old(20 * 1024, 'o');
  WriteFileBytes(file, old);
  SetMode(file, 0640);
  const std::string tooBig(200 * 1024, 'n');

  FileError e = WriteFileSafely(file, tooBig);
  EXPECT_EQ(e.number, FileErrorFromErrno(ENOSPC).number);
  EXPECT_EQ(ReadFileBytes(file), old);
  EXPECT_EQ(ModeOf(file), mode_t(0640));
  EXPECT_EQ(StrayFiles(Path("small"), {"doc.txt"}), QStringList{});

  // The same with a second name on the file (written in place after a backup).
  ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(shared).constData()), 0);
  e = WriteFileSafely(file, tooBig);
  EXPECT_EQ(e.number, FileErrorFromErrno(ENOSPC).number);
  EXPECT_EQ(ReadFileBytes(file), old);
  EXPECT_EQ(ReadFileBytes(shared), old);
  EXPECT_EQ(StrayFiles(Path("small"), {"doc.txt", "doc-link.txt"}), QStringList{});

  // With room enough, the same mount takes a save.
  ASSERT_FALSE(WriteFileSafely(file, "fits").failed());
  EXPECT_EQ(ReadFileBytes(shared), "fits");
}

TEST_F(SafeWriteTest, FileSizeLimitLeavesTheOldFileWhole) {
  const QString file = Path("limited.txt");
  const QString shared = Path("limited-link.txt");
  const std::string old(3000, 'o');
  WriteFileBytes(file, old);
  const std::string tooBig(64 * 1024, 'n');
  const int expected = FileErrorFromErrno(EFBIG).number & 0xff;

  int status = RunWithFileSizeLimit(16 * 1024, [&] { return WriteFileSafely(file, tooBig).number; });
  EXPECT_EQ(status, expected);
  EXPECT_EQ(ReadFileBytes(file), old);
  EXPECT_EQ(StrayFiles(dir.path(), {"limited.txt"}), QStringList{});

  // In place: the write fails half way and the old bytes are put back from the backup.
  ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(shared).constData()), 0);
  status = RunWithFileSizeLimit(16 * 1024, [&] { return WriteFileSafely(file, tooBig).number; });
  EXPECT_EQ(status, expected);
  EXPECT_EQ(ReadFileBytes(file), old);
  EXPECT_EQ(ReadFileBytes(shared), old);
  EXPECT_EQ(StrayFiles(dir.path(), {"limited.txt", "limited-link.txt"}), QStringList{});
}

TEST_F(SafeWriteTest, ReadOnlyFolderIsAnAccessErrorEvenForRoot) {
  QDir().mkpath(Path("src"));
  WriteFileBytes(Path("src/doc.txt"), "old");
  ScopedMount mount = ScopedMount::ReadOnlyBind(Path("src"), Path("ro"));
  if (!mount.ok()) GTEST_SKIP() << mount.error();
  for (const char* name : {"doc.txt", "new.txt"}) {
    const FileError e = WriteFileSafely(Path("ro/") + QLatin1String(name), "new");
    EXPECT_EQ(e.number, 75) << name;
  }
  EXPECT_EQ(ReadFileBytes(Path("src/doc.txt")), "old");
  EXPECT_EQ(StrayFiles(Path("src"), {"doc.txt"}), QStringList{});
}

TEST_F(SafeWriteTest, AttributesAreThePermissionBits) {
  const QString path = Path("attr.txt");
  WriteFileBytes(path, "x");
  SetMode(path, 0444);
  FileAttributes attrs = 0;
  ASSERT_FALSE(GetFileAttributes(path, attrs).failed());
  EXPECT_EQ(attrs, FileAttributes(0444));
  // Read-only is the bit, whatever this process may do (root can write the file anyway).
  EXPECT_TRUE(IsReadOnly(attrs));
  EXPECT_FALSE(IsReadOnly(0200));
  EXPECT_TRUE(IsReadOnly(0577));

  // Normal adds owner-write and takes nothing away; restoring puts back every bit.
  SetMode(path, 02450);
  ASSERT_FALSE(GetFileAttributes(path, attrs).failed());
  ASSERT_FALSE(SetFileAttributesNormal(path).failed());
  EXPECT_EQ(ModeOf(path), mode_t(02650));
  ASSERT_FALSE(SetFileAttributes(path, attrs).failed());
  EXPECT_EQ(ModeOf(path), mode_t(02450));

  EXPECT_EQ(GetFileAttributes(Path("missing"), attrs).number, 53);
  EXPECT_EQ(SetFileAttributesNormal(Path("missing")).number, 53);
}

// What a save removes from its folder before it writes: only the temporaries that a killed save
// of this user left. A save holds a lock on its temporary for as long as it has the name, so a
// temporary whose lock is free belongs to no running save, however young; one whose lock is
// held is a save in progress, however old (a slow disk).
TEST_F(SafeWriteTest, SaveRemovesOnlyStaleTemporariesOfItsOwn) {
  struct Case {
    const char* what;
    const char* name;
    int ageSeconds;
    bool held;  // by a save still running
    bool removed;
  } const cases[] = {
      {"a killed save's temporary", ".doc.txt.save-3uhw2jri69n4r", 120, false, true},
      {"one killed a moment ago", ".doc.txt.save-9zz", 0, false, true},
      {"another file's temporary", ".notes.encr.save-0", 3600, false, true},
      {"a save in progress", ".doc.txt.save-1a2b3c", 10, true, false},
      {"a save in progress for an hour", ".big.txt.save-7q", 3600, true, false},
      {"a backup: maybe the only old copy", ".doc.txt.backup-3uhw2jri69n4r", 120, false, false},
      {"not a base-36 number", ".doc.txt.save-3UHW", 120, false, false},
      {"a number too long", ".doc.txt.save-12345678901234", 120, false, false},
      {"no name before it", "..save-3uhw", 120, false, false},
      {"not hidden", "doc.txt.save-3uhw", 120, false, false},
      {"something after it", ".doc.txt.save-3uhw.txt", 120, false, false},
  };
  QStringList kept{"other.txt"};
  std::deque<FileHandle> running;  // the locks of the saves in progress
  for (const Case& c : cases) {
    WriteFileBytes(Path(c.name), "partial");
    MakeOlder(Path(c.name), c.ageSeconds);
    if (c.held) {
      running.emplace_back(::open(QFile::encodeName(Path(c.name)).constData(), O_RDONLY));
      ASSERT_EQ(::flock(running.back().get(), LOCK_EX), 0);
    }
    if (!c.removed) kept << QString::fromLatin1(c.name);
  }
  // A folder and a link under the name of a temporary are not files a save left.
  QDir().mkpath(Path(".dir.save-abc"));
  ASSERT_EQ(::symlink("other.txt", QFile::encodeName(Path(".link.save-abc")).constData()), 0);
  kept << ".dir.save-abc" << ".link.save-abc";
  // Another user's temporary is theirs to clean (only root can make one here).
  const QString foreign = Path(".theirs.txt.save-abc");
  WriteFileBytes(foreign, "theirs");
  MakeOlder(foreign, 120);
  if (::chown(QFile::encodeName(foreign).constData(), 4321, 4321) == 0)
    kept << ".theirs.txt.save-abc";
  else
    QFile::remove(foreign);

  ASSERT_FALSE(WriteFileSafely(Path("other.txt"), "saved").failed());
  QStringList left = StrayFiles(dir.path(), {});
  left.sort();
  kept.sort();
  EXPECT_EQ(left, kept);
}

// A name near the folder's limit: the save's temporaries (the unnamed file's link, the named
// file where there are no unnamed ones, the backup of a hard-linked file) must still fit, and a
// killed save's temporary of such a name must still be known as one and cleaned.
TEST_F(SafeWriteTest, FilesWhoseNamesNearTheLimitAreSavedAndTheirTemporariesKnown) {
  const QByteArray folder = QFile::encodeName(dir.path());
  struct Case {
    const char* what;
    QByteArray name;  // as the file system holds it
    bool refuseUnnamed;
    bool hardLinked;
    const char* purpose;  // of the named file the save writes; nullptr: none is named
  } const cases[] = {
      {"255 ASCII bytes", QByteArray(251, 'a') + ".txt", false, false, nullptr},
      {"255 bytes, no unnamed files", QByteArray(251, 'b') + ".txt", true, false, ".save-"},
      {"254 bytes of Greek letters", QString(127, QChar(0x03B1)).toUtf8(), true, false, ".save-"},
      {"255 bytes, not UTF-8", QByteArray(250, '\xe9') + ".encr", true, false, ".save-"},
      {"236 bytes, hard-linked", QByteArray(232, 'c') + ".txt", false, true, ".backup-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray native = folder + '/' + c.name;
    WriteNativeFile(native, "old");
    if (c.hardLinked) {
      ASSERT_EQ(::link(native.constData(), (folder + "/link").constData()), 0);
    }
    std::vector<QByteArray> written;  // the names of the files the save wrote to
    SafeWriteHooks hooks;
    hooks.refuseUnnamedFiles = c.refuseUnnamed;
    hooks.write = [&written](int fd, const char* data, size_t size, off_t offset) {
      written.push_back(NameOfOpenFile(fd));
      return offset < 0 ? ::write(fd, data, size) : ::pwrite(fd, data, size, offset);
    };
    SetSafeWriteHooks(hooks);
    const FileError e = WriteFileSafely(DecodeFileName(native), "saved text");
    SetSafeWriteHooks({});
    ASSERT_FALSE(e.failed()) << e.description.toStdString();
    EXPECT_EQ(ReadNativeFile(native), "saved text");

    QByteArray temporary;
    for (const QByteArray& name : written)
      if (c.purpose && name.contains(c.purpose)) temporary = name;
    if (c.purpose) {
      ASSERT_FALSE(temporary.isEmpty());
      EXPECT_LE(temporary.size(), NAME_MAX);
      EXPECT_TRUE(temporary.startsWith('.' + c.name.left(8))) << temporary.toStdString();
      // The cut keeps whole characters of a UTF-8 name.
      if (c.name.startsWith("\xce\xb1")) {
        EXPECT_TRUE(temporary.isValidUtf8());
      }
    }
    // What a killed save would have left under that name goes with the next save in the folder.
    if (c.purpose && std::string_view(c.purpose) == ".save-") {
      const QByteArray left = folder + '/' + temporary;
      WriteNativeFile(left, "partial");
      struct timespec minutesAgo[2] {};
      ::clock_gettime(CLOCK_REALTIME, &minutesAgo[0]);
      minutesAgo[0].tv_sec -= 120;
      minutesAgo[1] = minutesAgo[0];
      ASSERT_EQ(::utimensat(AT_FDCWD, left.constData(), minutesAgo, 0), 0);
    }
    ASSERT_FALSE(WriteFileSafely(Path("other.txt"), "x").failed());
    std::vector<std::string> expected{c.name.toStdString(), "other.txt"};
    if (c.hardLinked) expected.push_back("link");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NativeNamesIn(folder), expected);
    RemoveNativeFiles(folder);
  }
}

// A save the user stops from its progress window: wherever it stands until the new contents
// have replaced the old, it ends as kCancelled with the old file as it was (a new file not
// made) and nothing left in the folder; the bytes it wrote are counted on the way. A device
// takes what it was given, so its write is never stopped.
TEST_F(SafeWriteTest, AStopAskedForBeforeTheRenameLeavesTheOldFile) {
  const std::string data((size_t(8) << 20) + 1000, 'n');  // two pieces
  struct Case {
    const char* what;
    const char* name;
    bool exists;
    bool hardLinked;      // written in place, the old contents put back
    bool refuseUnnamed;   // a named temporary file
    int stopAfterPieces;  // 2: with every byte written, before the rename
  } const cases[] = {
      {"a new file", "new.txt", false, false, false, 1},
      {"a file replaced", "doc.txt", true, false, false, 1},
      {"a file replaced, stopped while it was synced", "doc.txt", true, false, false, 2},
      {"through a named temporary", "doc.txt", true, false, true, 1},
      {"through a named temporary, stopped late", "doc.txt", true, false, true, 2},
      {"a hard-linked file written in place", "doc.txt", true, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = Path(QLatin1String(c.name));
    QStringList names;
    if (c.exists) {
      WriteFileBytes(path, "old contents");
      SetMode(path, 0640);
      names << QLatin1String(c.name);
    }
    if (c.hardLinked) {
      ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                       QFile::encodeName(Path("link.txt")).constData()),
                0);
      names << "link.txt";
    }
    JobProgress progress;
    int pieces = 0;
    SafeWriteHooks hooks;
    hooks.refuseUnnamedFiles = c.refuseUnnamed;
    hooks.write = [&](int fd, const char* bytes, size_t size, off_t offset) {
      const ssize_t n = offset < 0 ? ::write(fd, bytes, size) : ::pwrite(fd, bytes, size, offset);
      // The user presses Cancel as the save's own bytes go out (not a backup's or the old ones').
      const bool ours = bytes >= data.data() && bytes < data.data() + data.size();
      if (ours && ++pieces == c.stopAfterPieces) progress.AskToStop();
      return n;
    };
    SetSafeWriteHooks(hooks);
    const FileError e = WriteFileSafely(path, data, &progress);
    SetSafeWriteHooks({});
    EXPECT_EQ(e.number, ErrorNumber::kCancelled);
    EXPECT_EQ(pieces, c.stopAfterPieces);
    EXPECT_EQ(progress.Total(), std::int64_t(data.size()));
    EXPECT_EQ(progress.Done(), c.stopAfterPieces == 1 ? std::int64_t(8) << 20 : progress.Total());
    if (c.exists) {
      EXPECT_EQ(ReadFileBytes(path), "old contents");
      EXPECT_EQ(ModeOf(path), mode_t(0640));
    } else {
      EXPECT_FALSE(QFileInfo::exists(path));
    }
    if (c.hardLinked) {
      EXPECT_EQ(ReadFileBytes(Path("link.txt")), "old contents");
    }
    EXPECT_EQ(StrayFiles(dir.path(), names), QStringList{});
    for (const QString& name : names) QFile::remove(Path(name));
  }
}

TEST(SafeWriteDevices, AWriteToADeviceIsNotStopped) {
  if (!QFileInfo::exists(QStringLiteral("/dev/null"))) GTEST_SKIP() << "no /dev/null here";
  const std::string data((size_t(8) << 20) + 1000, 'n');
  JobProgress progress;
  progress.AskToStop();
  EXPECT_FALSE(WriteFileSafely(QStringLiteral("/dev/null"), data, &progress).failed());
  EXPECT_EQ(progress.Done(), std::int64_t(data.size()));
  EXPECT_DOUBLE_EQ(progress.Fraction(), 1.0);
}

// A save killed (kill -9) at each point of its way, in a process of its own, and what the next
// start and the next save make of what it left. Only what is certainly stale goes: the named
// temporary and a backup being copied (the file was never touched), a backup whose file was
// written whole; a backup whose file was cut half way through its write is the only whole copy
// of the old contents and stays until the file is next saved whole. A save still running keeps
// everything it has, whatever the start or another save does meanwhile.
namespace {

constexpr char kKilledSaveVariable[] = "KESTROVE_KILLED_SAVE";
const std::string kOldText(64 * 1024, 'o');
const std::string kNewText(96 * 1024, 'n');

struct KilledSave {
  const char* name;
  bool hardLinked;
  bool refuseUnnamed;
  const char* stopIn;  // the file whose write stops it half way: "backup", "target", "save"
  int stopAt;          // or the step it stops after (SafeWriteHooks::Step), -1: none
  bool lives;          // paused there instead of killed, until its input closes
};

const KilledSave kKilledSaves[] = {
    {"copying_the_backup", true, false, "backup", -1, false},
    {"backup_complete", true, false, nullptr, int(SafeWriteHooks::Step::kBackupWritten), false},
    {"writing_over_the_file", true, false, "target", -1, false},
    {"file_written_backup_not_yet_removed", true, false, nullptr,
     int(SafeWriteHooks::Step::kTargetWritten), false},
    {"writing_a_named_temporary", false, true, "save", -1, false},
    {"alive_writing_over_the_file", true, false, "target", -1, true},
};

const KilledSave* KilledSaveNamed(const QString& name) {
  for (const KilledSave& c : kKilledSaves)
    if (name == QLatin1String(c.name)) return &c;
  return nullptr;
}

// Stops the save where `c` says: the process killed, or paused until the test closes its
// input, after which the save goes on.
void StopHere(const KilledSave& c) {
  if (!c.lives) {
    ::raise(SIGKILL);
    std::_Exit(1);
  }
  std::printf("PAUSED\n");
  std::fflush(stdout);
  char byte;
  while (::read(STDIN_FILENO, &byte, 1) > 0) {
  }
}

}  // namespace

// The save that is killed: run only when the test below starts this program with
// kKilledSaveVariable set (the case's name; the folder and the journal in further variables).
TEST(KilledSaveChild, SaveUntilStopped) {
  const QString caseName = qEnvironmentVariable(kKilledSaveVariable);
  if (caseName.isEmpty()) GTEST_SKIP() << "started by SafeWriteKilled";
  const KilledSave& c = *KilledSaveNamed(caseName);
  qputenv("XDG_STATE_HOME", qgetenv("KESTROVE_KILLED_SAVE_STATE"));
  const QByteArray target = qgetenv("KESTROVE_KILLED_SAVE_TARGET");
  SafeWriteHooks hooks;
  hooks.refuseUnnamedFiles = c.refuseUnnamed;
  hooks.write = [&](int fd, const char* data, size_t size, off_t offset) -> ssize_t {
    const QByteArray name = NameOfOpenFile(fd);
    const bool stops = c.stopIn && (std::string_view(c.stopIn) == "target"
                                        ? name == target.mid(target.lastIndexOf('/') + 1) && data == kNewText.data()
                                        : name.contains(QByteArray(".") + c.stopIn + '-'));
    const size_t now = stops ? size / 2 : size;
    const ssize_t n = offset < 0 ? ::write(fd, data, now) : ::pwrite(fd, data, now, offset);
    if (stops) {
      ::fsync(fd);
      StopHere(c);
    }
    return n;
  };
  hooks.reached = [&](SafeWriteHooks::Step step) {
    if (int(step) == c.stopAt) StopHere(c);
  };
  SetSafeWriteHooks(hooks);
  const bool saved = !WriteFileSafely(QFile::decodeName(target), kNewText).failed();
  std::_Exit(c.lives && saved ? 0 : 2);  // a save meant to be killed that was not: a wrong case
}

class SafeWriteKilled : public ::testing::TestWithParam<KilledSave> {
 protected:
  // Starts the save of `c` over `target` in a child process and waits until it is killed (or,
  // for one that lives, paused); the child is left in `child`.
  void StartSave(const KilledSave& c, const QString& target, QProcess& child) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kKilledSaveVariable), QLatin1String(c.name));
    env.insert(QStringLiteral("KESTROVE_KILLED_SAVE_STATE"), state.path());
    env.insert(QStringLiteral("KESTROVE_KILLED_SAVE_TARGET"), target);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=KilledSaveChild.*")});
    ASSERT_TRUE(child.waitForStarted(10000));
    if (c.lives) {
      QByteArray out;
      while (!out.contains("PAUSED") && child.waitForReadyRead(10000))
        out += child.readAllStandardOutput();
      ASSERT_TRUE(out.contains("PAUSED")) << out.toStdString();
    } else {
      ASSERT_TRUE(child.waitForFinished(10000));
      ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "the save was not killed";
    }
  }
  QTemporaryDir dir;
  QTemporaryDir state;  // the save journal's home, shared with the child
};

TEST_P(SafeWriteKilled, WhatItLeftGoesOnceCertainlyStale) {
  const KilledSave& c = GetParam();
  qputenv("XDG_STATE_HOME", state.path().toUtf8());
  const QString target = dir.path() + QStringLiteral("/notes.txt");
  WriteFileBytes(target, kOldText);
  QStringList names{QStringLiteral("notes.txt")};
  if (c.hardLinked) {
    ASSERT_EQ(::link(QFile::encodeName(target).constData(),
                     QFile::encodeName(dir.path() + QStringLiteral("/link.txt")).constData()),
              0);
    names << QStringLiteral("link.txt");
  }
  QProcess child;
  StartSave(c, target, child);
  const QStringList left = StrayFiles(dir.path(), names);
  ASSERT_EQ(left.size(), 1) << "the stopped save left no file of its own: " << c.name;
  const std::string leftBytes = ReadFileBytes(dir.path() + u'/' + left[0]);
  const std::string file = ReadFileBytes(target);
  const bool cutHalfWay = file != kOldText && file != kNewText;

  // The next start, and a save of another file in the same folder.
  CleanUpInterruptedSaves();
  ASSERT_FALSE(WriteFileSafely(dir.path() + QStringLiteral("/other.txt"), "other").failed());
  names << QStringLiteral("other.txt");
  if (c.lives) {
    EXPECT_EQ(StrayFiles(dir.path(), names), left) << "a running save lost its file";
    EXPECT_EQ(ReadFileBytes(dir.path() + u'/' + left[0]), leftBytes);
    child.closeWriteChannel();
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitCode(), 0) << "the save did not end well once it went on";
    EXPECT_EQ(ReadFileBytes(target), kNewText);
    EXPECT_EQ(StrayFiles(dir.path(), names), QStringList{});
  } else if (cutHalfWay) {
    EXPECT_EQ(StrayFiles(dir.path(), names), left) << "the only whole copy of the old text went";
    EXPECT_EQ(leftBytes, kOldText);
  } else {
    EXPECT_EQ(StrayFiles(dir.path(), names), QStringList{});
  }
  EXPECT_EQ(cutHalfWay, std::string_view(c.name).find("writing_over") != std::string_view::npos);
  if (c.hardLinked) {
    EXPECT_EQ(ReadFileBytes(dir.path() + QStringLiteral("/link.txt")), ReadFileBytes(target));
  }

  // The next save of the file itself, written whole: nothing of the stopped save is left, and
  // the journal is empty.
  ASSERT_FALSE(WriteFileSafely(target, "saved at last").failed());
  EXPECT_EQ(ReadFileBytes(target), "saved at last");
  EXPECT_EQ(StrayFiles(dir.path(), names), QStringList{});
  EXPECT_EQ(StrayFiles(QFile::decodeName(SaveJournalFolder()), {}), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Points, SafeWriteKilled, ::testing::ValuesIn(kKilledSaves),
                         [](const auto& info) { return std::string(info.param.name); });

