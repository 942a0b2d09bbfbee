#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/FileSystem.h"
#include "core/Paths.h"

using namespace kestrove;

namespace {

void WriteFile(const QString& path, const std::string& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

TEST(Paths, FileNameAndExtension) {
  struct Case {
    const char16_t* path;
    const char16_t* name;
    const char16_t* ext;
  };
  const Case cases[] = {
      {u"/home/me/name.encr", u"name.encr", u"encr"},
      {u"name.txt", u"name.txt", u"txt"},
      {u"", u"", u""},
      // A dot in a folder's name is no extension of a file without one.
      {u"/home/me/dir.old/name", u"name", u""},
      {u"/home/me/Name.ENCR", u"Name.ENCR", u"encr"},
      {u"/home/me/name.", u"name.", u""},
      {u"/home/me/archive.tar.GZ", u"archive.tar.GZ", u"gz"},
      {u"/home/me/.profile", u".profile", u"profile"},
      {u"/home/me/dir/", u"", u""},
      {u"/home/me/Σημειώσεις.ΚΕΙΜ", u"Σημειώσεις.ΚΕΙΜ", u"κειμ"},
  };
  for (const Case& c : cases) {
    const QString path = QString::fromUtf16(c.path);
    EXPECT_EQ(GetFileName(path), QString::fromUtf16(c.name)) << path.toStdString();
    EXPECT_EQ(GetFileExt(path), QString::fromUtf16(c.ext)) << path.toStdString();
  }
}

TEST(Paths, FileExistsForFilesOnly) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString empty = dir.filePath("empty.txt");
  WriteFile(empty, "");
  const QString folder = dir.filePath("folder.encr");
  ASSERT_TRUE(QDir().mkdir(folder));
  // A pipe with no writer and an endless device: reading either must fail at once, not hang or
  // fill memory.
  const QString fifo = dir.filePath("pipe.txt");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(empty, dir.filePath("link.txt")));
  ASSERT_TRUE(QFile::link(dir.filePath("gone.txt"), dir.filePath("dangling.txt")));

  EXPECT_TRUE(FileExists(empty));
  EXPECT_TRUE(FileExists(dir.filePath("link.txt")));
  EXPECT_FALSE(FileExists(folder));
  EXPECT_FALSE(FileExists(dir.filePath("missing.txt")));
  EXPECT_FALSE(FileExists(dir.filePath("dangling.txt")));
  EXPECT_FALSE(FileExists(empty + "/"));
  EXPECT_FALSE(FileExists(QString()));
}

TEST(ReadWholeFile, ReadsEveryByte) {
  QTemporaryDir dir;
  std::string all;
  for (int i = 0; i < 256; ++i) all += char(i);
  const std::string withNuls = std::string("a\0b\0\0", 5) + all + std::string(1, '\0');
  WriteFile(dir.filePath("nuls.bin"), withNuls);
  WriteFile(dir.filePath("empty.txt"), "");

  Bytes out = "old";
  EXPECT_FALSE(ReadWholeFile(dir.filePath("nuls.bin"), out).failed());
  EXPECT_EQ(out, withNuls);
  EXPECT_FALSE(ReadWholeFile(dir.filePath("empty.txt"), out).failed());
  EXPECT_EQ(out, "");
}

TEST(ReadWholeFile, ReadsFilesThatReportNoLength) {
  // Files of /proc report a length of 0 and still have contents.
  Bytes out;
  EXPECT_FALSE(ReadWholeFile(QStringLiteral("/proc/self/status"), out).failed());
  EXPECT_NE(out.find("Name:"), std::string::npos);
}

TEST(ReadWholeFile, FailureLeavesTheTextAsItWas) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("folder.encr");
  ASSERT_TRUE(QDir().mkdir(folder));
  // A pipe with no writer and an endless device: reading either must fail at once, not hang or
  // fill memory.
  const QString fifo = dir.filePath("pipe.txt");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  struct Case {
    QString path;
    int number;
  };
  const Case cases[] = {
      {folder, ErrorNumber::kPathFileAccess},
      {fifo, ErrorNumber::kPathFileAccess},
      {QStringLiteral("/dev/zero"), ErrorNumber::kPathFileAccess},
      {dir.filePath("missing.encr"), ErrorNumber::kFileNotFound},
      {QString(), ErrorNumber::kFileNotFound},
  };
  for (const Case& c : cases) {
    Bytes out = std::string("kept\0text", 9);
    const FileError error = ReadWholeFile(c.path, out);
    EXPECT_EQ(error.number, c.number) << c.path.toStdString();
    EXPECT_FALSE(error.description.isEmpty());
    EXPECT_EQ(out, std::string("kept\0text", 9));
  }
}

}  // namespace
