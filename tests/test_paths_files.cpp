#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/FileFormat.h"
#include "core/FileNameCodec.h"
#include "core/FileSystem.h"
#include "core/Paths.h"
#include "core/SafeWrite.h"
#include "support/FileFixtures.h"
#include "support/NativeNames.h"

using namespace kestrove;

namespace {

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

// A new file takes its format from its name; an existing one from its first bytes when they are
// age's, else from its name, where ".age" over other bytes is not age.
TEST(FileFormat, NameForNewFilesAndContentForExistingOnes) {
  const std::string binaryAge = "age-encryption.org/v1\n-> scrypt AAAA 18\n";
  const std::string armoredAge = "  \r\n-----BEGIN AGE ENCRYPTED FILE-----\nYWdl\n";
  struct Case {
    const char* what;
    const char16_t* path;
    std::string bytes;
    FileFormat byName, byContent;
  };
  const Case cases[] = {
      {"text named .txt", u"/d/notes.txt", "hello", FileFormat::kPlain, FileFormat::kPlain},
      {"no extension", u"/d/notes", "hello", FileFormat::kPlain, FileFormat::kPlain},
      {"encr", u"/d/notes.encr", "\x01\x02", FileFormat::kEncr, FileFormat::kEncr},
      {"age named .age", u"/d/notes.age", binaryAge, FileFormat::kAge, FileFormat::kAge},
      {"armored, any case", u"/d/Notes.AGE", armoredAge, FileFormat::kAge, FileFormat::kAge},
      {"age named .txt", u"/d/notes.txt", binaryAge, FileFormat::kPlain, FileFormat::kAge},
      {"armored named .encr", u"/d/notes.encr", armoredAge, FileFormat::kEncr, FileFormat::kAge},
      {"text named .age", u"/d/notes.age", "hello", FileFormat::kAge, FileFormat::kPlain},
      {"empty .age", u"/d/notes.age", "", FileFormat::kAge, FileFormat::kPlain},
      {"age's first line cut short", u"/d/x.txt", "age-encryption.org", FileFormat::kPlain,
       FileFormat::kPlain},
      {"folder named .age", u"/d/x.age/notes", "hello", FileFormat::kPlain, FileFormat::kPlain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = QString::fromUtf16(c.path);
    EXPECT_EQ(FormatOfPath(path), c.byName);
    EXPECT_EQ(FormatOfFile(path, c.bytes), c.byContent);
  }
}

// A relative path goes from the working folder, read by its bytes: a folder whose name is not
// UTF-8 stays itself. "." and doubled separators go; ".." stays.
TEST(Paths, AbsolutePathKeepsTheWorkingFoldersBytes) {
  QTemporaryDir dir;
  const QByteArray folder = QFile::encodeName(dir.path()) + "/caf\xe9 rt";
  ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
  char before[4096];
  ASSERT_NE(::getcwd(before, sizeof before), nullptr);
  ASSERT_EQ(::chdir(folder.constData()), 0);
  const struct {
    const char* given;
    QByteArray expected;  // as bytes
  } cases[] = {
      {"a1.txt", folder + "/a1.txt"},
      {"rt/./a1.txt", folder + "/rt/a1.txt"},
      {"./rt//a1.txt", folder + "/rt/a1.txt"},
      {"../x/a1.txt", folder + "/../x/a1.txt"},
      {"/etc//./hosts", "/etc/hosts"},
      {"/", "/"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EncodeFileName(AbsolutePath(QString::fromUtf8(c.given))), c.expected) << c.given;
  EXPECT_EQ(AbsolutePath(QString()), QString());
  ASSERT_EQ(::chdir(before), 0);
}

TEST(Paths, FileExistsForFilesOnly) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString empty = dir.filePath("empty.txt");
  WriteFileBytes(empty, "");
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

  EXPECT_TRUE(IsFolder(folder));
  EXPECT_TRUE(IsFolder(folder + "/"));
  EXPECT_FALSE(IsFolder(empty));
  EXPECT_FALSE(IsFolder(fifo));
  EXPECT_FALSE(IsFolder(dir.filePath("missing")));
  EXPECT_FALSE(IsFolder(QString()));
}

// File names as bytes: whatever the file system holds decodes to a text that encodes back to
// exactly those bytes.
struct FileNameCase {
  const char* name;
  std::string bytes;
  const char16_t* text;  // what the bytes decode to
};
void PrintTo(const FileNameCase& c, std::ostream* os) { *os << c.name; }

const FileNameCase kFileNameCases[] = {
    {"Ascii", "/tmp/notes.txt", u"/tmp/notes.txt"},
    {"Greek", "/tmp/\xCE\xBA\xCE\xB5\xCE\xAF.txt", u"/tmp/κεί.txt"},
    {"FourBytes", "/tmp/\xF0\x9F\x94\x91.encr", u"/tmp/\U0001F511.encr"},
    {"Latin1Byte", "/tmp/caf\xE9.txt", u"/tmp/caf\xDCE9.txt"},
    {"CutSequence", "a\xE2\x82", u"a\xDCE2\xDC82"},
    {"Overlong", "\xC0\xAF", u"\xDCC0\xDCAF"},
    {"EncodedSurrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
    {"AboveUnicode", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
    {"StrayContinuation", "\x80x\xBF", u"\xDC80x\xDCBF"},
    {"InvalidThenValid", "\xFF\xCE\xB1", u"\xDCFF\x03B1"},
};

class FileNameCodecTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(FileNameCodecTest, DecodesAndEncodesBack) {
  const FileNameCase& c = GetParam();
  const QByteArray bytes(c.bytes.data(), qsizetype(c.bytes.size()));
  const QString text = DecodeFileName(bytes);
  EXPECT_EQ(text, QString::fromUtf16(c.text));
  EXPECT_EQ(EncodeFileName(text), bytes);
}

INSTANTIATE_TEST_SUITE_P(Bytes, FileNameCodecTest, ::testing::ValuesIn(kFileNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileNameCodec, TextsFromElsewhereEncodeAsUtf8) {
  const QString greek = QStringLiteral("/tmp/σημειώσεις μου.encr");
  EXPECT_EQ(EncodeFileName(greek), greek.toUtf8());
  // A lone surrogate that no decoding gives has no byte of its own.
  EXPECT_EQ(EncodeFileName(QString(QChar(0xD800))), QByteArray("\xEF\xBF\xBD"));
  EXPECT_EQ(EncodeFileName(QString(QChar(0xDC41))), QByteArray("\xEF\xBF\xBD"));
}

// A file whose name is not UTF-8 is found, read and written under its own name.
TEST(FileNameCodec, FileWithALatin1NameIsReadAndWrittenInPlace) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray native = QFile::encodeName(dir.path()) + "/caf\xE9.txt";
  {
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "old", 3), 3);
    ::close(fd);
  }
  const QString path = DecodeFileName(native);
  EXPECT_TRUE(FileExists(path));
  Bytes text;
  ASSERT_FALSE(ReadWholeFile(path, text).failed());
  EXPECT_EQ(text, "old");
  ASSERT_FALSE(WriteFileSafely(path, "new text").failed());

  Bytes written;
  ASSERT_FALSE(ReadWholeFile(path, written).failed());
  EXPECT_EQ(written, "new text");
  // Nothing was written under a look-alike name.
  const QByteArray folder = QFile::encodeName(dir.path());
  EXPECT_EQ(NativeNamesIn(folder), std::vector<std::string>{"caf\xE9.txt"});
  RemoveNativeFiles(folder);
}

TEST(ReadWholeFile, ReadsEveryByte) {
  QTemporaryDir dir;
  std::string all;
  for (int i = 0; i < 256; ++i) all += char(i);
  const std::string withNuls = std::string("a\0b\0\0", 5) + all + std::string(1, '\0');
  WriteFileBytes(dir.filePath("nuls.bin"), withNuls);
  WriteFileBytes(dir.filePath("empty.txt"), "");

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
