// Decrypting on the spot through Edit > Password..., in the running main window: what the text
// area shows, the document's flags and passwords, and the stored hide choice.
#include <gtest/gtest.h>
#include <QDropEvent>
#include <QUrl>
#include <QMimeData>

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
#include "core/FileFormat.h"
#include "core/Paths.h"
#include "lang/LangText.h"
#include "forms/commands/FileCommands.h"
#include "textview/widget/TextView.h"
#include "forms/windows/PasswordDialog.h"
#include "platform/MsgBoxStyle.h"
#include "forms/windows/MainWindow.h"
#include "support/FakePlatform.h"
#include "support/WindowActions.h"
#include "prefs/IniSettingsStore.h"
#include "prefs/StoredPreferences.h"
#include "support/FileFixtures.h"
#include "support/TestData.h"

using namespace kestrove;

namespace {

class PasswordFlowTest : public ::testing::Test {
 public:
  QString WriteFile(const QString& name, const Bytes& bytes) {
    const QString path = dir.filePath(name);
    WriteFileBytes(path, bytes);
    return path;
  }

  // Starts the window with `path` on the command line, quoted, and `rest` after it.
  void Start(const QString& path, const QString& rest = {}) {
    window.Load(u'"' + path + u'"' + rest);
  }

  // Edit > Password...: `work` gets the open dialog, then `button` is pressed (none: `work`
  // closes it).
  void UsePasswordDialog(const std::function<void(PasswordDialog&)>& work,
                         const char* button = "cmdOK") {
    bool opened = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<PasswordDialog*>(QApplication::activeModalWidget());
      if (!dialog) {
        if (QWidget* other = QApplication::activeModalWidget()) other->close();
        return;
      }
      opened = true;
      EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
      work(*dialog);
      if (button) dialog->findChild<QPushButton*>(QLatin1String(button))->click();
    });
    ASSERT_TRUE(Action(window, "mnuEditPass")->isEnabled());
    Action(window, "mnuEditPass")->trigger();
    EXPECT_TRUE(opened) << "the password dialog did not open";
  }

  static QLineEdit* Box(PasswordDialog& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(QLatin1String(name));
  }
  static void Type(PasswordDialog& dialog, const char* box, const Bytes& password) {
    Box(dialog, box)->setText(CodePage::Decode(password));
  }

  Bytes Shown() const { return window.textView()->Text(); }

  // File > Save, then the bytes on disk; no message may come up.
  std::string SaveAndRead() {
    Action(window, "mnuFileSave")->trigger();
    EXPECT_TRUE(platform.msgBoxes.empty());
    EXPECT_EQ(platform.unexpected, 0);
    EXPECT_TRUE(state.document.IsSaved());
    EXPECT_FALSE(state.ActiveText->IsModified());
    return ReadFileBytes(state.document.Path());
  }

  QTemporaryDir dir;
  EditorState state;
  FakePlatform platform;
  IniSettingsStore settings{dir.filePath(QStringLiteral("config"))};
  MainWindow window{state, platform, settings};

  const Bytes plain = ReadTestData("greek.plain");
  const Bytes key = ReadTestData("greek.key");
  const Bytes cipher = ReadTestData("greek.encr");
};

}  // namespace

TEST_F(PasswordFlowTest, RightPasswordShowsThePlainTextAndLeavesTheDocumentUnchanged) {
  ASSERT_FALSE(plain.empty());
  Start(WriteFile("letter.encr", cipher));
  EXPECT_EQ(Shown(), cipher);

  UsePasswordDialog([&](PasswordDialog& d) {
    // The decryption box is open and has the focus, so typing and Enter would do.
    EXPECT_FALSE(Box(d, "txtDPassword")->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), Box(d, "txtDPassword"));
    Type(d, "txtDPassword", key);
  });
  EXPECT_EQ(Shown(), plain);
  EXPECT_FALSE(state.ActiveText->IsModified());
  EXPECT_FALSE(state.document.IsSaved());
  EXPECT_EQ(state.document.DecryptionPassword().bytes(), key);
  EXPECT_TRUE(state.document.EncryptionPassword().empty());

  // Saved again with the password it was opened with: the same bytes.
  EXPECT_EQ(SaveAndRead(), cipher);
  EXPECT_EQ(state.document.EncryptionPassword().bytes(), key);
}

TEST_F(PasswordFlowTest, WrongPasswordThenTheRightOne) {
  Start(WriteFile("letter.encr", cipher));
  UsePasswordDialog([&](PasswordDialog& d) { Type(d, "txtDPassword", "wrong"); });
  const Bytes wrong = Shown();
  EXPECT_EQ(wrong.size(), plain.size());
  EXPECT_NE(wrong, plain);
  EXPECT_EQ(wrong, SubtractKeyStream(cipher, "wrong"));
  EXPECT_FALSE(state.ActiveText->IsModified());

  UsePasswordDialog([&](PasswordDialog& d) {
    EXPECT_FALSE(Box(d, "txtDPassword")->isReadOnly());
    EXPECT_EQ(Box(d, "txtDPassword")->text(), "");  // the password in use is not shown
    Type(d, "txtDPassword", key);
  });
  EXPECT_EQ(Shown(), plain);
  EXPECT_EQ(state.document.DecryptionPassword().bytes(), key);
  EXPECT_FALSE(state.ActiveText->IsModified());
  EXPECT_EQ(SaveAndRead(), cipher);
}

// The command line's password and one typed into Edit > Password... decrypt through the same
// file command: for any password, the text shown and the document's password are the same byte
// for byte, and neither path decrypts a text that was edited since it was loaded.
TEST_F(PasswordFlowTest, CommandLineAndDialogDecryptAlike) {
  const QString path = WriteFile("letter.encr", cipher);
  for (const Bytes& password : {key, Bytes("wrong"), Bytes("\xE1\xE2\x80 x")}) {
    SCOPED_TRACE(password);
    EditorState byLineState;
    FakePlatform byLinePlatform;
    MainWindow byLine{byLineState, byLinePlatform, settings};
    byLine.Load(u'"' + path + u'"', CodePage::Decode(password));

    EditorState byDialogState;
    FakePlatform byDialogPlatform;
    MainWindow byDialog{byDialogState, byDialogPlatform, settings};
    byDialog.Load(u'"' + path + u'"');
    ASSERT_EQ(byDialog.textView()->Text(), cipher);
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<PasswordDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      Type(*dialog, "txtDPassword", password);
      dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    Action(byDialog, "mnuEditPass")->trigger();

    EXPECT_EQ(byDialog.textView()->Text(), SubtractKeyStream(cipher, password));
    EXPECT_EQ(byLine.textView()->Text(), byDialog.textView()->Text());
    EXPECT_EQ(byLineState.document.DecryptionPassword(), byDialogState.document.DecryptionPassword());
    EXPECT_EQ(byDialogState.document.DecryptionPassword().bytes(), password);
    EXPECT_FALSE(byLine.textView()->IsModified());
    EXPECT_FALSE(byDialog.textView()->IsModified());

    // Once edited, the text is no longer the file's bytes: the command refuses, whoever asks.
    for (MainWindow* window : {&byLine, &byDialog}) {
      window->textView()->ReplaceRangeBytes(0, 0, "x");
      const Bytes edited = window->textView()->Text();
      EXPECT_FALSE(window->Files().DecryptShownText(Secret(key)));
      EXPECT_EQ(window->textView()->Text(), edited);
      EXPECT_EQ(window->State().document.DecryptionPassword().bytes(), password);
    }
    EXPECT_EQ(byLinePlatform.unexpected + byDialogPlatform.unexpected, 0);
  }
}

// The view holds the only copy of the file: each decryption has the file's bytes back from what
// is shown, whatever password that was decrypted with, until the text is edited.
TEST_F(PasswordFlowTest, EveryDecryptionStartsFromTheFileAsReadUntilAnEdit) {
  Start(WriteFile("letter.encr", cipher), QStringLiteral(" password=wrong"));
  EXPECT_EQ(Shown(), SubtractKeyStream(cipher, "wrong"));
  UsePasswordDialog([&](PasswordDialog& d) { Type(d, "txtDPassword", "other"); });
  EXPECT_EQ(Shown(), SubtractKeyStream(cipher, "other"));
  // Both boxes left empty: the password stays, and so does the text.
  UsePasswordDialog([&](PasswordDialog& d) { Type(d, "txtDPassword", ""); });
  EXPECT_EQ(Shown(), SubtractKeyStream(cipher, "other"));
  UsePasswordDialog([&](PasswordDialog& d) { Type(d, "txtDPassword", key); });
  EXPECT_EQ(Shown(), plain);

  // An edit taken back leaves the text as loaded: it still decrypts from the file.
  TextView* area = window.textView();
  area->SetSelection(area->TextLength(), 0);
  QTest::keyClicks(area, "!");
  QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(Shown(), plain);
  ASSERT_FALSE(state.ActiveText->IsModified());
  UsePasswordDialog([&](PasswordDialog& d) { Type(d, "txtDPassword", "third"); });
  EXPECT_EQ(Shown(), SubtractKeyStream(cipher, "third"));
  UsePasswordDialog([&](PasswordDialog& d) { Type(d, "txtDPassword", key); });
  EXPECT_EQ(Shown(), plain);

  // Edited: the text is the user's, and the dialog decrypts nothing.
  area->SetSelection(area->TextLength(), 0);
  QTest::keyClicks(area, "!");
  UsePasswordDialog(
      [&](PasswordDialog& d) { EXPECT_TRUE(Box(d, "txtDPassword")->isReadOnly()); });
  EXPECT_EQ(Shown(), plain + "!");
  EXPECT_EQ(state.document.DecryptionPassword().bytes(), key);
  EXPECT_EQ(SaveAndRead(), AddKeyStream(plain + "!", key));
}

TEST_F(PasswordFlowTest, WithBothBoxesFilledOnlyTheEncryptionPasswordIsTaken) {
  Start(WriteFile("letter.encr", cipher));
  UsePasswordDialog([&](PasswordDialog& d) {
    Type(d, "txtDPassword", key);
    Type(d, "txtEPassword", "other");
  });
  EXPECT_EQ(state.document.EncryptionPassword().bytes(), "other");
  EXPECT_TRUE(state.document.DecryptionPassword().empty());
  EXPECT_EQ(Shown(), cipher);
  EXPECT_FALSE(state.ActiveText->IsModified());
  // What is shown (the cipher text, NULs and all) is what gets encrypted.
  EXPECT_EQ(SaveAndRead(), AddKeyStream(cipher, "other"));
}

TEST_F(PasswordFlowTest, AfterAnEditANewEncryptionPasswordIsTheOneSaved) {
  Start(WriteFile("letter.encr", cipher));
  UsePasswordDialog([&](PasswordDialog& d) { Type(d, "txtDPassword", key); });
  TextView* area = window.textView();
  area->SetSelection(area->TextLength(), 0);
  QTest::keyClicks(area, "!");
  ASSERT_TRUE(state.ActiveText->IsModified());
  const Bytes edited = plain + "!";

  UsePasswordDialog([&](PasswordDialog& d) {
    EXPECT_TRUE(Box(d, "txtDPassword")->isReadOnly());  // edited
    EXPECT_EQ(QApplication::focusWidget(), Box(d, "txtEPassword"));
    Type(d, "txtEPassword", "fresh");
  });
  EXPECT_EQ(state.document.EncryptionPassword().bytes(), "fresh");
  EXPECT_EQ(state.document.DecryptionPassword().bytes(), key);
  EXPECT_EQ(Shown(), edited);
  EXPECT_EQ(SaveAndRead(), AddKeyStream(edited, "fresh"));
}

// OK on a dialog whose boxes the user left as they were changes no password and no text,
// whether the decryption box is open or locked.
struct UnchangedDialogCase {
  const char* name;
  std::function<void(PasswordFlowTest&)> prepare;
  bool decryptionLocked;
  friend void PrintTo(const UnchangedDialogCase& c, std::ostream* os) { *os << c.name; }
};

class UnchangedDialogTest : public PasswordFlowTest,
                            public ::testing::WithParamInterface<UnchangedDialogCase> {
 public:
  void DecryptWithKey() {
    Start(WriteFile("letter.encr", cipher));
    UsePasswordDialog([&](PasswordDialog& d) { Type(d, "txtDPassword", key); });
  }
  void TypeIntoText(const char* typed) {
    TextView* area = window.textView();
    area->SetSelection(area->TextLength(), 0);
    QTest::keyClicks(area, typed);
  }
  void SaveQuietly() { Action(window, "mnuFileSave")->trigger(); }
  void StartPlainWithPassword() {
    Start(WriteFile("notes.txt", "Plain words\r\nsecond line"), QStringLiteral(" password=abc"));
  }
};

TEST_P(UnchangedDialogTest, EnterChangesNoPasswordAndNoText) {
  GetParam().prepare(*this);
  ASSERT_TRUE(platform.msgBoxes.empty());
  const Bytes decrPass = state.document.DecryptionPassword().bytes();
  const Bytes encrPass = state.document.EncryptionPassword().bytes();
  const Bytes shown = Shown();
  const bool changed = state.ActiveText->IsModified();
  const bool saved = state.document.IsSaved();
  ASSERT_FALSE(decrPass.empty());

  UsePasswordDialog(
      [&](PasswordDialog& d) {
        EXPECT_EQ(Box(d, "txtDPassword")->isReadOnly(), GetParam().decryptionLocked);
        EXPECT_EQ(Box(d, "txtDPassword")->echoMode(), QLineEdit::Password);  // the dots
        // Typed and taken back again: the box holds what it was opened with.
        QTest::keyClick(Box(d, "txtEPassword"), Qt::Key_End);
        QTest::keyClicks(Box(d, "txtEPassword"), "x");
        QTest::keyClick(Box(d, "txtEPassword"), Qt::Key_Backspace);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      },
      nullptr);
  EXPECT_EQ(state.document.DecryptionPassword().bytes(), decrPass);
  EXPECT_EQ(state.document.EncryptionPassword().bytes(), encrPass);
  EXPECT_EQ(Shown(), shown);
  EXPECT_EQ(state.ActiveText->IsModified(), changed);
  EXPECT_EQ(state.document.IsSaved(), saved);
}

INSTANTIATE_TEST_SUITE_P(
    PasswordDialog, UnchangedDialogTest,
    ::testing::Values(
        UnchangedDialogCase{"FreshlyDecrypted", [](PasswordFlowTest& t) {
                              static_cast<UnchangedDialogTest&>(t).DecryptWithKey();
                            }, false},
        UnchangedDialogCase{"DecryptedThenEdited", [](PasswordFlowTest& t) {
                              auto& u = static_cast<UnchangedDialogTest&>(t);
                              u.DecryptWithKey();
                              u.TypeIntoText("!");
                            }, true},
        UnchangedDialogCase{"DecryptedThenSaved", [](PasswordFlowTest& t) {
                              auto& u = static_cast<UnchangedDialogTest&>(t);
                              u.DecryptWithKey();
                              u.SaveQuietly();
                            }, true},
        // A command-line password decrypts any file; the locked box shows it.
        UnchangedDialogCase{"PlainFileWithCommandLinePassword", [](PasswordFlowTest& t) {
                              static_cast<UnchangedDialogTest&>(t).StartPlainWithPassword();
                            }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The issue as a user meets it: decrypt, edit, F2, Enter, Ctrl+S. The file stays encrypted with
// its password and nothing is asked.
TEST_F(PasswordFlowTest, EditedFileSavedAfterAnUnchangedDialogStaysEncrypted) {
  Start(WriteFile("letter.encr", cipher));
  UsePasswordDialog([&](PasswordDialog& d) { Type(d, "txtDPassword", key); });
  TextView* area = window.textView();
  area->SetSelection(area->TextLength(), 0);
  QTest::keyClicks(area, "!");
  UsePasswordDialog(
      [&](PasswordDialog& d) {
        EXPECT_TRUE(Box(d, "txtDPassword")->isReadOnly());
        EXPECT_TRUE(Box(d, "txtEPassword")->text().isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      },
      nullptr);
  EXPECT_EQ(SaveAndRead(), AddKeyStream(plain + "!", key));
}

TEST_F(PasswordFlowTest, PlainFileWithCommandLinePasswordKeepsItThroughTheDialog) {
  const Bytes text = "Plain words\r\nsecond line";
  Start(WriteFile("notes.txt", text), QStringLiteral(" password=abc"));
  const Bytes decrypted = SubtractKeyStream(text, "abc");
  EXPECT_EQ(Shown(), decrypted);

  UsePasswordDialog([&](PasswordDialog& d) {
    EXPECT_TRUE(Box(d, "txtDPassword")->isReadOnly());
    EXPECT_EQ(Box(d, "txtDPassword")->text(), "");  // kept, not shown
    EXPECT_EQ(QApplication::focusWidget(), Box(d, "txtEPassword"));
    // Typing into the locked box changes nothing.
    QTest::keyClicks(Box(d, "txtDPassword"), "zz");
    EXPECT_EQ(Box(d, "txtDPassword")->text(), "");
  });
  EXPECT_EQ(state.document.DecryptionPassword().bytes(), "abc");
  EXPECT_EQ(Shown(), decrypted);
  EXPECT_FALSE(state.ActiveText->IsModified());

  // Saving the decrypted text under its plain name asks first; Yes writes it and forgets the
  // password, so the next save asks nothing.
  platform.msgBoxAnswers.push_back(MsgBoxAnswer::kYes);
  Action(window, "mnuFileSave")->trigger();
  ASSERT_EQ(platform.msgBoxes.size(), 1u);
  EXPECT_EQ(platform.msgBoxes[0].prompt.section(u'\n', 2, 2), LangText(62, kEnglish));
  platform.msgBoxes.clear();
  EXPECT_EQ(ReadFileBytes(state.document.Path()), decrypted);
  EXPECT_TRUE(state.document.DecryptionPassword().empty());
  EXPECT_EQ(SaveAndRead(), decrypted);
}

// Every byte a document holds is saved as it is: a file opened and saved unedited is written
// back byte for byte, whatever password (or none) it was shown with. The cipher text, its
// decryption and its wrong decryption all hold a NUL.
struct NulCase {
  const char* name;
  std::function<void(PasswordFlowTest&, const QString& path)> load;
  const char* fileName;
  bool warnsUnencrypted;  // saved in the clear after Yes at the warning
  friend void PrintTo(const NulCase& c, std::ostream* os) { *os << c.name; }
};

class NulBytesTest : public PasswordFlowTest, public ::testing::WithParamInterface<NulCase> {
 public:
  static inline const Bytes kCipher{"\0wx\r\nz", 6};
  static inline const Bytes kKey = "pw";
  static inline const Bytes kWrong = "xy";

  void OpenFile(const QString& path) {
    window.Load({});
    platform.openAnswers.push_back(FileDialogResult{path, GetFileName(path)});
    Action(window, "mnuFileOpen")->trigger();
  }
  void Decrypt(const Bytes& password) {
    UsePasswordDialog([&](PasswordDialog& d) { Type(d, "txtDPassword", password); });
  }
  void StartWith(const QString& path, const Bytes& password) {
    Start(path, QStringLiteral(" password=") + CodePage::Decode(password));
  }
  void Drop(const QString& path) {
    window.Load({});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
  }
};

TEST_P(NulBytesTest, UneditedFileIsSavedByteForByte) {
  ASSERT_EQ(kCipher[0], '\0');
  ASSERT_EQ(SubtractKeyStream(kCipher, kKey)[1], '\0');
  ASSERT_EQ(SubtractKeyStream(kCipher, kWrong)[2], '\0');
  const QString path = WriteFile(GetParam().fileName, kCipher);
  GetParam().load(*this, path);
  ASSERT_EQ(state.document.Path(), path);
  EXPECT_NE(Shown().find('\0'), Bytes::npos);
  EXPECT_FALSE(state.ActiveText->IsModified());
  // Through the other text area and back: neither loses a byte.
  Action(window, "mnuFormatWrap")->trigger();
  Action(window, "mnuFormatWrap")->trigger();

  if (GetParam().warnsUnencrypted) platform.msgBoxAnswers.push_back(MsgBoxAnswer::kYes);
  Action(window, "mnuFileSave")->trigger();
  EXPECT_EQ(platform.msgBoxes.size(), GetParam().warnsUnencrypted ? 1u : 0u);
  EXPECT_EQ(platform.unexpected, 0);
  EXPECT_TRUE(state.document.IsSaved());
  EXPECT_EQ(ReadFileBytes(path), kCipher);
}

INSTANTIATE_TEST_SUITE_P(
    NulBytes, NulBytesTest,
    ::testing::Values(
        NulCase{"OpenedWithoutPassword",
                [](PasswordFlowTest& t, const QString& p) {
                  static_cast<NulBytesTest&>(t).OpenFile(p);
                },
                "nul.encr", true},
        NulCase{"OpenedWithWrongPassword",
                [](PasswordFlowTest& t, const QString& p) {
                  auto& n = static_cast<NulBytesTest&>(t);
                  n.OpenFile(p);
                  n.Decrypt(NulBytesTest::kWrong);
                },
                "nul.encr", false},
        NulCase{"OpenedWithRightPassword",
                [](PasswordFlowTest& t, const QString& p) {
                  auto& n = static_cast<NulBytesTest&>(t);
                  n.OpenFile(p);
                  n.Decrypt(NulBytesTest::kKey);
                },
                "nul.encr", false},
        NulCase{"StartedWithWrongPassword",
                [](PasswordFlowTest& t, const QString& p) {
                  static_cast<NulBytesTest&>(t).StartWith(p, NulBytesTest::kWrong);
                },
                "nul.encr", false},
        NulCase{"StartedWithoutPassword",
                [](PasswordFlowTest& t, const QString& p) {
                  static_cast<NulBytesTest&>(t).Start(p);
                },
                "nul.encr", true},
        NulCase{"PlainFileDropped",
                [](PasswordFlowTest& t, const QString& p) {
                  static_cast<NulBytesTest&>(t).Drop(p);
                },
                "nul.bin", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PasswordFlowTest, HideChoiceLastsThroughCancelIntoTheNextOpeningAndTheStore) {
  Start(WriteFile("letter.encr", cipher));
  EXPECT_TRUE(state.ui.hidePasswords);  // nothing stored: hidden
  UsePasswordDialog(
      [&](PasswordDialog& d) {
        auto* hide = d.findChild<QCheckBox*>(QStringLiteral("chkHide"));
        EXPECT_TRUE(hide->isChecked());
        EXPECT_EQ(Box(d, "txtDPassword")->echoMode(), QLineEdit::Password);
        hide->click();
        Type(d, "txtDPassword", key);
      },
      "cmdCancel");
  EXPECT_FALSE(state.ui.hidePasswords);
  EXPECT_TRUE(state.document.DecryptionPassword().empty());  // Cancel took nothing else
  EXPECT_EQ(Shown(), cipher);

  UsePasswordDialog(
      [&](PasswordDialog& d) {
        EXPECT_FALSE(d.findChild<QCheckBox*>(QStringLiteral("chkHide"))->isChecked());
        EXPECT_EQ(Box(d, "txtEPassword")->echoMode(), QLineEdit::Normal);
      },
      "cmdCancel");

  window.WritePreferences();
  EXPECT_EQ(settings.ReadSetting("Sorrelwick", "Settings", "HidePass", "?"), "0");
  EditorState nextState;
  MainWindow next(nextState, platform, settings);
  next.Load({});
  EXPECT_FALSE(nextState.ui.hidePasswords);
}
