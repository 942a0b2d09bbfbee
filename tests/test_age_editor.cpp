// Age files in the editor's window, through its menus, drops and command line on the scripted
// platform: opening with the right, a wrong and no password, damaged files, saving in place and
// as a new ".age", converting from ".encr" and back, a save that fails, and `age` opening what
// the editor wrote.
#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <cerrno>

#include "core/AgeFormat.h"
#include "core/CodePage.h"
#include "core/FileFormat.h"
#include "core/SafeWriteHooks.h"
#include "lang/LangText.h"
#include "platform/MsgBoxStyle.h"
#include "core/Cipher.h"
#include "support/EditorFixture.h"
#include "support/JobGate.h"
#include "support/MemorySettingsStore.h"
#include "support/PasswordDialogScript.h"
#include "support/PtyRun.h"
#include "support/TestData.h"

using namespace kestrove;
using Answer = PasswordDialogScript::Answer;

namespace {

// The lowest work factor: files quick to write and to open.
constexpr int kTestWorkFactor = 1;
const QString kPassword = QStringLiteral("Καλημέρα 42");
const Bytes kText = CodePage::Encode(u"Λογαριασμοί\r\nPIN 1234\r\n");
const Bytes kPrevious = "the document open before";

Secret Utf8(const QString& password) { return Secret(password.toUtf8().toStdString()); }

class AgeEditorTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    window->Files().Age().SetWorkFactor(kTestWorkFactor);
  }
  void TearDown() override { SetSafeWriteHooks({}); }

  QString WriteAge(const QString& name, const Bytes& text = kText, bool armored = false) {
    Bytes file;
    EXPECT_TRUE(AgeFormat::Encrypt(text, Utf8(kPassword), armored, file, kTestWorkFactor));
    WriteFileBytes(Path(name), file);
    return Path(name);
  }
  // A plain file opened first: the document a failed or cancelled open must leave alone.
  void OpenPrevious() {
    WriteFileBytes(Path("previous.txt"), kPrevious);
    Open(Path("previous.txt"));
    ASSERT_EQ(Active()->Text(), kPrevious);
  }
  void ExpectPreviousDocument() {
    EXPECT_EQ(Active()->Text(), kPrevious);
    EXPECT_EQ(Doc().Path(), Path("previous.txt"));
    EXPECT_EQ(Doc().Format(), FileFormat::kPlain);
    EXPECT_EQ(Title(), "previous.txt");
    EXPECT_FALSE(Active()->IsModified());
    EXPECT_FALSE(Doc().HasPassword());
  }
  // A fresh window started with `commandLine`, its preferences read from `store`.
  void StartWith(const QString& commandLine, SettingsStore* store = nullptr) {
    window.reset();
    state = std::make_unique<EditorState>();
    window = std::make_unique<MainWindow>(*state, platform, store ? *store : settings);
    window->Files().Age().SetWorkFactor(kTestWorkFactor);
    window->Load(commandLine);
  }
  // Opens the age file at `path`, giving the password dialog the right password.
  void OpenAge(const QString& path) {
    PasswordDialogScript script{Answer(kPassword)};
    Open(path);
    ASSERT_TRUE(script.AllAnswered());
  }
  AgeDecryption ReadAge(const QString& name, const QString& password = kPassword) {
    return AgeFormat::Decrypt(ReadFileBytes(Path(name)), Utf8(password));
  }
  static ExpectedMessage Said(const QString& path, TextRow row, MsgBoxIcon icon) {
    return {path + QStringLiteral("\n\n") + LangText(row, kEnglish),
            MsgBoxStyle(MsgBoxButtons::kOK, icon), QStringLiteral("Kestrove")};
  }
  void SaveAs(const QString& name) {
    platform.saveAnswers.push_back(Chosen(Path(name)));
    Trigger("mnuFileSaveAs");
  }
};

}  // namespace

TEST_F(AgeEditorTest, OpenAndDropAskForThePasswordAtOnceAndShowTheText) {
  struct Case {
    const char* what;
    bool armored;
    bool drop;
    const char* name;
  };
  const Case cases[] = {
      {"Open, binary", false, false, "notes.age"},
      {"Open, armored", true, false, "notes.age"},
      {"drop", false, true, "notes.age"},
      {"an age file named .txt", false, false, "notes.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenPrevious();
    const QString path = WriteAge(QString::fromLatin1(c.name), kText, c.armored);
    PasswordDialogScript script{Answer(kPassword)};
    Bytes shownMeanwhile;
    script.whileOpen = [&] { shownMeanwhile = Active()->Text(); };
    if (c.drop)
      Drop(path);
    else
      Open(path);
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].focus, "txtDPassword");
    // The age file's bytes were never shown: the previous text stayed until the decryption.
    EXPECT_EQ(shownMeanwhile, kPrevious);
    EXPECT_EQ(Active()->Text(), kText);
    EXPECT_EQ(Title(), QString::fromLatin1(c.name));
    EXPECT_EQ(Doc().Format(), FileFormat::kAge);
    EXPECT_EQ(Doc().IsArmored(), c.armored);
    EXPECT_FALSE(Active()->IsModified());
    EXPECT_EQ(Doc().DecryptionPassword().bytes(), Utf8(kPassword).bytes());
    EXPECT_TRUE(platform.msgBoxes.empty());
    EXPECT_EQ(platform.busyDepth, 0);
  }
}

TEST_F(AgeEditorTest, AWrongPasswordCancelOrDamageLeavesTheDocumentAsItWas) {
  const QString path = WriteAge("notes.age");
  const Bytes whole = ReadFileBytes(path);
  WriteFileBytes(Path("cut.age"), whole.substr(0, whole.size() - 1));
  Bytes flipped = whole;
  flipped.back() = char(flipped.back() ^ 0x20);
  WriteFileBytes(Path("flipped.age"), flipped);
  const ExpectedMessage wrong = Said(path, TextRow::kWrongPassword, MsgBoxIcon::kExclamation);
  struct Case {
    const char* what;
    QString file;
    std::deque<Answer> answers;
    bool opens;
    std::vector<ExpectedMessage> messages;
  };
  const Case cases[] = {
      {"wrong, then right", path, {Answer("wrong"), Answer(kPassword)}, true, {wrong}},
      {"wrong, then Cancel", path, {Answer("wrong"), Answer::Cancel()}, false, {wrong}},
      {"Cancel", path, {Answer::Cancel()}, false, {}},
      {"cut", Path("cut.age"), {Answer(kPassword)}, false,
       {Said(Path("cut.age"), TextRow::kDamagedAgeFile, MsgBoxIcon::kCritical)}},
      {"a flipped bit", Path("flipped.age"), {Answer(kPassword)}, false,
       {Said(Path("flipped.age"), TextRow::kDamagedAgeFile, MsgBoxIcon::kCritical)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenPrevious();
    platform.msgBoxes.clear();
    PasswordDialogScript script(c.answers);
    std::vector<Bytes> shownMeanwhile;
    script.whileOpen = [&] { shownMeanwhile.push_back(Active()->Text()); };
    Open(c.file);
    EXPECT_TRUE(script.AllAnswered());
    for (const Bytes& shown : shownMeanwhile) EXPECT_EQ(shown, kPrevious);
    ExpectMessages(c.messages);
    if (c.opens) {
      EXPECT_EQ(Active()->Text(), kText);
      EXPECT_EQ(Title(), "notes.age");
    } else {
      ExpectPreviousDocument();
    }
  }
}

TEST_F(AgeEditorTest, CommandLine) {
  const QString path = WriteAge("notes.age");
  WriteFileBytes(Path("cut.age"), ReadFileBytes(path).substr(0, 100));
  const QString quoted = u'"' + path + u'"';
  struct Case {
    const char* what;
    QString commandLine;
    std::deque<Answer> answers;
    bool opens;
    std::vector<ExpectedMessage> messages;
  };
  const Case cases[] = {
      {"with its password", quoted + " password=" + kPassword, {}, true, {}},
      {"without one: the dialog", quoted, {Answer(kPassword)}, true, {}},
      {"a wrong one: said, then the dialog", quoted + " password=nope", {Answer(kPassword)}, true,
       {Said(path, TextRow::kWrongPassword, MsgBoxIcon::kExclamation)}},
      {"Cancel: an empty untitled document", quoted, {Answer::Cancel()}, false, {}},
      {"damaged: an empty untitled document", u'"' + Path("cut.age") + "\" password=x", {}, false,
       {Said(Path("cut.age"), TextRow::kDamagedAgeFile, MsgBoxIcon::kCritical)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform.msgBoxes.clear();
    PasswordDialogScript script(c.answers);
    StartWith(c.commandLine);
    EXPECT_TRUE(script.AllAnswered());
    EXPECT_EQ(script.unexpected, 0);
    ExpectMessages(c.messages);
    if (c.opens) {
      EXPECT_EQ(Active()->Text(), kText);  // decrypted once, not run through ".encr" as well
      EXPECT_EQ(Doc().Format(), FileFormat::kAge);
      EXPECT_EQ(Title(), "notes.age");
    } else {
      EXPECT_TRUE(Active()->Text().empty());
      EXPECT_TRUE(Doc().IsUntitled());
      EXPECT_EQ(Title(), "Untitled");
      EXPECT_FALSE(Doc().HasPassword());
    }
    EXPECT_FALSE(Active()->IsModified());
  }
}

TEST_F(AgeEditorTest, SaveWritesAgeWithItsPasswordInItsForm) {
  for (const bool armored : {false, true}) {
    SCOPED_TRACE(armored ? "armored" : "binary");
    OpenAge(WriteAge("notes.age", kText, armored));
    const Bytes edited = kText + "more";
    Type(edited);
    PasswordDialogScript none{};
    Trigger("mnuFileSave");
    EXPECT_TRUE(none.seen.empty());
    EXPECT_TRUE(platform.msgBoxes.empty());
    const AgeDecryption back = ReadAge("notes.age");
    ASSERT_EQ(back.status, AgeStatus::Ok);
    EXPECT_EQ(back.plaintext, edited);
    EXPECT_EQ(back.armored, armored);
    EXPECT_EQ(back.workFactor, kTestWorkFactor);
    EXPECT_FALSE(Active()->IsModified());
    EXPECT_EQ(Doc().IsArmored(), armored);
    EXPECT_EQ(platform.busyDepth, 0);
  }
}

// scrypt runs while the window stays usable: the file gets the text as it was when the save
// started, keys typed meanwhile stay in the document (changed since the save), Ctrl+S again
// saves them once the first save is done, and a close waits for the save and then asks.
TEST_F(AgeEditorTest, KeysTypedWhileAnAgeFileIsSavedStayAndCountAsChanges) {
  OpenAge(WriteAge("notes.age"));
  window->show();
  Type(kText + "edit");
  auto gate = std::make_shared<JobGate>();
  window->Files().Age().Job().SetWorkerHook(JobGate::HookFor(gate));
  // While the save's job is held: what the user sees, and the keys typed at the end.
  QString status;
  int busy = -1;
  const auto typeDuringSave = [&](const char* keys, const std::function<void()>& more) {
    QTimer::singleShot(0, [&, keys, more] {
      status = window->statusBar()->currentMessage();
      busy = platform.busyDepth;
      Active()->SetSelection(Active()->TextLength(), 0);
      QTest::keyClicks(Active(), QString::fromLatin1(keys));
      if (more) more();
      gate->Release();
    });
  };

  // New and Open wait for no prompt: they do nothing while the file is written.
  platform.openRequests.clear();
  typeDuringSave(" typed", [&] {
    Trigger("mnuFileNew");
    Trigger("mnuFileOpen");
  });
  Trigger("mnuFileSave");
  EXPECT_TRUE(platform.msgBoxes.empty());
  EXPECT_TRUE(platform.openRequests.empty());
  EXPECT_EQ(status, LangText(TextRow::kEncrypting, kEnglish));
  EXPECT_EQ(busy, 0);  // no busy pointer over a window that takes input
  EXPECT_FALSE(window->statusBar()->isVisible());
  EXPECT_EQ(ReadAge("notes.age").plaintext, kText + "edit");
  EXPECT_EQ(Active()->Text(), kText + "edit typed");
  EXPECT_TRUE(Active()->IsModified());
  EXPECT_EQ(Title(), "notes.age");
  // Undoing the keys typed meanwhile (" typed": the blank and the word are two steps) comes
  // back to the text written: no change from the file.
  Active()->undo();
  EXPECT_TRUE(Active()->IsModified());
  Active()->undo();
  EXPECT_EQ(Active()->Text(), kText + "edit");
  EXPECT_FALSE(Active()->IsModified());
  Active()->redo();
  Active()->redo();

  // Ctrl+S during the save: the keys typed meanwhile are saved by a second save at once.
  typeDuringSave(" more", [&] {
    gate->Release();  // the second save's own job
    Trigger("mnuFileSave");
  });
  Trigger("mnuFileSave");
  EXPECT_EQ(ReadAge("notes.age").plaintext, kText + "edit typed more");
  EXPECT_FALSE(Active()->IsModified());

  // A close during the save: the window stays until the file is written, then asks as usual.
  bool closed = true;
  typeDuringSave(" last", [&] { closed = window->close(); });
  Trigger("mnuFileSave");
  EXPECT_FALSE(closed);
  EXPECT_TRUE(platform.msgBoxes.empty());
  platform.msgBoxAnswers.push_back(MsgBoxAnswer::kCancel);
  QCoreApplication::processEvents();
  ASSERT_EQ(platform.msgBoxes.size(), 1u);
  EXPECT_TRUE(platform.msgBoxes[0].prompt.contains(QStringLiteral("notes.age")));
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(ReadAge("notes.age").plaintext, kText + "edit typed more");
  EXPECT_EQ(Active()->Text(), kText + "edit typed more last");
  EXPECT_TRUE(Active()->IsModified());
}

TEST_F(AgeEditorTest, SaveAsANewAgeFileAsksForAPasswordTypedTwice) {
  Type(kText);
  PasswordDialogScript script{Answer(kPassword)};
  SaveAs("new.age");
  ASSERT_EQ(script.seen.size(), 1u);
  EXPECT_TRUE(script.seen[0].confirmationShown);
  EXPECT_EQ(script.seen[0].focus, "txtEPassword");
  const AgeDecryption back = ReadAge("new.age");
  ASSERT_EQ(back.status, AgeStatus::Ok);
  EXPECT_EQ(back.plaintext, kText);
  EXPECT_FALSE(back.armored);
  EXPECT_EQ(Title(), "new.age");
  EXPECT_EQ(Doc().Format(), FileFormat::kAge);
  EXPECT_FALSE(Active()->IsModified());
  // The Save As dialog offered age among the types.
  ASSERT_EQ(platform.saveRequests.size(), 1u);
  EXPECT_EQ(platform.saveRequests[0].filter, "Text files|*.txt|age files|*.age");

  // The next save keeps that password without asking again.
  Type(kText + "!");
  Trigger("mnuFileSave");
  EXPECT_EQ(script.seen.size(), 1u);
  EXPECT_EQ(ReadAge("new.age").plaintext, kText + "!");
  EXPECT_TRUE(platform.msgBoxes.empty());
  // An age document offers the age type first in Save As.
  platform.saveAnswers.push_back(std::nullopt);
  Trigger("mnuFileSaveAs");
  EXPECT_EQ(platform.saveRequests.back().filter,
            "Text files|*.txt|Encrypted files|*.encr|age files|*.age");
  EXPECT_EQ(platform.saveRequests.back().filterIndex, 3);
}

TEST_F(AgeEditorTest, CancelInThePasswordDialogCancelsTheSaveAndTheClose) {
  Type(kText);
  PasswordDialogScript script{Answer::Cancel(), Answer(kPassword, "typo")};
  // Closing asks about the changes; Yes saves, the name is ".age" and the password is
  // cancelled: nothing is written and the window stays.
  platform.msgBoxAnswers.push_back(MsgBoxAnswer::kYes);
  platform.saveAnswers.push_back(Chosen(Path("new.age")));
  window->show();
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(QFile::exists(Path("new.age")));
  EXPECT_TRUE(Doc().IsUntitled());
  EXPECT_TRUE(Active()->IsModified());
  // Two passwords that differ are no password either (the script then cancels).
  SaveAs("new.age");
  EXPECT_FALSE(QFile::exists(Path("new.age")));
  EXPECT_EQ(script.seen.size(), 2u);
  EXPECT_TRUE(Active()->IsModified());
}

TEST_F(AgeEditorTest, EncrToAgeAndBackByteForByte) {
  const Bytes encr = ReadTestData("greek.encr");
  const Bytes key = ReadTestData("greek.key");
  const Bytes plain = ReadTestData("greek.plain");
  ASSERT_FALSE(encr.empty());
  WriteFileBytes(Path("greek.encr"), encr);
  Open(Path("greek.encr"));
  DecryptWith(key);
  ASSERT_EQ(Active()->Text(), plain);

  // Its password goes with it: no dialog.
  {
    PasswordDialogScript none{};
    SaveAs("greek.age");
    EXPECT_TRUE(none.seen.empty());
  }
  const AgeDecryption age = AgeFormat::Decrypt(ReadFileBytes(Path("greek.age")),
                                               AgeFormat::PasswordFromCodePage(Secret(key)));
  ASSERT_EQ(age.status, AgeStatus::Ok);
  EXPECT_EQ(age.plaintext, plain);

  // And back, from the age file opened anew with the same password.
  StartWith(QString());
  PasswordDialogScript script{Answer(CodePage::Decode(key))};
  Open(Path("greek.age"));
  ASSERT_EQ(Active()->Text(), plain);
  // ".encr" would give the age file's password away: asked first; No keeps it, as the user says.
  platform.msgBoxAnswers.push_back(MsgBoxAnswer::kNo);
  SaveAs("back.encr");
  EXPECT_EQ(ReadFileBytes(Path("back.encr")), encr);
  EXPECT_EQ(platform.msgBoxes.size(), 1u);
}

// Saving an age document as ".encr" with its password would hand the password (and with it the
// age file) to anyone who guesses a few characters of the ".encr" file: the save asks first and
// offers a new password.
TEST_F(AgeEditorTest, SavingAnAgeDocumentAsEncrAsksAndOffersANewPassword) {
  struct Case {
    const char* what;
    MsgBoxAnswer answer;
    std::deque<Answer> dialogs;
    const char* writtenWith;  // nothing: no file
  };
  const Case cases[] = {
      {"Yes: a new password, typed twice", MsgBoxAnswer::kYes, {Answer("fresh")}, "fresh"},
      {"Yes, then Cancel in the dialog", MsgBoxAnswer::kYes, {Answer::Cancel()}, nullptr},
      {"No: the age file's password, as the user chose", MsgBoxAnswer::kNo, {}, "age"},
      {"Cancel: nothing written", MsgBoxAnswer::kCancel, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartWith(QString());
    OpenAge(WriteAge("notes.age"));
    platform.msgBoxes.clear();
    platform.msgBoxAnswers.push_back(c.answer);
    PasswordDialogScript script(c.dialogs);
    SaveAs("notes.encr");
    EXPECT_TRUE(script.AllAnswered());
    ASSERT_EQ(script.seen.size(), c.dialogs.size());
    if (!script.seen.empty()) {
      EXPECT_TRUE(script.seen[0].confirmationShown);
      EXPECT_EQ(script.seen[0].boxesText, "");
    }
    ExpectMessages({{Path("notes.encr") + "\n\n" +
                         LangText(TextRow::kEncrRevealsAgePassword, kEnglish) + "\n\n" +
                         LangText(TextRow::kNewEncrPasswordQuestion, kEnglish),
                     MsgBoxStyle(MsgBoxButtons::kYesNoCancel, MsgBoxIcon::kExclamation), "Kestrove"}});
    if (!c.writtenWith) {
      EXPECT_FALSE(QFile::exists(Path("notes.encr")));
      EXPECT_EQ(Title(), "notes.age");
      continue;
    }
    const Bytes key = c.writtenWith == std::string("age") ? CodePage::Encode(kPassword)
                                                          : Bytes(c.writtenWith);
    EXPECT_EQ(ReadFileBytes(Path("notes.encr")), AddKeyStream(kText, key));
    EXPECT_EQ(Title(), "notes.encr");
    QFile::remove(Path("notes.encr"));
  }
  // The question in Greek.
  EXPECT_NE(LangText(TextRow::kEncrRevealsAgePassword, kGreek).indexOf(u"\".encr\""), -1);
  EXPECT_NE(LangText(TextRow::kNewEncrPasswordQuestion, kGreek).indexOf(u"\".encr\""), -1);
}

// The command line's file asks for its password before the stored preferences were read once:
// the box must follow the stored hide choice all the same, and a refused password is not put
// back into it.
TEST_F(AgeEditorTest, StartUpPasswordBoxFollowsTheStoredHideChoice) {
  const QString path = WriteAge("notes.age");
  struct Case {
    const char* what;
    std::optional<QString> stored;
    bool hidden;
  };
  const Case cases[] = {
      {"hide stored", QStringLiteral("1"), true},
      {"nothing stored: hidden", std::nullopt, true},
      {"show stored", QStringLiteral("0"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemorySettingsStore stored;
    if (c.stored) stored.WriteSetting("Sorrelwick", "Settings", "HidePass", *c.stored);
    platform.msgBoxes.clear();
    PasswordDialogScript script{Answer(kPassword)};
    StartWith(u'"' + path + "\" password=wrong", &stored);
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].hidden, c.hidden);
    EXPECT_EQ(script.seen[0].boxesText, "");  // not "wrong"
    EXPECT_EQ(Active()->Text(), kText);
    window.reset();  // before the store it reads goes
  }
}

TEST_F(AgeEditorTest, ANewPasswordFromEditPasswordIsTypedTwiceAndUsedByTheNextSave) {
  OpenAge(WriteAge("notes.age"));
  PasswordDialogScript script{Answer("new one")};
  Trigger("mnuEditPass");
  ASSERT_EQ(script.seen.size(), 1u);
  EXPECT_TRUE(script.seen[0].confirmationShown);
  EXPECT_EQ(Active()->Text(), kText);  // no decryption in place for age
  Type(kText + "x");
  Trigger("mnuFileSave");
  EXPECT_EQ(ReadAge("notes.age", kPassword).status, AgeStatus::WrongPassword);
  EXPECT_EQ(ReadAge("notes.age", "new one").plaintext, kText + "x");
}

TEST_F(AgeEditorTest, AFailedSaveLeavesTheOldFileWhole) {
  const QString path = WriteAge("notes.age");
  const Bytes before = ReadFileBytes(path);
  OpenAge(path);
  Type(kText + "lost?");
  SafeWriteHooks hooks;
  hooks.write = [](int, const char*, size_t, off_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  };
  SetSafeWriteHooks(hooks);
  Trigger("mnuFileSave");
  SetSafeWriteHooks({});
  ASSERT_EQ(platform.msgBoxes.size(), 1u);  // the save error
  EXPECT_EQ(platform.msgBoxes[0].style.icon, MsgBoxIcon::kCritical);
  EXPECT_EQ(ReadFileBytes(path), before);
  EXPECT_TRUE(Active()->IsModified());
  EXPECT_EQ(Title(), "notes.age");
  // The next attempt writes it.
  Trigger("mnuFileSave");
  EXPECT_EQ(ReadAge("notes.age").plaintext, kText + "lost?");
}

TEST_F(AgeEditorTest, TheAgeCommandOpensWhatTheEditorSaved) {
  const std::string age = QStandardPaths::findExecutable(QStringLiteral("age")).toStdString();
  if (age.empty()) GTEST_SKIP() << "the age command is not installed";
  Type(kText);
  {
    PasswordDialogScript script{Answer(kPassword)};
    SaveAs("for-age.age");
  }
  const PtyResult run = RunInPty({age, "-d", "-o", Path("out").toStdString(),
                                  Path("for-age.age").toStdString()},
                                 "passphrase", {kPassword.toUtf8().toStdString()});
  if (!run.started) GTEST_SKIP() << "no pseudo-terminal";
  ASSERT_EQ(run.exitCode, 0) << run.screen;
  EXPECT_EQ(ReadFileBytes(Path("out")), kText);
}

// The text of an encrypted document is never offered as the X11 primary selection (any program
// could read it); a plain document's is. Copy stays the user's explicit choice.
TEST_F(AgeEditorTest, OnlyAPlainDocumentWithoutAPasswordOffersThePrimarySelection) {
  EXPECT_TRUE(Active()->MayOfferPrimary());
  OpenAge(WriteAge("notes.age"));
  ASSERT_EQ(Active()->Text(), kText);
  EXPECT_FALSE(Active()->MayOfferPrimary());
  Trigger("mnuFileNew");
  EXPECT_TRUE(Active()->MayOfferPrimary());
  WriteFileBytes(Path("notes.encr"), "\x10\x20\x30");
  Open(Path("notes.encr"));
  EXPECT_FALSE(Active()->MayOfferPrimary());
  OpenPrevious();
  EXPECT_TRUE(Active()->MayOfferPrimary());
}
