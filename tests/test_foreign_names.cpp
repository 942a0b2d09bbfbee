// File names that are not UTF-8 ("caf\xe9.txt", written by an older program or copied from
// another system) reach the editor from a drop and the Open dialog as they do from the command
// line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <sys/stat.h>

#include "core/FileNameCodec.h"
#include "forms/commands/FileCommands.h"
#include "forms/windows/DialogPasswordAsker.h"
#include "forms/windows/DroppedFiles.h"
#include "textview/widget/TextView.h"
#include "lang/LangText.h"
#include "lang/QtTextLanguage.h"
#include "platform/FolderListing.h"
#include "platform/OpenFileDialog.h"
#include "platform/QtPlatform.h"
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

// ---- the Open dialog ----

namespace {

void WriteNative(const QByteArray& path, std::string_view bytes) {
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  ::close(fd);
}

// A folder as an older system leaves it: one name in Windows-1253 bytes, the rest UTF-8.
class OpenDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteNative(Native("caf\xe9.txt"), "code page name");
    WriteNative(Native("caf\xc3\xa9.txt"), "utf-8 name");
    WriteNative(Native("B.TXT"), "b");
    WriteNative(Native("notes.encr"), "n");
    WriteNative(Native(".hidden.txt"), "h");
    ASSERT_EQ(::mkdir(Native("sub").constData(), 0755), 0);
    ASSERT_EQ(::mkdir(Native("\xe1lbum").constData(), 0755), 0);
    ASSERT_EQ(::symlink("sub", Native("link").constData()), 0);
    WriteNative(Native("sub/inner.txt"), "inner");
  }
  void TearDown() override {
    RemoveNativeFiles(Native("sub"));
    ::rmdir(Native("sub").constData());
    ::rmdir(Native("\xe1lbum").constData());
    RemoveNativeFiles(Native(""));
  }
  QByteArray Native(const QByteArray& name) const {
    return QFile::encodeName(dir.path()) + '/' + name;
  }
  QString Folder() const { return DecodeFileName(QFile::encodeName(dir.path())); }

  QTemporaryDir dir;
};

// Runs `answer` on the Open dialog once it is up.
void WhenOpenDialogShows(std::function<void(OpenFileDialog&)> answer) {
  QTimer::singleShot(0, [answer] {
    if (auto* open = qobject_cast<OpenFileDialog*>(QApplication::activeModalWidget()))
      answer(*open);
  });
}

QListWidgetItem* ItemShown(OpenFileDialog& dialog, const QString& shown) {
  auto* list = dialog.findChild<QListWidget*>(QStringLiteral("listView"));
  const QList<QListWidgetItem*> found = list->findItems(shown, Qt::MatchExactly);
  return found.size() == 1 ? found.front() : nullptr;
}

}  // namespace

TEST_F(OpenDialogTest, ListsTheFolderByTheBytesOfItsNames) {
  const std::vector<FolderEntry> listed = ListFolder(Folder(), {QStringLiteral("*.txt")});
  QStringList shown;
  for (const FolderEntry& entry : listed) shown << entry.shown + (entry.folder ? "/" : "");
  // Folders first, then the files of the type, each in the order of their names; case does not
  // matter to the type; hidden names are left out. 0xE1 and 0xE9 are "α" and "ι" in the code page.
  EXPECT_EQ(shown, QStringList({QStringLiteral("link/"), QStringLiteral("sub/"),
                                QStringLiteral("\u03b1lbum/"), QStringLiteral("B.TXT"),
                                QStringLiteral("caf\u00e9.txt"), QStringLiteral("caf\u03b9.txt")}));
  // Every name leads back to its bytes, whatever the type.
  std::vector<std::string> names;
  for (const FolderEntry& entry : ListFolder(Folder(), {QStringLiteral("*")}))
    names.push_back(EncodeFileName(entry.name).toStdString());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"B.TXT", "caf\xc3\xa9.txt", "caf\xe9.txt", "link",
                                             "notes.encr", "sub", "\xe1lbum"}));
}

// File > Open without the window: each way of choosing the file in the dialog opens the file
// whose name is in the code page, not its look-alike in UTF-8.
TEST_F(OpenDialogTest, AFileWhoseNameIsNotUtf8IsOpenedFromTheDialog) {
  const QString shown = QStringLiteral("caf\u03b9.txt");
  const struct {
    const char* how;
    std::function<void(OpenFileDialog&)> choose;
  } ways[] = {
      {"selected, then Open",
       [&](OpenFileDialog& d) {
         d.findChild<QListWidget*>(QStringLiteral("listView"))->setCurrentItem(ItemShown(d, shown));
         d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
       }},
      {"double-clicked",
       [&](OpenFileDialog& d) {
         QListWidget* list = d.findChild<QListWidget*>(QStringLiteral("listView"));
         emit list->itemActivated(ItemShown(d, shown));
       }},
      {"its name typed",
       [&](OpenFileDialog& d) {
         d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(shown);
         d.OpenTyped();
       }},
      {"into a folder and out again, then typed",
       [&](OpenFileDialog& d) {
         QListWidget* list = d.findChild<QListWidget*>(QStringLiteral("listView"));
         emit list->itemActivated(ItemShown(d, QStringLiteral("\u03b1lbum")));
         EXPECT_TRUE(d.Folder().endsWith(DecodeFileName("/\xe1lbum")));
         d.findChild<QToolButton*>(QStringLiteral("toParentButton"))->click();
         d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(shown);
         d.OpenTyped();
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    EditorState state;
    QtPlatform platform;
    TextView area;
    state.ActiveText = &area;
    DialogPasswordAsker asker(state);
    JobOwner jobs;
    FileCommands commands(state, platform, asker, nullptr, jobs);
    state.document.Load(Folder() + QStringLiteral("/B.TXT"));  // the dialog opens beside it
    bool shownInDialog = false;
    WhenOpenDialogShows([&](OpenFileDialog& d) {
      d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->setCurrentIndex(0);  // "*.txt"
      shownInDialog = ItemShown(d, shown) != nullptr;
      if (shownInDialog) way.choose(d);
      if (d.isVisible()) d.reject();
    });
    const std::optional<QString> path = commands.AskOpenPath();
    ASSERT_TRUE(shownInDialog);
    ASSERT_TRUE(path);
    EXPECT_EQ(EncodeFileName(*path), Native("caf\xe9.txt"));
    ASSERT_TRUE(commands.LoadFile(*path));
    EXPECT_EQ(area.Text(), "code page name");
  }
}

TEST_F(OpenDialogTest, SpeaksQtsLanguage) {
  for (const int language : {kGreek, kEnglish}) {
    ApplyQtTextLanguage(language);
    OpenFileDialog dialog(nullptr, QStringLiteral("Open file"), {{"Text files", "*.txt"}}, 0,
                          Folder());
    QStringList texts;
    for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
      texts << dialog.findChild<QLabel*>(QString::fromLatin1(name))->text();
    const auto* buttons = dialog.findChild<QDialogButtonBox*>();
    texts << buttons->button(QDialogButtonBox::Open)->text()
          << buttons->button(QDialogButtonBox::Cancel)->text();
    EXPECT_EQ(texts, language == kGreek
                         ? QStringList({"Αναζήτηση σε:", "Ό&νομα αρχείου:", "Αρχεία τύπου:",
                                        "Ά&νοιγμα", "Άκυρο"})
                         : QStringList({"Look in:", "File &name:", "Files of type:", "&Open",
                                        "Cancel"}));
  }
}
