// Opening a large plain file: the first screen shows at once and the rest comes in behind it,
// through the main window on a scripted platform. Nothing half read is ever written over the
// file, and a load stopped on the way leaves an empty untitled document.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "core/FileStamp.h"
#include "forms/windows/LoadProgress.h"
#include "platform/MsgBoxStyle.h"
#include "support/EditorFixture.h"
#include "textview/model/TextLoader.h"

using namespace kestrove;

namespace {

// CR LF lines of prose, `pieces` of the loader's pieces long and a little more.
std::string LargeText(size_t pieces) {
  std::string line = "a line of the large file, long enough to be like prose\r\n";
  std::string text;
  text.reserve(pieces * TextLoader::kPiece + line.size() * 2);
  while (text.size() < pieces * TextLoader::kPiece + 7) text += line;
  return text;
}

}  // namespace

class OpenInPiecesTest : public EditorFixture {
 protected:
  FileCommands& Files() { return window->Files(); }

  void WaitForLoad() {
    QElapsedTimer clock;
    clock.start();
    while (Files().Loading() && clock.elapsed() < 20000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(Files().Loading());
  }

  LoadProgress* Progress() { return window->findChild<LoadProgress*>("loadProgress"); }
  QAction* Item(const char* name) { return window->findChild<QAction*>(name); }
};

TEST_F(OpenInPiecesTest, FirstScreenShowsAtOnceAndTheRestComesInBehindIt) {
  const std::string text = LargeText(6);
  const QString path = Path("large.txt");
  WriteFileBytes(path, text);
  Open(path);

  // Before any event has run: the first piece is the text, shown from its top, under the
  // file's name; nothing of it is editable or saveable yet.
  ASSERT_TRUE(Files().Loading());
  EXPECT_EQ(Active()->TextLength(), std::int64_t(TextLoader::kFirstPiece));
  EXPECT_EQ(Active()->Text(), text.substr(0, TextLoader::kFirstPiece));
  EXPECT_EQ(Active()->TopRow().line, 0);
  EXPECT_GT(Active()->Document().LineCount(), 100);
  EXPECT_EQ(Title(), "large.txt");
  EXPECT_TRUE(Active()->IsReadOnly());
  EXPECT_FALSE(Progress()->isHidden());
  for (const char* item : {"mnuFileSave", "mnuFileSaveAs", "mnuEditPass"})
    EXPECT_FALSE(Item(item)->isEnabled()) << item;
  const FileStamp before = FileStamp::Of(path);
  EXPECT_FALSE(Files().SaveFile(false));
  EXPECT_FALSE(Files().SaveFile(true));
  EXPECT_TRUE(platform.saveRequests.empty()) << "Save As asks for no name";
  EXPECT_TRUE(platform.msgBoxes.empty());

  WaitForLoad();
  EXPECT_EQ(ReadFileBytes(path), text);
  EXPECT_TRUE(FileStamp::Of(path) == before) << "the file was not written";
  EXPECT_EQ(Active()->Text(), text);
  EXPECT_FALSE(Active()->IsModified());
  EXPECT_FALSE(Active()->IsModified());
  EXPECT_FALSE(Active()->IsReadOnly());
  EXPECT_TRUE(Progress()->isHidden());
  EXPECT_TRUE(Item("mnuFileSave")->isEnabled());

  // Now it edits and saves as any file.
  Active()->SetSelection(Active()->TextLength(), 0);
  Active()->ReplaceSelectionBytes("end");
  ASSERT_TRUE(Files().SaveFile(false));
  EXPECT_EQ(ReadFileBytes(path), text + "end");
}

TEST_F(OpenInPiecesTest, StoppedOnTheWayItLeavesAnEmptyUntitledDocument) {
  const std::string text = LargeText(8);
  const QString path = Path("large.txt");
  WriteFileBytes(path, text);
  struct Case {
    const char* how;
    std::function<void()> stop;
  } const cases[] = {
      {"Cancel", [&] { Progress()->CancelButton()->click(); }},
      {"Esc", [&] { QTest::keyClick(Active(), Qt::Key_Escape); }},
      {"File > New", [&] { Trigger("mnuFileNew"); }},
  };
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Open(path);
    ASSERT_TRUE(Files().Loading());
    c.stop();
    EXPECT_FALSE(Files().Loading());
    QApplication::processEvents();  // pieces still queued change nothing
    EXPECT_EQ(Active()->TextLength(), 0);
    EXPECT_TRUE(Doc().IsUntitled());
    EXPECT_FALSE(Active()->IsModified());
    EXPECT_FALSE(Active()->IsReadOnly());
    EXPECT_TRUE(Progress()->isHidden());
    // Nothing of the file is left to be written anywhere.
    platform.msgBoxAnswers.clear();
    EXPECT_FALSE(Files().SaveFile(false));
    ASSERT_EQ(platform.msgBoxes.size(), 1u);
    EXPECT_EQ(platform.msgBoxes.back().prompt, "Nothing to save.");
    platform.msgBoxes.clear();
    EXPECT_EQ(ReadFileBytes(path), text);
  }
}

TEST_F(OpenInPiecesTest, AnotherFileOpenedOnTheWayIsTheDocument) {
  const QString large = Path("large.txt");
  WriteFileBytes(large, LargeText(8));
  const QString small = Path("small.txt");
  WriteFileBytes(small, "small\r\n");
  Open(large);
  ASSERT_TRUE(Files().Loading());
  Open(small);
  EXPECT_FALSE(Files().Loading());
  QApplication::processEvents();
  EXPECT_EQ(Active()->Text(), "small\r\n");
  EXPECT_EQ(Doc().Path(), small);
  EXPECT_FALSE(Active()->IsModified());
  EXPECT_FALSE(Active()->IsReadOnly());
}

TEST_F(OpenInPiecesTest, OnlyPlainFilesComeInPieces) {
  // An ".encr" file, and any file given a password on the command line, is decrypted from the
  // whole of what the view shows: it is read whole.
  struct Case {
    const char* name;
    const char* password;
    bool inPieces;
  } const cases[] = {
      {"large.txt", "", true}, {"large.encr", "", false}, {"given.txt", "key", false}};
  const std::string text = LargeText(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(Path(c.name), text);
    Secret password;
    password.Assign(Bytes(c.password));
    ASSERT_TRUE(Files().LoadFile(Path(c.name), password));
    EXPECT_EQ(Files().Loading(), c.inPieces);
    WaitForLoad();
    EXPECT_EQ(Active()->Text(), text);
    EXPECT_EQ(Doc().Path(), Path(c.name));
  }
}

TEST_F(OpenInPiecesTest, AChangeOnDiskWhileReadingIsOfferedAfterwards) {
  const QString path = Path("large.txt");
  const std::string text = LargeText(6);
  WriteFileBytes(path, text);
  Open(path);
  ASSERT_TRUE(Files().Loading());
  // Another program rewrites the file while it is read.
  WriteFileBytes(path, "rewritten\r\n");
  WaitForLoad();
  platform.msgBoxAnswers.push_back(MsgBoxAnswer::kNo);
  EXPECT_FALSE(Files().OfferReloadIfChangedOnDisk());
  EXPECT_EQ(platform.msgBoxes.size(), 1u) << "the change is offered for reading again";
}
