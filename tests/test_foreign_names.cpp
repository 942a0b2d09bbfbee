// File names that are not UTF-8 ("caf\xe9.txt", written by an older program or copied from
// another system) reach the editor from a drop as they do from the command line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QMimeData>

#include "core/FileNameCodec.h"
#include "forms/textview/DroppedFiles.h"
#include "support/EditorFixture.h"
#include "support/NativeNames.h"

using namespace kestrove;

namespace {

QMimeData* UriList(const QByteArray& lines) {
  auto* data = new QMimeData;
  data->setData(QStringLiteral("text/uri-list"), lines);
  return data;
}

}  // namespace

// A file manager sends "text/uri-list": each name's bytes percent-encoded.
TEST(DroppedFiles, FileUrlsGiveTheNamesBytesBack) {
  struct Case {
    const char* what;
    QByteArray line;
    QStringList paths;
  } const cases[] = {
      {"a byte that is not UTF-8", "file:///tmp/caf%E9.txt",
       {DecodeFileName("/tmp/caf\xe9.txt")}},
      {"UTF-8", "file:///tmp/caf%C3%A9.txt", {QStringLiteral("/tmp/caf\u00e9.txt")}},
      {"blanks and percent signs", "file:///tmp/a%20b%25c.txt", {QStringLiteral("/tmp/a b%c.txt")}},
      {"a share", "file://server/share/x.txt", {QStringLiteral("//server/share/x.txt")}},
      {"not a file", "https://example.com/x.txt", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<QMimeData> data(UriList(c.line + "\r\n"));
    EXPECT_EQ(DroppedFiles(data.get()), c.paths);
  }
}

class ForeignNamesTest : public EditorFixture {
 protected:
  void TearDown() override { RemoveNativeFiles(QFile::encodeName(dir.path())); }
  // Drops what a file manager sends for the file whose name's bytes are `name`.
  void DropNative(const QByteArray& name) {
    const QByteArray url = "file://" + (QFile::encodeName(dir.path()) + '/' + name).toPercentEncoding("/");
    std::unique_ptr<QMimeData> data(UriList(url + "\r\n"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
  }
};

TEST_F(ForeignNamesTest, ADroppedFileWithALatin1NameIsOpenedAndSavedUnderItsOwnName) {
  const QByteArray native = QFile::encodeName(dir.path()) + "/caf\xe9.txt";
  const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "old text", 8), 8);
  ::close(fd);

  DropNative("caf\xe9.txt");
  EXPECT_EQ(Active()->Text(), "old text");
  EXPECT_EQ(Doc().Path(), DecodeFileName(native));
  Type("new text");
  Trigger("mnuFileSave");
  EXPECT_TRUE(platform.msgBoxes.empty());
  // The same file was written, and no other name appeared beside it.
  EXPECT_EQ(NativeNamesIn(QFile::encodeName(dir.path())), std::vector<std::string>{"caf\xe9.txt"});
  char bytes[16] = {};
  const int in = ::open(native.constData(), O_RDONLY);
  ASSERT_GE(in, 0);
  EXPECT_EQ(::read(in, bytes, sizeof bytes), 8);
  ::close(in);
  EXPECT_STREQ(bytes, "new text");
}
