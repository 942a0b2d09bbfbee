// A lock (Ctrl+L, the idle time, the screen lock) asked for at each stage of each long job, and
// a close, New, Open or drop while one runs: the job ends (or is cancelled) first and the lock
// follows; nothing crashes, and after the unlock the text and the bytes a save writes are what
// the job made of them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/AgeFormat.h"
#include "core/Cipher.h"
#include "forms/commands/AgeFiles.h"
#include "forms/commands/JobOwner.h"
#include "forms/commands/ReplaceCommands.h"
#include "forms/windows/LockPanel.h"
#include "forms/windows/WindowLock.h"
#include "lang/LangText.h"
#include "platform/MsgBoxStyle.h"
#include "support/EditorFixture.h"
#include "support/JobGate.h"
#include "support/PasswordDialogScript.h"

using namespace kestrove;

namespace {

const std::string kText = "first line\r\nsecond line\r\nthird\r\n";
const std::string kKey = "copper 9";
const std::string kAgePassword = "walnut 55";

class LockDuringJobsTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    window->Files().Age().SetWorkFactor(1);
    Lock().Commands().SetWorkFactor(10);
    // Every long job of these texts goes to the worker and shows its progress at once.
    window->Files().writeInBackgroundFrom = 0;
    window->Search().Finding().inBackgroundFrom = 0;
    window->Search().Replacing().inBackgroundFrom = 0;
    Runner().SetProgressDelay(0);
    gate = std::make_shared<JobGate>();
    Runner().SetWorkerHook(JobGate::HookFor(gate));
  }
  void TearDown() override {
    gate->Release(100);  // a job left behind by a failed check ends
    EditorFixture::TearDown();
  }

  WindowLock& Lock() { return window->Locking(); }
  BackgroundJob& Runner() { return window->Files().Age().Job(); }

  // An ".encr" file of `text`, opened and decrypted with its key, "EDIT " typed at its start.
  QString OpenEditedEncr(const std::string& text = kText) {
    const QString path = Path("notes.encr");
    WriteFileBytes(path, AddKeyStream(text, kKey));
    EXPECT_TRUE(window->loadFile(path));
    DecryptWith(kKey);
    Lock().UpdateLockItem();
    Active()->SetSelection(0, 0);
    Active()->ReplaceSelectionBytes("EDIT ");
    return path;
  }
  QString WriteAge(const QString& name, const std::string& text, const std::string& password) {
    Bytes file;
    EXPECT_TRUE(AgeFormat::Encrypt(text, Secret(password), false, file, 1));
    const QString path = Path(name);
    WriteFileBytes(path, file);
    return path;
  }

  // While the next job's worker is held: the lock is asked for (as the idle time or the screen
  // lock would, from a timer), what it did is noted, and the worker let go.
  struct DuringJob {
    bool lockedAtOnce = true;
    bool pending = false;
    bool workerHeld = false;
    std::string textMeanwhile;
  };
  void LockWhileTheWorkerIsHeld(DuringJob& seen) {
    // Looks from a timer, without a loop of its own: the job may first wait on a dialog.
    watch_ = std::make_unique<QTimer>();
    watch_->setInterval(5);
    QObject::connect(watch_.get(), &QTimer::timeout, [this, &seen] {
      if (gate->Waiting() == 0) return;
      watch_->stop();
      seen.workerHeld = true;
      seen.lockedAtOnce = Lock().Lock();
      seen.pending = Lock().LockPending();
      seen.textMeanwhile = Active()->Text();
      gate->Release();
    });
    watch_->start();
  }

  bool UnlockWith(const std::string& password) {
    Lock().Panel().PasswordBox()->setText(QString::fromStdString(password));
    return Lock().UnlockFromPanel();
  }

  std::shared_ptr<JobGate> gate;

 private:
  std::unique_ptr<QTimer> watch_;
};

// Each job that works on a worker thread: a lock asked for while the worker works waits for
// it, the job's result lands, then the text is sealed; the unlock gives back that result and a
// save writes it.
TEST_F(LockDuringJobsTest, ALockDuringAWorkerWaitsForItsJobThenSealsItsResult) {
  struct Case {
    const char* job;
    std::function<void()> run;
    std::string expected;   // the text after the job
    std::int64_t selStart;  // the selection after it
    std::int64_t selLength;
    bool savedByTheJob;
  };
  const std::string edited = "EDIT " + kText;
  const std::string replaced = "EDIT first LINE\r\nsecond LINE\r\nthird\r\n";
  const std::vector<Case> cases{
      {"Find",
       [this] {
         Terms().findWhat = QStringLiteral("second");
         Trigger("mnuEditFindNext");
       },
       edited, std::int64_t(edited.find("second")), 6, false},
      {"Replace All",
       [this] {
         Terms().findWhat = QStringLiteral("line");
         Terms().replaceWith = QStringLiteral("LINE");
         window->Search().ReplaceAll();
       },
       replaced, std::int64_t(replaced.rfind("LINE")) + 4, 0, false},
      {"Save", [this] { Trigger("mnuFileSave"); }, edited, 5, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.job);
    SetUp();  // a window of its own
    const QString path = OpenEditedEncr();
    DuringJob seen;
    LockWhileTheWorkerIsHeld(seen);
    c.run();
    EXPECT_TRUE(seen.workerHeld);
    EXPECT_FALSE(seen.lockedAtOnce);
    EXPECT_TRUE(seen.pending);
    EXPECT_EQ(seen.textMeanwhile, edited) << "nothing sealed under the job";
    // The job has returned with its result; the lock follows at once.
    QTRY_VERIFY_WITH_TIMEOUT(Lock().IsLocked(), 5000);
    EXPECT_FALSE(Lock().LockPending());
    EXPECT_EQ(Active()->TextLength(), 0);
    ASSERT_TRUE(UnlockWith(kKey));
    EXPECT_EQ(Active()->Text(), c.expected);
    EXPECT_EQ(Active()->SelStart(), c.selStart);
    EXPECT_EQ(Active()->SelLength(), c.selLength);
    EXPECT_EQ(Active()->IsModified(), !c.savedByTheJob);
    if (c.savedByTheJob) {
      EXPECT_EQ(SubtractKeyStream(ReadFileBytes(path), kKey), c.expected);
    }
    gate->Release();
    Trigger("mnuFileSave");
    EXPECT_EQ(SubtractKeyStream(ReadFileBytes(path), kKey), c.expected);
    EXPECT_FALSE(Active()->IsModified());
    EXPECT_EQ(platform.unexpected, 0);
  }
}

// Opening an age file over a document that can be locked: the lock waits for the decryption,
// and it is the file just opened that is sealed, under its own password.
TEST_F(LockDuringJobsTest, ALockDuringAnOpeningSealsTheFileOpened) {
  OpenEditedEncr();
  const QString age = WriteAge("other.age", "age text\n", kAgePassword);
  DuringJob seen;
  LockWhileTheWorkerIsHeld(seen);
  platform.msgBoxAnswers = {MsgBoxAnswer::kNo};  // the edit of the ".encr" text is dropped
  PasswordDialogScript script{PasswordDialogScript::Answer(QString::fromStdString(kAgePassword))};
  Open(age);
  EXPECT_TRUE(script.AllAnswered());
  EXPECT_TRUE(seen.workerHeld);
  EXPECT_FALSE(seen.lockedAtOnce);
  EXPECT_TRUE(seen.pending);
  EXPECT_EQ(Doc().Path(), age);
  QTRY_VERIFY_WITH_TIMEOUT(Lock().IsLocked(), 5000);
  EXPECT_FALSE(UnlockWith(kKey)) << "the old document's key opens nothing";
  ASSERT_TRUE(UnlockWith(kAgePassword));
  EXPECT_EQ(Active()->Text(), "age text\n");
  EXPECT_FALSE(Active()->IsModified());
}

// A job that waits on a question of its own when the lock comes (a message after its work, a
// wrong password): the question is answered for the user who went away, the job asks nothing
// more and returns, and then the text is sealed. Nothing of a second file lands in the locked
// view.
TEST_F(LockDuringJobsTest, ALockDuringAJobsQuestionEndsTheJobThenSeals) {
  const std::string edited = "EDIT " + kText;
  // Find finds nothing: "Cannot find" is up when the lock comes.
  OpenEditedEncr();
  gate->Release(10);
  bool lockedInTheMessage = true;
  platform.duringMsgBox = [&](int) { lockedInTheMessage = Lock().Lock(); };
  platform.msgBoxAnswers = {MsgBoxAnswer::kOK};
  Terms().findWhat = QStringLiteral("absent");
  Trigger("mnuEditFindNext");
  EXPECT_FALSE(lockedInTheMessage) << "not while the search is still under way";
  QTRY_VERIFY_WITH_TIMEOUT(Lock().IsLocked(), 5000);
  ASSERT_TRUE(UnlockWith(kKey));
  EXPECT_EQ(Active()->Text(), edited);

  // An age file opened with a wrong password: the lock comes while "wrong password" is up.
  // The password is not asked again over the locked document.
  platform.duringMsgBox = [&](int call) {
    if (call == 1) lockedInTheMessage = Lock().Lock();
  };
  platform.msgBoxes.clear();
  platform.msgBoxAnswers = {MsgBoxAnswer::kNo, MsgBoxAnswer::kOK};
  const QString age = WriteAge("other.age", "age text\n", kAgePassword);
  PasswordDialogScript script{"wrong one", PasswordDialogScript::Answer(
                                               QString::fromStdString(kAgePassword))};
  Open(age);
  EXPECT_FALSE(script.AllAnswered()) << "a second password dialog came";
  EXPECT_EQ(script.unexpected, 0);
  ASSERT_EQ(platform.msgBoxes.size(), 2u);
  EXPECT_EQ(platform.msgBoxes[1].prompt,
            age + QStringLiteral("\n\n") + LangText(TextRow::kWrongPassword, kEnglish));
  QTRY_VERIFY_WITH_TIMEOUT(Lock().IsLocked(), 5000);
  EXPECT_EQ(Active()->TextLength(), 0);
  ASSERT_TRUE(UnlockWith(kKey));
  EXPECT_EQ(Active()->Text(), edited);
  EXPECT_EQ(Doc().Path(), Path("notes.encr"));
  platform.duringMsgBox = nullptr;
  Trigger("mnuFileSave");
  EXPECT_EQ(SubtractKeyStream(ReadFileBytes(Path("notes.encr")), kKey), edited);
}

// While Replace All works on its worker: New, Open and a drop are refused and change nothing;
// a close comes back once the job is done and asks about the changes as usual.
TEST_F(LockDuringJobsTest, CloseNewOpenAndDropDuringAJob) {
  const QString path = OpenEditedEncr();
  const QString other = Path("other.txt");
  WriteFileBytes(other, "other text");
  Terms().findWhat = QStringLiteral("line");
  Terms().replaceWith = QStringLiteral("LINE");
  window->show();
  bool closed = true;
  platform.openAnswers.push_back(Chosen(other));
  QTimer::singleShot(0, [&] {
    if (!QTest::qWaitFor([&] { return gate->Waiting() > 0; })) return;
    closed = window->close();
    Trigger("mnuFileNew");
    Trigger("mnuFileOpen");
    Drop(other);
    gate->Release();
  });
  window->Search().ReplaceAll();
  const std::string replaced = "EDIT first LINE\r\nsecond LINE\r\nthird\r\n";
  EXPECT_FALSE(closed);
  EXPECT_EQ(Active()->Text(), replaced);
  EXPECT_EQ(Doc().Path(), path);
  EXPECT_TRUE(platform.openRequests.empty());
  EXPECT_TRUE(platform.msgBoxes.empty());
  // The close comes back: Cancel keeps the window and the text.
  platform.msgBoxAnswers = {MsgBoxAnswer::kCancel};
  QTRY_VERIFY_WITH_TIMEOUT(platform.msgBoxes.size() == 1, 5000);
  EXPECT_TRUE(platform.msgBoxes[0].prompt.contains(QStringLiteral("notes.encr")));
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(Active()->Text(), replaced);
  EXPECT_EQ(SubtractKeyStream(ReadFileBytes(path), kKey), kText) << "the file as it was";
}

}  // namespace
