// Another program changes the open document's file: on returning to the window an unchanged
// text offers to be read again, and a save asks before it overwrites the other program's work.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QEvent>
#include <functional>

#include "core/AgeFormat.h"
#include "core/Cipher.h"
#include "core/CodePage.h"
#include "lang/LangText.h"
#include "platform/MsgBoxStyle.h"
#include "support/EditorFixture.h"
#include "support/PasswordDialogScript.h"

using namespace kestrove;

namespace {

constexpr MsgBoxStyle kReloadStyle{MsgBoxButtons::kYesNo, MsgBoxIcon::kQuestion};
constexpr MsgBoxStyle kOverwriteStyle{MsgBoxButtons::kYesNo, MsgBoxIcon::kExclamation,
                                      MsgBoxDefault::kSecond};

// Sets the file's modification time `seconds` from now, as a later write would.
void SetModifiedTime(const QString& path, int seconds) {
  struct timespec times[2] {};
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec += seconds;
  times[1] = times[0];
  ::utimensat(AT_FDCWD, NativePath(path).constData(), times, 0);
}

timespec ModifiedTime(const QString& path) {
  struct stat st {};
  ::stat(NativePath(path).constData(), &st);
  return st.st_mtim;
}

// The ways another program changes a file: every one must be noticed. The tests' texts are all
// of one length, so that only what each way changes tells the files apart.
struct OtherProgram {
  const char* what;
  std::function<void(const QString& path, const std::string& bytes)> write;
};

const OtherProgram kOtherPrograms[] = {
    {"writes in place, another length",
     [](const QString& path, const std::string& bytes) { WriteFileBytes(path, bytes + "..."); }},
    // Same length: only the time tells.
    {"writes in place, the same length, later",
     [](const QString& path, const std::string& bytes) {
       WriteFileBytes(path, bytes);
       SetModifiedTime(path, 5);
     }},
    // Same length and time (as a copy that keeps times would): only the inode tells.
    {"renames a new file over it, same length and time",
     [](const QString& path, const std::string& bytes) {
       const timespec old = ModifiedTime(path);
       const QString fresh = path + QStringLiteral(".new");
       WriteFileBytes(fresh, bytes);
       const struct timespec times[2] = {old, old};
       ::utimensat(AT_FDCWD, NativePath(fresh).constData(), times, 0);
       ::rename(NativePath(fresh).constData(), NativePath(path).constData());
     }},
};

class DiskChangesTest : public EditorFixture {
 protected:
  // The user comes back to the window from another one.
  void Activate() {
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window.get(), &activate);
    QCoreApplication::processEvents();
  }
  void Save() { Trigger("mnuFileSave"); }
  ExpectedMessage Asked(const QString& path, TextRow question, MsgBoxStyle style) const {
    return {path + QStringLiteral("\n\n") + LangText(TextRow::kFileChangedOnDisk, kEnglish) +
                QStringLiteral("\n\n") + LangText(question, kEnglish),
            style, QStringLiteral("Kestrove")};
  }
  void OpenFileHolding(const QString& name, const std::string& bytes) {
    WriteFileBytes(Path(name), bytes);
    Open(Path(name));
    ASSERT_EQ(Active()->Text(), bytes);
  }
};

}  // namespace

TEST_F(DiskChangesTest, AnUnchangedTextOffersToOpenTheChangedFileAgainOnce) {
  for (const OtherProgram& other : kOtherPrograms) {
    for (const bool reload : {true, false}) {
      SCOPED_TRACE(std::string(other.what) + (reload ? ", opened again" : ", kept"));
      platform.msgBoxes.clear();
      OpenFileHolding("notes.txt", "mytext");
      Activate();  // nothing changed yet: nothing is asked
      EXPECT_TRUE(platform.msgBoxes.empty());

      other.write(Path("notes.txt"), "THEIRS");
      const std::string theirs = ReadFileBytes(Path("notes.txt"));
      platform.msgBoxAnswers.push_back(reload ? MsgBoxAnswer::kYes : MsgBoxAnswer::kNo);
      Activate();
      ExpectMessages({Asked(Path("notes.txt"), TextRow::kReloadChangedFileQuestion, kReloadStyle)});
      EXPECT_EQ(Active()->Text(), reload ? theirs : "mytext");
      EXPECT_FALSE(Active()->IsModified());
      Activate();  // the same change is not asked about twice
      EXPECT_EQ(platform.msgBoxes.size(), 1u);

      // Kept: a save still asks before it overwrites; opened again: the file is the document's.
      if (!reload) platform.msgBoxAnswers.push_back(MsgBoxAnswer::kYes);
      Save();
      EXPECT_EQ(platform.msgBoxes.size(), reload ? 1u : 2u);
      EXPECT_EQ(ReadFileBytes(Path("notes.txt")), reload ? theirs : "mytext");
      EXPECT_EQ(platform.unexpected, 0);
    }
  }
}

TEST_F(DiskChangesTest, AChangedTextIsKeptAndItsSaveAsksBeforeOverwriting) {
  for (const OtherProgram& other : kOtherPrograms) {
    SCOPED_TRACE(other.what);
    platform.msgBoxes.clear();
    OpenFileHolding("notes.txt", "mytext");
    Type("my edit");
    other.write(Path("notes.txt"), "THEIRS");
    const std::string theirs = ReadFileBytes(Path("notes.txt"));
    Activate();  // the text has changes of its own: nothing is offered that would lose them
    EXPECT_TRUE(platform.msgBoxes.empty());

    platform.msgBoxAnswers.push_back(MsgBoxAnswer::kNo);
    Save();
    const ExpectedMessage overwrite =
        Asked(Path("notes.txt"), TextRow::kOverwriteChangedFileQuestion, kOverwriteStyle);
    ExpectMessages({overwrite});
    EXPECT_EQ(ReadFileBytes(Path("notes.txt")), theirs);
    EXPECT_TRUE(Active()->IsModified());

    platform.msgBoxAnswers.push_back(MsgBoxAnswer::kYes);
    Save();
    ExpectMessages({overwrite, overwrite});
    EXPECT_EQ(ReadFileBytes(Path("notes.txt")), "my edit");
    EXPECT_FALSE(Active()->IsModified());

    // From the editor's own save on, the file is as the editor left it: no more questions.
    Type("again");
    Save();
    EXPECT_EQ(platform.msgBoxes.size(), 2u);
    EXPECT_EQ(ReadFileBytes(Path("notes.txt")), "again");
    EXPECT_EQ(platform.unexpected, 0);
  }
}

TEST_F(DiskChangesTest, AFileDeletedWhileOpenIsSavedAgainWithoutAQuestion) {
  OpenFileHolding("notes.txt", "first");
  ASSERT_TRUE(QFile::remove(Path("notes.txt")));
  Activate();
  Type("written again");
  Save();
  EXPECT_TRUE(platform.msgBoxes.empty());
  EXPECT_EQ(ReadFileBytes(Path("notes.txt")), "written again");
  // Save As to another name, a file the editor did not leave, is the dialog's to ask about.
  WriteFileBytes(Path("other.txt"), "other");
  platform.saveAnswers.push_back(Chosen(Path("other.txt")));
  Trigger("mnuFileSaveAs");
  EXPECT_TRUE(platform.msgBoxes.empty());
  EXPECT_EQ(ReadFileBytes(Path("other.txt")), "written again");
}

// Opened again as it was opened: a decrypted ".encr" file with its password, an age file with
// its own, without asking for it.
TEST_F(DiskChangesTest, AFileOpenedAgainIsDecryptedWithThePasswordItHad) {
  const Bytes key = "key";
  OpenFileHolding("notes.encr", AddKeyStream(Bytes("first"), key));
  DecryptWith(key);
  ASSERT_EQ(Active()->Text(), "first");
  WriteFileBytes(Path("notes.encr"), AddKeyStream(Bytes("their text"), key));
  platform.msgBoxAnswers.push_back(MsgBoxAnswer::kYes);
  Activate();
  EXPECT_EQ(Active()->Text(), "their text");
  EXPECT_EQ(Doc().DecryptionPassword().bytes(), key);
  EXPECT_FALSE(Active()->IsModified());

  window->Files().Age().SetWorkFactor(1);
  const QString password = QStringLiteral("Καλημέρα");
  const auto writeAge = [&](const Bytes& text) {
    Bytes file;
    ASSERT_TRUE(AgeFormat::Encrypt(text, Secret(password.toUtf8().toStdString()), false, file, 1));
    WriteFileBytes(Path("notes.age"), file);
  };
  writeAge("secret one");
  {
    PasswordDialogScript script{PasswordDialogScript::Answer(password)};
    Open(Path("notes.age"));
  }
  ASSERT_EQ(Active()->Text(), "secret one");
  writeAge("secret two");
  platform.msgBoxAnswers.push_back(MsgBoxAnswer::kYes);
  PasswordDialogScript none{};
  Activate();
  EXPECT_TRUE(none.seen.empty());
  EXPECT_EQ(Active()->Text(), "secret two");
  EXPECT_EQ(Doc().Format(), FileFormat::kAge);
  EXPECT_EQ(platform.msgBoxes.size(), 2u);
  EXPECT_EQ(platform.unexpected, 0);
}
