// Saves killed half way, and saves by a user who may write a file but not its folder. The
// killed saves run on a tmpfs and on a FAT image as well as here; mounting and changing user
// need root, and those cases skip without it (ctest label "root").
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <memory>
#include <optional>

#include "core/FileSystem.h"
#include "core/SafeWrite.h"
#include "core/SafeWriteHooks.h"
#include "support/FileFixtures.h"

using namespace kestrove;

namespace {

ssize_t RealWrite(int fd, const char* data, size_t size, off_t offset) {
  return offset < 0 ? ::write(fd, data, size) : ::pwrite(fd, data, size, offset);
}

// Writes `bytes` bytes, then kills this process as a crash or a power cut would.
SafeWriteHooks KillAfter(size_t bytes, bool refuseUnnamed) {
  SafeWriteHooks hooks;
  hooks.refuseUnnamedFiles = refuseUnnamed;
  hooks.write = [left = std::make_shared<size_t>(bytes)](int fd, const char* data, size_t size,
                                                         off_t offset) -> ssize_t {
    if (*left == 0) ::raise(SIGKILL);
    const ssize_t n = RealWrite(fd, data, std::min(size, *left), offset);
    if (n > 0) *left -= size_t(n);
    return n;
  };
  return hooks;
}

// Writes `bytes` bytes, then fails with EIO: once, or every time after.
SafeWriteHooks FailAfter(size_t bytes, bool once) {
  SafeWriteHooks hooks;
  hooks.write = [left = std::make_shared<size_t>(bytes), failed = std::make_shared<bool>(false),
                 once](int fd, const char* data, size_t size, off_t offset) -> ssize_t {
    if (*left == 0 && !(once && *failed)) {
      *failed = true;
      errno = EIO;
      return -1;
    }
    const size_t allowed = (once && *failed) ? size : std::min(size, *left);
    const ssize_t n = RealWrite(fd, data, allowed, offset);
    if (n > 0 && !*failed) *left -= size_t(n);
    return n;
  };
  return hooks;
}

struct Place {
  const char* name;
  enum Kind { kHere, kHereRefusingUnnamedFiles, kTmpfs, kFat } kind;
  bool hasUnnamedFiles;
};

void PrintTo(const Place& p, std::ostream* os) { *os << p.name; }

class KilledSaveTest : public ::testing::TestWithParam<Place> {
 protected:
  void SetUp() override {
    folder = dir.path() + QStringLiteral("/place");
    QDir().mkpath(folder);
    if (GetParam().kind == Place::kTmpfs)
      mount.emplace(ScopedMount::Tmpfs(folder, QStringLiteral("16m")));
    if (GetParam().kind == Place::kFat)
      mount.emplace(ScopedMount::FatImage(dir.path() + QStringLiteral("/fat.img"), folder, 16));
    if (mount && !mount->ok()) GTEST_SKIP() << mount->error();
  }
  void TearDown() override { SetSafeWriteHooks({}); }
  bool Refuses() const { return GetParam().kind == Place::kHereRefusingUnnamedFiles; }
  QString File(const char* name) const { return folder + u'/' + QLatin1String(name); }

  QTemporaryDir dir;
  QString folder;
  std::optional<ScopedMount> mount;
};

TEST_P(KilledSaveTest, TargetKeepsItsBytesAndNothingOutlivesTheNextSave) {
  const std::string old(300 * 1024, 'o');
  const std::string text(1024 * 1024, 'n');
  constexpr size_t kKilledAfter = 100 * 1024;
  WriteFileBytes(File("doc.txt"), old);
  ASSERT_EQ(ReadFileBytes(File("doc.txt")), old);

  const int status = RunInChild([&] {
    SetSafeWriteHooks(KillAfter(kKilledAfter, Refuses()));
    WriteFileSafely(File("doc.txt"), text);
    return 0;
  });
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  EXPECT_EQ(ReadFileBytes(File("doc.txt")), old);

  const QStringList stray = StrayFiles(folder, {"doc.txt", "fat.img"});
  if (GetParam().hasUnnamedFiles) {
    EXPECT_EQ(stray, QStringList{}) << "an unnamed file leaves nothing behind";
  } else {
    // The half-written temporary of the killed save: removed by the next save in the folder
    // once it is older than a minute (a younger one may be another window's save in progress).
    ASSERT_EQ(stray.size(), 1);
    EXPECT_TRUE(stray[0].startsWith(".doc.txt.save-")) << stray[0].toStdString();
    EXPECT_EQ(ReadFileBytes(folder + u'/' + stray[0]).size(), kKilledAfter);
    MakeOlder(folder + u'/' + stray[0], 120);
  }

  SafeWriteHooks hooks;
  hooks.refuseUnnamedFiles = Refuses();
  SetSafeWriteHooks(hooks);
  ASSERT_FALSE(WriteFileSafely(File("other.txt"), "another file in the same folder").failed());
  EXPECT_EQ(StrayFiles(folder, {"doc.txt", "other.txt"}), QStringList{});
  ASSERT_FALSE(WriteFileSafely(File("doc.txt"), text).failed());
  EXPECT_EQ(ReadFileBytes(File("doc.txt")), text);
  EXPECT_EQ(StrayFiles(folder, {"doc.txt", "other.txt"}), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Places, KilledSaveTest,
    ::testing::Values(Place{"here", Place::kHere, true},
                      Place{"here_refusing_unnamed_files", Place::kHereRefusingUnnamedFiles, false},
                      Place{"tmpfs", Place::kTmpfs, true}, Place{"fat_image", Place::kFat, false}),
    [](const ::testing::TestParamInfo<Place>& info) { return std::string(info.param.name); });

// A folder of root's that the user 65534 may enter but not write, with a file of theirs in it.
class LockedFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "changing user needs root";
    SetMode(dir.path(), 0755);
    folder = dir.path() + QStringLiteral("/locked");
    QDir().mkpath(folder);
    SetMode(folder, 0755);
    WriteFileBytes(File("doc.txt"), old);
    ASSERT_EQ(::chown(QFile::encodeName(File("doc.txt")).constData(), kNobody, kNobody), 0);
    SetMode(File("doc.txt"), 0640);
  }
  QString File(const char* name) const { return folder + u'/' + QLatin1String(name); }
  // Saves as user 65534; the error number (low byte), or 254 when the description is not
  // `description` (when given).
  int SaveAsNobody(const QString& path, const std::string& data, SafeWriteHooks hooks = {},
                   const QString& description = {}) {
    return RunAsNobody([&] {
      SetSafeWriteHooks(std::move(hooks));
      const FileError e = WriteFileSafely(path, data);
      if (!description.isEmpty() && e.description != description) return 254;
      return e.number & 0xff;
    });
  }

  QTemporaryDir dir;
  QString folder;
  const std::string old = "old contents of the file";
};

TEST_F(LockedFolderTest, WritableFileIsWrittenInPlace) {
  const ino_t inode = Inode(File("doc.txt"));
  for (const std::string text : {"new, and longer than the old contents were", "short"}) {
    EXPECT_EQ(SaveAsNobody(File("doc.txt"), text), 0);
    EXPECT_EQ(ReadFileBytes(File("doc.txt")), text);
    EXPECT_EQ(Inode(File("doc.txt")), inode);
    EXPECT_EQ(ModeOf(File("doc.txt")), mode_t(0640));
  }
  // With a second name: no backup file can be made here, the copy in memory stands in for it.
  ASSERT_EQ(::link(QFile::encodeName(File("doc.txt")).constData(),
                   QFile::encodeName(File("link.txt")).constData()),
            0);
  EXPECT_EQ(SaveAsNobody(File("link.txt"), "through the second name"), 0);
  EXPECT_EQ(ReadFileBytes(File("doc.txt")), "through the second name");
  EXPECT_EQ(StrayFiles(folder, {"doc.txt", "link.txt"}), QStringList{});
}

TEST_F(LockedFolderTest, FailedWritePutsTheOldBytesBack) {
  const std::string text(64 * 1024, 'n');
  const int eio = FileErrorFromErrno(EIO).number & 0xff;
  // The write fails once after 10 bytes: the old contents are written back.
  EXPECT_EQ(SaveAsNobody(File("doc.txt"), text, FailAfter(10, true),
                         FileErrorFromErrno(EIO).description),
            eio);
  EXPECT_EQ(ReadFileBytes(File("doc.txt")), old);
  // Every write after the first 10 bytes fails, putting back too: the error says so.
  EXPECT_EQ(SaveAsNobody(File("doc.txt"), text, FailAfter(10, false),
                         FileErrorFromErrno(EIO).description +
                             QStringLiteral("; the previous contents could not be put back")),
            eio);
  EXPECT_EQ(StrayFiles(folder, {"doc.txt"}), QStringList{});
}

TEST_F(LockedFolderTest, WhatTheUserMayNotWriteIsAnAccessError) {
  WriteFileBytes(File("roots.txt"), "root's");
  SetMode(File("roots.txt"), 0644);
  EXPECT_EQ(SaveAsNobody(File("new.txt"), "new", {}, FileErrorFromErrno(EACCES).description), 75);
  EXPECT_EQ(SaveAsNobody(File("roots.txt"), "new", {}, FileErrorFromErrno(EACCES).description),
            75);
  EXPECT_EQ(ReadFileBytes(File("roots.txt")), "root's");
  EXPECT_EQ(ReadFileBytes(File("doc.txt")), old);
  EXPECT_EQ(StrayFiles(folder, {"doc.txt", "roots.txt"}), QStringList{});
}

}  // namespace
