// Locking in the main window: File > Lock, the lock panel, the commands it disables, dialogs it
// closes, the idle time and the screen lock, the clipboard, and saving a locked document.
#include <gtest/gtest.h>
#include <future>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include "core/AgeFormat.h"
#include "core/Cipher.h"
#include "core/CodePage.h"
#include "forms/commands/AgeFiles.h"
#include "forms/windows/FindDialog.h"
#include "forms/windows/LockPanel.h"
#include "forms/windows/ReplaceDialog.h"
#include "forms/windows/WindowLock.h"
#include "lang/LangText.h"
#include "platform/MsgBoxStyle.h"
#include "platform/ScreenLockSignal.h"
#include "prefs/LockPreferences.h"
#include "forms/windows/StatusBar.h"
#include "support/EditorFixture.h"
#include "support/JobGate.h"
#include "support/MemorySettingsStore.h"
#include "support/TestData.h"
#include "support/DocumentPasswords.h"

using namespace kestrove;

namespace {

const std::string kText = "Orchard gate 7731\r\nQuarry at noon\r\n";
const char* const kPassword = "bramble 42";

Bytes AgeFile(const Bytes& text, const std::string& password, bool armored) {
  Bytes file;
  EXPECT_TRUE(AgeFormat::Encrypt(text, Secret(password), armored, file, 1));
  return file;
}

std::string AgeText(const std::string& file, const std::string& password) {
  return AgeFormat::Decrypt(file, Secret(password)).plaintext;
}

class WindowLockTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    Quick();
  }
  void Quick() {
    window->Files().Age().SetWorkFactor(1);
    Lock().Commands().SetWorkFactor(10);
  }
  WindowLock& Lock() { return window->Locking(); }
  QAction* Item(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }
  QWidget* Shown() { return window->findChild<QStackedWidget*>("textArea")->currentWidget(); }

  // An age document opened with its password, with `edit` typed into it.
  QString OpenAge(bool armored = false) {
    const QString path = Path("notes.age");
    WriteFileBytes(path, AgeFile(kText, kPassword, armored));
    EXPECT_TRUE(window->loadFile(path, Secret(kPassword)));
    return path;
  }
  void TypeAt(std::int64_t pos, const std::string& text) {
    Active()->SetSelection(pos, 0);
    Active()->ReplaceSelectionBytes(text);
  }
  // The replace dialog while it shows, else null.
  static ReplaceDialog* ShownReplaceDialog() {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<ReplaceDialog*>(top); dialog && dialog->isVisible())
        return dialog;
    return nullptr;
  }
  bool UnlockWith(const QString& password) {
    Lock().Panel().PasswordBox()->setText(password);
    return Lock().UnlockFromPanel();
  }
};

struct RoundTrip {
  const char* name;
  bool age;
  bool armored;
  bool wrap;
};

class WindowLockRoundTrip : public WindowLockTest,
                            public ::testing::WithParamInterface<RoundTrip> {};

// Ctrl+L on a document with unsaved edits shows the panel and nothing of the text; the right
// password brings back the text, the caret and selection, the undo history and the changed
// mark, and Ctrl+S then saves it.
TEST_P(WindowLockRoundTrip, LockUnlockThenSave) {
  const RoundTrip& c = GetParam();
  QString path;
  std::string password = kPassword;
  if (c.age) {
    path = OpenAge(c.armored);
  } else {
    path = Path("notes.encr");
    WriteFileBytes(path, ReadTestData("ascii.encr"));
    ASSERT_TRUE(window->loadFile(path));
    password = ReadTestData("ascii.key");
    DecryptWith(password);
    Lock().UpdateLockItem();  // as Edit > Password... does after giving the password
  }
  const std::string original = Active()->Text();
  if (c.wrap) Trigger("mnuFormatWrap");
  TypeAt(4, "TYPED ");
  TypeAt(0, "MORE ");
  const std::string edited = Active()->Text();
  Active()->SetSelection(2, 7);
  Terms().findWhat = QStringLiteral("Quarry");
  ASSERT_TRUE(Item("mnuFileLock")->isEnabled());

  window->show();
  QApplication::setActiveWindow(window.get());
  QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
  ASSERT_TRUE(Lock().IsLocked());
  EXPECT_EQ(Shown(), &Lock().Panel());
  EXPECT_EQ(Active()->TextLength(), 0);
  EXPECT_TRUE(Terms().findWhat.isEmpty());
  EXPECT_FALSE(Doc().HasPassword());
  EXPECT_TRUE(Active()->IsModified());
  EXPECT_EQ(Title(), GetFileName(path));
  EXPECT_TRUE(window->isWindowModified()) << "the caption keeps the unsaved mark";
  // The status bar shows nothing taken from the text: no caret, selection or line end.
  StatusBar& status = window->Status();
  for (QLabel* field : {status.lblPosition(), status.lblSelection(), status.lblLineEnd()})
    EXPECT_TRUE(field->text().isEmpty()) << field->text().toStdString();
  EXPECT_EQ(Lock().Panel().findChild<QLabel*>("lockFileName")->text(), GetFileName(path));
  EXPECT_EQ(Lock().Panel().findChild<QLabel*>("lockState")->text(), QStringLiteral("Locked"));
  // The editing items stay off even when the clipboard changes under the lock.
  QApplication::clipboard()->setText(QStringLiteral("from another program"));
  for (const char* name :
       {"mnuFileNew", "mnuFileOpen", "mnuFileSave", "mnuFileSaveAs", "mnuFileLock", "mnuEditUndo",
        "mnuEditRedo", "mnuEditCut", "mnuEditCopy", "mnuEditPaste", "mnuEditDelete",
        "mnuEditSelectAll", "mnuEditPass", "mnuEditFind", "mnuEditFindNext", "mnuEditReplace",
        "mnuEditGoTo", "mnuEditTimeDate"})
    EXPECT_FALSE(Item(name)->isEnabled()) << name;
  QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(window.get(), Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(Active()->TextLength(), 0);
  EXPECT_EQ(ShownReplaceDialog(), nullptr);
  EXPECT_TRUE(Item("mnuFileExit")->isEnabled());

  // A wrong password says so and changes nothing; so does an empty one.
  platform.msgBoxAnswers = {MsgBoxAnswer::kOK, MsgBoxAnswer::kOK};
  for (const QString& wrong : {QStringLiteral("bramble 43"), QString()}) {
    EXPECT_FALSE(UnlockWith(wrong));
    EXPECT_TRUE(Lock().IsLocked());
  }
  ASSERT_EQ(platform.msgBoxes.size(), 2u);
  EXPECT_EQ(platform.msgBoxes[0].prompt, LangText(TextRow::kWrongPassword, kEnglish));
  EXPECT_TRUE(Lock().Panel().PasswordBox()->text().isEmpty()) << "the typed password stays";

  ASSERT_TRUE(UnlockWith(QString::fromStdString(password)));
  EXPECT_EQ(Shown(), Active());
  EXPECT_EQ(Active()->Text(), edited);
  EXPECT_EQ(Active()->SelStart(), 2);
  EXPECT_EQ(Active()->SelLength(), 7);
  EXPECT_EQ(Active()->WordWrap(), c.wrap);
  EXPECT_TRUE(Active()->IsModified());
  EXPECT_TRUE(Active()->IsModified());
  EXPECT_EQ(Terms().findWhat, QStringLiteral("Quarry"));
  for (const char* name : {"mnuFileSave", "mnuEditFind", "mnuEditGoTo", "mnuFileLock",
                           "mnuEditUndo", "mnuEditCopy", "mnuEditPaste", "mnuEditReplace"})
    EXPECT_TRUE(Item(name)->isEnabled()) << name;
  EXPECT_FALSE(window->Status().lblPosition()->text().isEmpty());

  // The undo history came back: two undos give the text as opened, two redos the edits.
  Active()->undo();
  Active()->undo();
  EXPECT_EQ(Active()->Text(), original);
  EXPECT_FALSE(Active()->IsModified());
  Active()->redo();
  Active()->redo();
  EXPECT_EQ(Active()->Text(), edited);

  QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(Active()->IsModified());
  const std::string disk = ReadFileBytes(path);
  if (c.age) {
    EXPECT_EQ(AgeText(disk, password), edited);
  } else {
    EXPECT_EQ(SubtractKeyStream(disk, password), edited);
  }
  EXPECT_EQ(platform.unexpected, 0);
}

INSTANTIATE_TEST_SUITE_P(Documents, WindowLockRoundTrip,
                         ::testing::Values(RoundTrip{"age", true, false, false},
                                           RoundTrip{"armored_age_wrapped", true, true, true},
                                           RoundTrip{"encr", false, false, false},
                                           RoundTrip{"encr_wrapped", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The scroll comes back too: the same top row, the same horizontal offset.
TEST_F(WindowLockTest, UnlockKeepsTheScrollPosition) {
  std::string text;
  for (int i = 0; i < 400; ++i)
    text += "line " + std::to_string(i) + " " + std::string(300, char('a' + i % 26)) + "\r\n";
  const QString path = Path("long.age");
  WriteFileBytes(path, AgeFile(text, kPassword, false));
  ASSERT_TRUE(window->loadFile(path, Secret(kPassword)));
  window->resize(500, 400);
  window->show();
  Active()->SetSelection(std::int64_t(text.find("line 250")) + 200, 0);
  Active()->horizontalScrollBar()->setValue(700);
  const Row top = Active()->TopRow();
  const int vertical = Active()->verticalScrollBar()->value();
  const int horizontal = Active()->horizontalScrollBar()->value();
  ASSERT_GT(top.line, 100);
  ASSERT_GT(horizontal, 0);

  ASSERT_TRUE(Lock().Lock());
  EXPECT_EQ(Active()->verticalScrollBar()->value(), 0);
  ASSERT_TRUE(UnlockWith(kPassword));
  EXPECT_EQ(Active()->TopRow(), top);
  EXPECT_EQ(Active()->verticalScrollBar()->value(), vertical);
  EXPECT_EQ(Active()->horizontalScrollBar()->value(), horizontal);
}

TEST_F(WindowLockTest, PlainDocumentsNeverLock) {
  const QString path = Path("plain.txt");
  WriteFileBytes(path, kText);
  ASSERT_TRUE(window->loadFile(path));
  // Even with a password set for it: a plain file holds its text in the clear anyway.
  SetEncryptionPassword(Doc(), "pw");
  QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
  EXPECT_FALSE(Lock().Lock());
  EXPECT_FALSE(Lock().IsLocked());
  EXPECT_FALSE(Item("mnuFileLock")->isEnabled());
  EXPECT_EQ(Active()->Text(), kText);
}

// Closing a locked document with unsaved changes asks first; Yes needs the text, so it says to
// unlock and the window stays; No closes it.
TEST_F(WindowLockTest, ClosingALockedChangedDocumentAsksAndSavingNeedsUnlocking) {
  const QString path = OpenAge();
  const std::string before = ReadFileBytes(path);
  TypeAt(0, "TYPED ");
  ASSERT_TRUE(Lock().Lock());
  window->show();
  platform.msgBoxAnswers = {MsgBoxAnswer::kYes, MsgBoxAnswer::kOK};
  EXPECT_FALSE(window->close());
  ASSERT_EQ(platform.msgBoxes.size(), 2u);
  EXPECT_EQ(platform.msgBoxes[1].prompt, LangText(TextRow::kUnlockToSave, kEnglish));
  EXPECT_TRUE(Lock().IsLocked());
  EXPECT_EQ(ReadFileBytes(path), before);
  platform.msgBoxAnswers = {MsgBoxAnswer::kNo};
  EXPECT_TRUE(window->close());
  EXPECT_EQ(ReadFileBytes(path), before);
}

// The find dialog (modeless) and Go To (modal, the lock comes from a timer while it is open)
// close when the document locks.
TEST_F(WindowLockTest, LockClosesDialogsThatShowText) {
  OpenAge();
  window->show();
  Terms().findWhat = QStringLiteral("Quarry");
  Trigger("mnuEditFind");
  QPointer<FindDialog> find = window->findChild<FindDialog*>();
  ASSERT_TRUE(find);
  ASSERT_TRUE(find->isVisible());
  bool lockedDuringGoTo = false;
  QTimer::singleShot(0, [&] { lockedDuringGoTo = Lock().Lock(); });
  Trigger("mnuEditGoTo");  // returns once the lock has closed it
  EXPECT_TRUE(lockedDuringGoTo);
  EXPECT_TRUE(Lock().IsLocked());
  EXPECT_TRUE(!find || !find->isVisible());
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (qobject_cast<QDialog*>(top)) {
      EXPECT_FALSE(top->isVisible()) << top->objectName().toStdString();
    }
  }
  ASSERT_TRUE(UnlockWith(kPassword));
  EXPECT_EQ(Terms().findWhat, QStringLiteral("Quarry"));
}

// The replace dialog closes when the document locks; its search and replacement texts are sealed
// with the document and come back with it.
TEST_F(WindowLockTest, LockClosesTheReplaceDialogAndSealsItsTexts) {
  OpenAge();
  window->show();
  Terms().findWhat = QStringLiteral("Quarry");
  Terms().replaceWith = QStringLiteral("Pond");
  Trigger("mnuEditReplace");
  QPointer<ReplaceDialog> replace = ShownReplaceDialog();
  ASSERT_TRUE(replace);
  ASSERT_TRUE(Lock().Lock());
  EXPECT_EQ(ShownReplaceDialog(), nullptr);
  EXPECT_TRUE(Terms().findWhat.isEmpty());
  EXPECT_TRUE(Terms().replaceWith.isEmpty());
  if (replace) {
    for (QLineEdit* box : replace->findChildren<QLineEdit*>()) {
      EXPECT_TRUE(box->text().isEmpty());
    }
  }
  ASSERT_TRUE(UnlockWith(kPassword));
  EXPECT_EQ(Terms().findWhat, QStringLiteral("Quarry"));
  EXPECT_EQ(Terms().replaceWith, QStringLiteral("Pond"));
}

// A lock asked for while an age file is being written (Ctrl+L, the idle time or the screen
// lock) waits for the save: the file gets the text, then the document locks.
TEST_F(WindowLockTest, ALockDuringAnAgeSaveFollowsTheSave) {
  const QString path = OpenAge();
  TypeAt(0, "TYPED ");
  const std::string edited = Active()->Text();
  window->show();
  auto gate = std::make_shared<JobGate>();
  window->Files().Age().Job().SetWorkerHook(JobGate::HookFor(gate));
  bool lockedAtOnce = true;
  bool pending = false;
  QTimer::singleShot(0, [&] {
    lockedAtOnce = Lock().Lock();
    pending = Lock().LockPending();
    gate->Release();
  });
  Trigger("mnuFileSave");
  EXPECT_FALSE(lockedAtOnce);
  EXPECT_TRUE(pending);
  EXPECT_EQ(AgeText(ReadFileBytes(path), kPassword), edited);
  EXPECT_FALSE(Active()->IsModified());
  // The lock follows once the save has finished with its result.
  QTRY_VERIFY_WITH_TIMEOUT(Lock().IsLocked(), 5000);
  EXPECT_FALSE(Lock().LockPending());
  EXPECT_EQ(Active()->TextLength(), 0);
  ASSERT_TRUE(UnlockWith(kPassword));
  EXPECT_EQ(Active()->Text(), edited);
  EXPECT_FALSE(Active()->IsModified());
}

// The idle time, on a clock the test moves: input restarts it, Never never locks.
TEST_F(WindowLockTest, IdleTimeLocksAfterTheChosenMinutes) {
  qint64 now = 0;
  Lock().Idle().SetClock([&] { return now; });
  OpenAge();
  EXPECT_EQ(Lock().Idle().LimitMinutes(), 10) << "the default";
  EXPECT_TRUE(Lock().Idle().Poll().isActive());
  Trigger("mnuFormatLockAfter1");
  EXPECT_EQ(Lock().Times().lockMinutes, 1);

  now = 59'000;
  Lock().Idle().Check();
  EXPECT_FALSE(Lock().IsLocked());
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
  QApplication::sendEvent(Active(), &press);  // input at 59 s
  now = 118'000;
  Lock().Idle().Check();
  EXPECT_FALSE(Lock().IsLocked()) << "input restarts the idle time";
  now = 119'000;
  Lock().Idle().Check();
  EXPECT_TRUE(Lock().IsLocked());
  ASSERT_TRUE(UnlockWith(kPassword));

  Trigger("mnuFormatLockAfter0");
  now += 24 * 3600 * 1000;
  Lock().Idle().Check();
  EXPECT_FALSE(Lock().IsLocked()) << "Never";
}

TEST_F(WindowLockTest, ScreenLockLocks) {
  ScreenLockSignal screen;
  Lock().WatchScreenLock(screen);
  emit screen.screenLocked();
  EXPECT_FALSE(Lock().IsLocked()) << "no document yet";
  OpenAge();
  emit screen.screenLocked();
  EXPECT_TRUE(Lock().IsLocked());
  emit screen.screenLocked();  // again while locked: nothing changes
  ASSERT_TRUE(UnlockWith(kPassword));
  EXPECT_EQ(Active()->Text(), kText);
}

// A lock whose key cannot be protected (scrypt finds no memory) says so, whichever way it came,
// and keeps the text sealed and hidden while the user decides: Retry tries again and locks,
// Cancel gives the text back unlocked, edits, undo, search text and password as they were.
TEST_F(WindowLockTest, ALockThatCannotProtectItsKeySaysSoAndKeepsTheTextHidden) {
  qint64 now = 0;  // the idle watch's clock
  struct Case {
    const char* what;
    std::function<void(ScreenLockSignal&)> lock;
    MsgBoxAnswer answer;
  } const cases[] = {
      {"Ctrl+L, then Retry",
       [this](ScreenLockSignal&) {
         QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
       },
       MsgBoxAnswer::kRetry},
      {"the idle time, then Cancel",
       [this, &now](ScreenLockSignal&) {
         now = 0;
         Lock().Idle().SetClock([&now] { return now; });
         Lock().Idle().Check();
         now = 11 * 60 * 1000;
         Lock().Idle().Check();
       },
       MsgBoxAnswer::kCancel},
      {"the screen lock, then Cancel",
       [](ScreenLockSignal& screen) { emit screen.screenLocked(); },
       MsgBoxAnswer::kCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeWindow();
    Quick();
    window->show();
    QApplication::setActiveWindow(window.get());
    ScreenLockSignal screen;
    Lock().WatchScreenLock(screen);
    OpenAge();
    TypeAt(4, "TYPED ");
    const std::string edited = Active()->Text();
    Terms().findWhat = QStringLiteral("Quarry");
    int failures = 1;
    Lock().Commands().SetKeyDerivation(
        [&failures](const Secret& password, const std::array<std::uint8_t, 32>& salt, int factor) {
          return failures-- > 0 ? std::nullopt : WrapKey::Derive(password, salt, factor);
        });
    platform.msgBoxes.clear();
    platform.msgBoxAnswers = {c.answer};
    bool hiddenWhileAsked = false;
    platform.duringMsgBox = [&](int) {
      hiddenWhileAsked = Shown() == &Lock().Panel() && Active()->TextLength() == 0 &&
                         Terms().findWhat.isEmpty() && !Doc().HasPassword() &&
                         Lock().IsLocked() &&
                         Lock().Commands().HeldText().Slice(0, 40).find("TYPED") == std::string::npos;
    };
    c.lock(screen);
    platform.duringMsgBox = nullptr;

    ASSERT_EQ(platform.msgBoxes.size(), 1u) << "a lock that cannot complete says so";
    EXPECT_EQ(platform.msgBoxes[0].prompt,
              LangText(TextRow::kLockFailed, kEnglish).arg(WrapKey::MemoryFor(10) >> 20) +
                  QStringLiteral("\n\n") + LangText(TextRow::kLockFailedChoice, kEnglish));
    EXPECT_EQ(platform.msgBoxes[0].style,
              MsgBoxStyle(MsgBoxButtons::kRetryCancel, MsgBoxIcon::kExclamation));
    EXPECT_TRUE(hiddenWhileAsked) << "the text was shown or readable while the user decided";
    if (c.answer == MsgBoxAnswer::kRetry) {
      EXPECT_TRUE(Lock().IsLocked());
      EXPECT_EQ(Shown(), &Lock().Panel());
      ASSERT_TRUE(UnlockWith(kPassword));
    } else {
      EXPECT_FALSE(Lock().IsLocked());
      EXPECT_EQ(Shown(), Active());
      EXPECT_TRUE(Item("mnuFileSave")->isEnabled());
    }
    EXPECT_EQ(Active()->Text(), edited);
    EXPECT_TRUE(Active()->IsModified());
    EXPECT_TRUE(Active()->CanUndo());
    EXPECT_EQ(Terms().findWhat, QStringLiteral("Quarry"));
    EXPECT_EQ(Doc().DecryptionPassword().bytes(), kPassword);
    // Once memory is there again, the next lock goes through.
    QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(Lock().IsLocked());
    EXPECT_EQ(platform.msgBoxes.size(), 1u);
  }
}

// The lock panel shows as soon as the text is sealed, while scrypt still derives the key that
// protects the lock: an Unlock (Enter) pressed meanwhile is not lost but goes ahead once the key
// is protected, with the password the panel holds.
TEST_F(WindowLockTest, AnUnlockPressedWhileTheKeyIsDerivedFollowsIt) {
  OpenAge();
  TypeAt(0, "TYPED ");
  const std::string edited = Active()->Text();
  bool pressedDuringDerivation = false;
  Lock().Commands().SetKeyDerivation(
      [&](const Secret& password, const std::array<std::uint8_t, 32>& salt, int factor) {
        std::promise<void> pressed;
        QMetaObject::invokeMethod(
            qApp,
            [&] {
              pressedDuringDerivation = Lock().IsLocked() && Shown() == &Lock().Panel();
              UnlockWith(kPassword);
              pressed.set_value();
            },
            Qt::QueuedConnection);
        pressed.get_future().wait();
        Lock().Commands().SetKeyDerivation(&WrapKey::Derive);
        return WrapKey::Derive(password, salt, factor);
      });
  Lock().Lock();
  EXPECT_TRUE(pressedDuringDerivation) << "the panel was not up while the key was derived";
  EXPECT_FALSE(Lock().IsLocked());
  EXPECT_EQ(Shown(), Active());
  EXPECT_EQ(Active()->Text(), edited);
  EXPECT_TRUE(Active()->IsModified());
}

// An unlock whose scrypt finds no memory says that, not that the password was wrong, and the
// document stays locked until it can be checked.
TEST_F(WindowLockTest, AnUnlockWithoutMemoryForScryptSaysSoAndStaysLocked) {
  OpenAge();
  ASSERT_TRUE(Lock().Lock());
  bool memory = false;
  Lock().Commands().SetKeyDerivation(
      [&memory](const Secret& password, const std::array<std::uint8_t, 32>& salt, int factor) {
        return memory ? WrapKey::Derive(password, salt, factor) : std::nullopt;
      });
  platform.msgBoxAnswers = {MsgBoxAnswer::kOK};
  EXPECT_FALSE(UnlockWith(kPassword));
  EXPECT_TRUE(Lock().IsLocked());
  EXPECT_EQ(Shown(), &Lock().Panel());
  ExpectMessages({{LangText(TextRow::kUnlockFailed, kEnglish).arg(WrapKey::MemoryFor(10) >> 20),
                   {MsgBoxButtons::kOK, MsgBoxIcon::kExclamation}, QStringLiteral("Kestrove")}});
  memory = true;
  ASSERT_TRUE(UnlockWith(kPassword));
  EXPECT_EQ(Active()->Text(), kText);
}

// Sealed memory that changed while locked is refused with the right password, said so, and the
// document stays locked (a save still needs unlocking): handing back zeros would let Save write
// them over the file. With the byte put back the same password unlocks the text as it was.
TEST_F(WindowLockTest, ADamagedLockSaysSoAndStaysLocked) {
  const QString path = OpenAge();
  TypeAt(0, "TYPED ");
  const std::string edited = Active()->Text();
  window->show();
  QApplication::setActiveWindow(window.get());
  QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
  ASSERT_TRUE(Lock().IsLocked());
  char* first = nullptr;
  Lock().Commands().HeldText().ForEachBuffer([&](char* data, size_t) {
    if (!first) first = data;
  });
  ASSERT_NE(first, nullptr);
  first[2] ^= 0x01;

  platform.msgBoxAnswers = {MsgBoxAnswer::kOK, MsgBoxAnswer::kOK};
  EXPECT_FALSE(UnlockWith(kPassword));
  EXPECT_TRUE(Lock().IsLocked());
  EXPECT_EQ(Shown(), &Lock().Panel());
  EXPECT_EQ(Active()->TextLength(), 0);
  EXPECT_FALSE(window->saveFile(false));
  ExpectMessages({{LangText(TextRow::kUnlockDamaged, kEnglish),
                   {MsgBoxButtons::kOK, MsgBoxIcon::kCritical}, QStringLiteral("Kestrove")},
                  {LangText(TextRow::kUnlockToSave, kEnglish),
                   {MsgBoxButtons::kOK, MsgBoxIcon::kExclamation}, QStringLiteral("Kestrove")}});
  EXPECT_EQ(AgeText(ReadFileBytes(path), kPassword), kText) << "the file was written";

  first[2] ^= 0x01;
  ASSERT_TRUE(UnlockWith(kPassword));
  EXPECT_EQ(Active()->Text(), edited);
}

// The key that wraps a lock's own key costs at least what the file's does: scrypt at the work
// factor that guards the password in the file, and never below 18 (what age files are written
// with; ".encr" files have none). The unlock derives at the same factor.
TEST_F(WindowLockTest, TheLockKeyCostsNoLessThanTheFile) {
  std::vector<int> asked;
  Lock().Commands().SetWorkFactor(WrapKey::kLeastWorkFactor);
  Lock().Commands().SetKeyDerivation(
      [&asked](const Secret& password, const std::array<std::uint8_t, 32>& salt, int factor) {
        asked.push_back(factor);
        return WrapKey::Derive(password, salt, 10);  // the factor is what counts, not the wait
      });
  struct Case {
    const char* what;
    std::function<std::string()> open;
    int expected;
  } const cases[] = {
      {"an .encr file",
       [this] {
         const QString path = Path("notes.encr");
         WriteFileBytes(path, ReadTestData("ascii.encr"));
         EXPECT_TRUE(window->loadFile(path));
         DecryptWith(ReadTestData("ascii.key"));
         Lock().UpdateLockItem();
         return ReadTestData("ascii.key");
       },
       18},
      {"an age file made at work factor 1",
       [this] {
         OpenAge();
         EXPECT_EQ(Doc().KeyWorkFactor(), 1) << "opening an age file keeps its factor";
         return std::string(kPassword);
       },
       18},
      {"an age file whose password is guarded at 20",
       [this] {
         OpenAge();
         Doc().LoadDecrypted(Doc().Path(), false, Secret(kPassword), 20);
         return std::string(kPassword);
       },
       20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string password = c.open();
    asked.clear();
    ASSERT_TRUE(Lock().Lock());
    ASSERT_TRUE(UnlockWith(QString::fromStdString(password)));
    EXPECT_EQ(asked, (std::vector<int>{c.expected, c.expected}));
  }
}

// Text copied from an encrypted document leaves the clipboard after the chosen time and at a
// lock, unless something else was copied since; a plain document's copies stay.
TEST_F(WindowLockTest, ClipboardIsClearedOfCopiedText) {
  QClipboard* clipboard = QApplication::clipboard();
  ClipboardGuard& guard = Lock().Clipboard();
  OpenAge();
  Active()->SetSelection(0, 7);
  Active()->copy();
  EXPECT_EQ(clipboard->text(), QStringLiteral("Orchard"));
  ASSERT_TRUE(guard.Timer().isActive());
  EXPECT_EQ(guard.Timer().interval(), 45'000);
  guard.Expire();
  EXPECT_TRUE(clipboard->text().isEmpty());

  // Copied over since: the other text stays.
  Active()->copy();
  clipboard->setText(QStringLiteral("from elsewhere"));
  guard.Expire();
  EXPECT_EQ(clipboard->text(), QStringLiteral("from elsewhere"));

  // A lock clears it at once, whatever the time.
  Trigger("mnuFormatClearClipboard0");
  Active()->copy();
  EXPECT_FALSE(guard.Timer().isActive()) << "Never";
  ASSERT_TRUE(Lock().Lock());
  EXPECT_TRUE(clipboard->text().isEmpty());
  ASSERT_TRUE(UnlockWith(kPassword));

  const QString plain = Path("plain.txt");
  WriteFileBytes(plain, kText);
  Trigger("mnuFormatClearClipboard45");
  ASSERT_TRUE(window->loadFile(plain));
  Active()->SetSelection(0, 7);
  Active()->copy();
  EXPECT_FALSE(guard.Timer().isActive());
  guard.Expire();
  EXPECT_EQ(clipboard->text(), QStringLiteral("Orchard"));
}

// The two times are read at start and stored at close; texts the menus do not offer read as
// the defaults.
TEST(LockTimes, ReadAndWritten) {
  struct Row {
    const char* lockAfter;
    const char* clearAfter;
    LockTimes expected;
  };
  for (const Row& row : {Row{nullptr, nullptr, {10, 45}}, Row{"0", "0", {0, 0}},
                         Row{" 30 ", "90", {30, 90}}, Row{"7", "46", {10, 45}},
                         Row{"x", "-1", {10, 45}}, Row{"1", "15", {1, 15}}}) {
    MemorySettingsStore store;
    if (row.lockAfter) store.WriteSetting("Sorrelwick", "Settings", "LockAfter", row.lockAfter);
    if (row.clearAfter)
      store.WriteSetting("Sorrelwick", "Settings", "ClearClipboardAfter", row.clearAfter);
    EXPECT_EQ(ReadLockTimes(store), row.expected) << (row.lockAfter ? row.lockAfter : "-");
  }
  MemorySettingsStore store;
  ASSERT_TRUE(WriteLockTimes(store, {5, 90}));
  EXPECT_EQ(store.ReadSetting("Sorrelwick", "Settings", "LockAfter", ""), QStringLiteral("5"));
  EXPECT_EQ(ReadLockTimes(store), (LockTimes{5, 90}));
}

TEST(LockTimes, MenusShowTheStoredChoiceAndTheClosingStoresIt) {
  MemorySettingsStore settings;
  settings.WriteSetting("Sorrelwick", "Settings", "LockAfter", "30");
  EditorState state;
  FakePlatform platform;
  MainWindow window(state, platform, settings);
  window.Load(QString());
  EXPECT_TRUE(window.findChild<QAction*>("mnuFormatLockAfter30")->isChecked());
  EXPECT_TRUE(window.findChild<QAction*>("mnuFormatClearClipboard45")->isChecked());
  EXPECT_EQ(window.Locking().Idle().LimitMinutes(), 30);
  window.findChild<QAction*>("mnuFormatClearClipboard90")->trigger();
  window.WritePreferences();
  EXPECT_EQ(ReadLockTimes(settings), (LockTimes{30, 90}));
}

}  // namespace

// An age password is UTF-8 and may hold any character: the panel takes it as the document
// holds it. While the text is away, Format > Encoding changes nothing of it.
TEST_F(WindowLockTest, AnAccentedAgePasswordUnlocksAndTheEncodingWaits) {
  const QString password = QStringLiteral("pässwörd é 中");
  const std::string utf8 = password.toUtf8().toStdString();
  const Bytes text = QStringLiteral("Καλημέρα café\n").toUtf8().toStdString();
  const QString path = Path("accents.age");
  WriteFileBytes(path, AgeFile(text, utf8, false));
  ASSERT_TRUE(window->loadFile(path, Secret(utf8)));
  ASSERT_EQ(Doc().Encoding(), TextEncoding::Utf8);
  ASSERT_TRUE(Lock().Lock());

  Item("mnuFormatConvertToWindows1253")->trigger();
  Item("mnuFormatReopenAsWindows1253")->trigger();
  EXPECT_EQ(Doc().Encoding(), TextEncoding::Utf8);
  EXPECT_FALSE(UnlockWith(QStringLiteral("passwords e")));
  EXPECT_TRUE(UnlockWith(password));
  EXPECT_EQ(Active()->Text(), text);
  EXPECT_EQ(Doc().Encoding(), TextEncoding::Utf8);
  EXPECT_EQ(Active()->Encoding(), TextEncoding::Utf8);
}
