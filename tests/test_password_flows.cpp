// Decrypting on the spot through Edit > Password..., in the running main window: what the text
// area shows, the document's flags and passwords, and the stored hide choice.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/Cipher.h"
#include "core/CodePage.h"
#include "core/FileText.h"
#include "forms/textview/TextView.h"
#include "forms/frmPassword.h"
#include "platform/MsgBoxStyle.h"
#include "forms/frmSorrel.h"
#include "platform/FakePlatform.h"
#include "prefs/IniSettingsStore.h"
#include "prefs/StoredPreferences.h"
#include "support/FileFixtures.h"
#include "support/TestData.h"

using namespace kestrove;

namespace {

class PasswordFlowTest : public ::testing::Test {
 protected:
  QString WriteFile(const QString& name, const Bytes& bytes) {
    const QString path = dir.filePath(name);
    WriteFileBytes(path, bytes);
    return path;
  }

  // Starts the window with `path` on the command line, quoted, and `rest` after it.
  void Start(const QString& path, const QString& rest = {}) {
    window.Load(u'"' + path + u'"' + rest);
  }

  // Edit > Password...: `work` gets the open dialog, then `button` is pressed.
  void UsePasswordDialog(const std::function<void(frmPassword&)>& work,
                         const char* button = "cmdOK") {
    bool opened = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<frmPassword*>(QApplication::activeModalWidget());
      if (!dialog) {
        if (QWidget* other = QApplication::activeModalWidget()) other->close();
        return;
      }
      opened = true;
      EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
      work(*dialog);
      dialog->findChild<QPushButton*>(QLatin1String(button))->click();
    });
    ASSERT_TRUE(window.mnuEditPass()->isEnabled());
    window.mnuEditPass()->trigger();
    EXPECT_TRUE(opened) << "the password dialog did not open";
  }

  static QLineEdit* Box(frmPassword& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(QLatin1String(name));
  }
  static void Type(frmPassword& dialog, const char* box, const Bytes& password) {
    Box(dialog, box)->setText(CodePage::Decode(password));
  }

  Bytes Shown() const { return window.ActiveTextArea()->Text(); }

  // File > Save, then the bytes on disk; no message may come up.
  std::string SaveAndRead() {
    window.mnuFileSave()->trigger();
    EXPECT_TRUE(platform.msgBoxes.empty());
    EXPECT_EQ(platform.unexpected, 0);
    EXPECT_TRUE(state.Saved);
    EXPECT_FALSE(state.Changed);
    return ReadFileBytes(state.FilePath);
  }

  QTemporaryDir dir;
  EditorState state;
  FakePlatform platform;
  IniSettingsStore settings{dir.filePath(QStringLiteral("config"))};
  frmSorrel window{state, platform, settings};

  const Bytes plain = ReadTestData("greek.plain");
  const Bytes key = ReadTestData("greek.key");
  const Bytes cipher = ReadTestData("greek.encr");
};

}  // namespace

TEST_F(PasswordFlowTest, RightPasswordShowsThePlainTextAndLeavesTheDocumentUnchanged) {
  ASSERT_FALSE(plain.empty());
  Start(WriteFile("letter.encr", cipher));
  EXPECT_EQ(Shown(), NullsToSpaces(cipher));

  UsePasswordDialog([&](frmPassword& d) {
    // The decryption box is open and has the focus, so typing and Enter would do.
    EXPECT_FALSE(Box(d, "txtDPassword")->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), Box(d, "txtDPassword"));
    Type(d, "txtDPassword", key);
  });
  EXPECT_EQ(Shown(), NullsToSpaces(plain));
  EXPECT_EQ(state.CurText(), NullsToSpaces(plain));
  EXPECT_FALSE(state.Changed);
  EXPECT_FALSE(state.Saved);
  EXPECT_EQ(state.DecrPass.bytes(), key);
  EXPECT_TRUE(state.EncrPass.empty());
  EXPECT_EQ(state.RawText, cipher);  // the file as read stays what decryption starts from

  // Saved again with the password it was opened with: the same bytes.
  EXPECT_EQ(SaveAndRead(), cipher);
  EXPECT_EQ(state.EncrPass.bytes(), key);
}

TEST_F(PasswordFlowTest, WrongPasswordThenTheRightOne) {
  Start(WriteFile("letter.encr", cipher));
  UsePasswordDialog([&](frmPassword& d) { Type(d, "txtDPassword", "wrong"); });
  const Bytes wrong = Shown();
  EXPECT_EQ(wrong.size(), plain.size());
  EXPECT_NE(wrong, NullsToSpaces(plain));
  EXPECT_EQ(wrong, NullsToSpaces(SubtractKeyStream(cipher, "wrong")));
  EXPECT_FALSE(state.Changed);

  UsePasswordDialog([&](frmPassword& d) {
    EXPECT_FALSE(Box(d, "txtDPassword")->isReadOnly());
    EXPECT_EQ(Box(d, "txtDPassword")->text(), "wrong");
    Type(d, "txtDPassword", key);
  });
  EXPECT_EQ(Shown(), NullsToSpaces(plain));
  EXPECT_EQ(state.DecrPass.bytes(), key);
  EXPECT_FALSE(state.Changed);
  EXPECT_EQ(SaveAndRead(), cipher);
}

TEST_F(PasswordFlowTest, WithBothBoxesFilledOnlyTheEncryptionPasswordIsTaken) {
  Start(WriteFile("letter.encr", cipher));
  UsePasswordDialog([&](frmPassword& d) {
    Type(d, "txtDPassword", key);
    Type(d, "txtEPassword", "other");
  });
  EXPECT_EQ(state.EncrPass.bytes(), "other");
  EXPECT_TRUE(state.DecrPass.empty());
  EXPECT_EQ(Shown(), NullsToSpaces(cipher));
  EXPECT_FALSE(state.Changed);
  // What is shown (the cipher text, blanks for its NULs) is what gets encrypted.
  EXPECT_EQ(SaveAndRead(), AddKeyStream(NullsToSpaces(cipher), "other"));
}

TEST_F(PasswordFlowTest, PlainFileHasTheDecryptionBoxLockedAndOKShowsItAsLoaded) {
  // A command-line password decrypts any file; the dialog is how to undo that.
  const Bytes text = "Plain words\r\nsecond line";
  Start(WriteFile("notes.txt", text), QStringLiteral(" password=abc"));
  EXPECT_EQ(Shown(), NullsToSpaces(SubtractKeyStream(text, "abc")));

  UsePasswordDialog([&](frmPassword& d) {
    EXPECT_TRUE(Box(d, "txtDPassword")->isReadOnly());
    EXPECT_EQ(Box(d, "txtDPassword")->text(), "abc");
    EXPECT_EQ(QApplication::focusWidget(), Box(d, "txtEPassword"));
    // Typing into the locked box changes nothing.
    QTest::keyClicks(Box(d, "txtDPassword"), "zz");
    EXPECT_EQ(Box(d, "txtDPassword")->text(), "abc");
  });
  EXPECT_TRUE(state.DecrPass.empty());
  EXPECT_EQ(Shown(), text);
  EXPECT_FALSE(state.Changed);
  EXPECT_EQ(SaveAndRead(), text);
}

TEST_F(PasswordFlowTest, AfterAnEditTheBoxIsLockedAndOKClearsTheDecryptionPassword) {
  Start(WriteFile("letter.encr", cipher));
  UsePasswordDialog([&](frmPassword& d) { Type(d, "txtDPassword", key); });
  TextView* area = window.ActiveTextArea();
  area->SetSelection(area->TextLength(), 0);
  QTest::keyClicks(area, "!");
  ASSERT_TRUE(state.Changed);
  const Bytes edited = NullsToSpaces(plain) + "!";
  ASSERT_EQ(Shown(), edited);

  UsePasswordDialog([&](frmPassword& d) {
    EXPECT_TRUE(Box(d, "txtDPassword")->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), Box(d, "txtEPassword"));
  });
  // OK with both boxes empty means no password at all; the text stays as edited.
  EXPECT_TRUE(state.DecrPass.empty());
  EXPECT_TRUE(state.EncrPass.empty());
  EXPECT_EQ(Shown(), edited);
  EXPECT_TRUE(state.Changed);

  // Saving now would write the ".encr" file in the clear: the save asks first, and No leaves
  // the file and the document as they were.
  platform.msgBoxAnswers.push_back(MsgBoxAnswer::kNo);
  window.mnuFileSave()->trigger();
  ASSERT_EQ(platform.msgBoxes.size(), 1u);
  platform.msgBoxes.clear();
  EXPECT_TRUE(state.Changed);
  EXPECT_EQ(ReadFileBytes(state.FilePath), cipher);

  // A new encryption password: the save uses it.
  UsePasswordDialog([&](frmPassword& d) {
    EXPECT_TRUE(Box(d, "txtDPassword")->isReadOnly());  // edited
    Type(d, "txtEPassword", "fresh");
  });
  EXPECT_EQ(state.EncrPass.bytes(), "fresh");
  EXPECT_EQ(Shown(), edited);
  EXPECT_EQ(SaveAndRead(), AddKeyStream(edited, "fresh"));
}

TEST_F(PasswordFlowTest, HideChoiceLastsThroughCancelIntoTheNextOpeningAndTheStore) {
  Start(WriteFile("letter.encr", cipher));
  EXPECT_EQ(state.HidePass, 1);  // nothing stored: hidden
  UsePasswordDialog(
      [&](frmPassword& d) {
        auto* hide = d.findChild<QCheckBox*>(QStringLiteral("chkHide"));
        EXPECT_TRUE(hide->isChecked());
        EXPECT_EQ(Box(d, "txtDPassword")->echoMode(), QLineEdit::Password);
        hide->click();
        Type(d, "txtDPassword", key);
      },
      "cmdCancel");
  EXPECT_EQ(state.HidePass, 0);
  EXPECT_TRUE(state.DecrPass.empty());  // Cancel took nothing else
  EXPECT_EQ(Shown(), NullsToSpaces(cipher));

  UsePasswordDialog(
      [&](frmPassword& d) {
        EXPECT_FALSE(d.findChild<QCheckBox*>(QStringLiteral("chkHide"))->isChecked());
        EXPECT_EQ(Box(d, "txtEPassword")->echoMode(), QLineEdit::Normal);
      },
      "cmdCancel");

  window.WritePreferences();
  EXPECT_EQ(settings.ReadSetting("Sorrelwick", "Settings", "HidePass", "?"), "0");
  EditorState nextState;
  frmSorrel next(nextState, platform, settings);
  next.Load({});
  EXPECT_EQ(nextState.HidePass, 0);
}
