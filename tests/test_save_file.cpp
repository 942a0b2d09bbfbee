// Saving through the main window's commands: dialogs, the password rule, the read-only loop and
// every kind of failed write, checked by the messages shown and the bytes left on disk.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "core/AgeFormat.h"
#include "core/Cipher.h"
#include "core/FileFormat.h"
#include "core/SafeWriteHooks.h"
#include "lang/LangText.h"
#include "platform/MsgBoxStyle.h"
#include "support/EditorFixture.h"
#include "support/PasswordDialogScript.h"
#include "support/WindowActions.h"
#include "support/TestData.h"
#include "support/DocumentPasswords.h"

using namespace kestrove;
using namespace std::string_literals;

namespace {

constexpr MsgBoxStyle kReadOnlyStyle{MsgBoxButtons::kRetryCancel, MsgBoxIcon::kCritical,
                                     MsgBoxDefault::kSecond};
constexpr MsgBoxStyle kErrorStyle{MsgBoxButtons::kOK, MsgBoxIcon::kCritical};
constexpr MsgBoxStyle kUnencryptedStyle{MsgBoxButtons::kYesNo, MsgBoxIcon::kExclamation,
                                        MsgBoxDefault::kSecond};
constexpr MsgBoxStyle kSaveChangesStyle{MsgBoxButtons::kYesNoCancel, MsgBoxIcon::kExclamation};
constexpr MsgBoxStyle kInformationStyle{MsgBoxButtons::kOK, MsgBoxIcon::kInformation};

// Everything a failed save must leave as it was.
struct DocumentSnapshot {
  bool changed;
  bool saved;
  Bytes text;
  QString filePath;
  QString caption;
  Bytes encrPass;
  bool operator==(const DocumentSnapshot&) const = default;
};

DocumentSnapshot Snapshot(const EditorState& s, const MainWindow& w) {
  return {s.ActiveText->IsModified(), s.document.IsSaved(), w.textView()->Text(),
          s.document.Path(), w.windowTitle(), s.document.EncryptionPassword().bytes()};
}

std::ostream& operator<<(std::ostream& os, const DocumentSnapshot& d) {
  return os << "{changed " << d.changed << ", saved " << d.saved << ", path "
            << d.filePath.toStdString() << ", caption " << d.caption.toStdString() << ", text "
            << d.text.size() << " bytes}";
}

}  // namespace

class SaveFileTest : public EditorFixture {
 protected:
  // A loaded, then edited document: the usual starting point of a save.
  void LoadAndEdit(const QString& path, const Bytes& onDisk, const Bytes& typed) {
    WriteFileBytes(path, onDisk);
    Open(path);
    Type(typed);
    platform.msgBoxes.clear();
  }
  FileDialogRequest LastSaveRequest() const { return platform.saveRequests.back(); }
};

TEST_F(SaveFileTest, NothingToSaveInEitherLanguage) {
  for (int language : {kEnglish, kGreek}) {
    MakeWindow(language);
    platform.msgBoxes.clear();
    // The menu item is disabled here; the save itself refuses too.
    EXPECT_FALSE(Action(*window, "mnuFileSave")->isEnabled());
    window->saveFile(false);
    ExpectMessages({{"Nothing to save.", kInformationStyle, LangText(0, language)}});
    EXPECT_TRUE(platform.saveRequests.empty());
  }
  // Typed and emptied again: still nothing to save, and closing does not ask.
  MakeWindow();
  Type("x");
  Type("");
  platform.msgBoxes.clear();
  window->saveFile(false);
  ExpectMessages({{"Nothing to save.", kInformationStyle, "Untitled"}});
  platform.msgBoxes.clear();
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(platform.msgBoxes.empty());
}

// A loaded file the user emptied is saved as an empty file: from the menu, and through the
// prompt on closing, which then lets the window go. Nothing is asked about encryption, since an
// empty file reveals nothing.
TEST_F(SaveFileTest, EmptiedFileSavesAsAnEmptyFile) {
  struct Case {
    const char* name;
    Bytes onDisk;
    const char* password;  // decryption password given before the text was emptied
  } const cases[] = {
      {"doc.txt", "keep me", ""},
      {"doc.encr", AddKeyStream("secret", "pw"), "pw"},
      {"nopass.encr", "cipher", ""},
  };
  for (const Case& c : cases) {
    for (bool throughClose : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (throughClose ? " closing" : " menu"));
      MakeWindow();
      const QString path = Path(c.name);
      WriteFileBytes(path, c.onDisk);
      Open(path);
      SetDecryptionPassword(state->document, c.password);
      Type("");
      EXPECT_TRUE(Action(*window, "mnuFileSave")->isEnabled());
      platform.msgBoxes.clear();
      if (throughClose) {
        platform.msgBoxAnswers = {MsgBoxAnswer::kYes};
        EXPECT_TRUE(window->close());
        ASSERT_EQ(platform.msgBoxes.size(), 1u);
        EXPECT_EQ(platform.msgBoxes[0].style, kSaveChangesStyle);  // the prompt for unsaved changes only
      } else {
        Action(*window, "mnuFileSave")->trigger();
        EXPECT_TRUE(platform.msgBoxes.empty());
      }
      EXPECT_EQ(ReadFileBytes(path), "");
      EXPECT_TRUE(state->document.IsSaved());
      EXPECT_FALSE(state->ActiveText->IsModified());
      EXPECT_EQ(platform.unexpected, 0);
    }
  }
}

TEST_F(SaveFileTest, NewDocumentAsksForAPathAndEndsWritten) {
  Type("hello\r\nworld");
  platform.saveAnswers.push_back(Chosen(Path("note.txt")));
  Action(*window, "mnuFileSave")->trigger();

  ASSERT_EQ(platform.saveRequests.size(), 1u);
  const FileDialogRequest r = LastSaveRequest();
  EXPECT_EQ(r.title, "Save file as...");
  EXPECT_EQ(r.filter, "Text files|*.txt|age files|*.age");
  EXPECT_EQ(r.filterIndex, 1);
  EXPECT_EQ(r.flags, FileDialogFlag::kOverwritePrompt | FileDialogFlag::kPathMustExist);
  EXPECT_EQ(r.fileName, "");
  EXPECT_TRUE(platform.msgBoxes.empty());

  EXPECT_EQ(ReadFileBytes(Path("note.txt")), "hello\r\nworld");
  EXPECT_FALSE(state->ActiveText->IsModified());
  EXPECT_TRUE(state->document.IsSaved());
  EXPECT_EQ(FormatOfPath(state->document.Path()), FileFormat::kPlain);
  EXPECT_EQ(window->windowTitle(), "note.txt - Kestrove");
  EXPECT_EQ(platform.busyDepth, 0);
  EXPECT_EQ(platform.unexpected, 0);

  // A second Save goes straight to the file.
  Type("second");
  Action(*window, "mnuFileSave")->trigger();
  EXPECT_EQ(platform.saveRequests.size(), 1u);
  EXPECT_EQ(ReadFileBytes(Path("note.txt")), "second");
}

// A file whose name is the word for a new document is still that file: Save writes it without
// asking for a name, however it was loaded and after the language was switched either way.
TEST_F(SaveFileTest, FileNamedLikeANewDocumentSavesUnderItsOwnName) {
  enum class LoadedBy { kOpen, kDrop, kCommandLine };
  const std::pair<LoadedBy, const char*> loads[] = {
      {LoadedBy::kOpen, "open"}, {LoadedBy::kDrop, "drop"}, {LoadedBy::kCommandLine, "command line"}};
  for (const char* name : {"Untitled", "Ανώνυμο"}) {
    for (const auto& [loadedBy, how] : loads) {
      for (int language : {kEnglish, kGreek}) {
        SCOPED_TRACE(std::string(name) + ", " + how + ", language " + std::to_string(language));
        MakeWindow(language);
        platform.msgBoxes.clear();
        platform.saveRequests.clear();
        const QString path = Path(QString::fromUtf8(name));
        WriteFileBytes(path, "old");
        if (loadedBy == LoadedBy::kOpen) Open(path);
        if (loadedBy == LoadedBy::kDrop) Drop(path);
        if (loadedBy == LoadedBy::kCommandLine) {
          window.reset();
          state = std::make_unique<EditorState>();
          window = std::make_unique<MainWindow>(*state, platform, settings);
          window->Load(u'"' + path + u'"');
          window->SelectLanguage(language);
        }
        window->SelectLanguage(1 - language);
        window->SelectLanguage(language);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(name) + " - Kestrove");

        Type("new");
        Action(*window, "mnuFileSave")->trigger();
        EXPECT_TRUE(platform.saveRequests.empty());
        EXPECT_TRUE(platform.msgBoxes.empty());
        EXPECT_EQ(ReadFileBytes(path), "new");
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(name) + " - Kestrove");
      }
    }
  }
}

TEST_F(SaveFileTest, SaveAsDialogOffersTheEncryptedFilterOnlyWithAPassword) {
  struct Case {
    int language;
    const char* encrPass;
    const char* decrPass;
    QString filter;
    int index;
    QString title;
  } const cases[] = {
      {kEnglish, "", "", "Text files|*.txt|age files|*.age", 1, "Save file as..."},
      {kEnglish, "k", "", "Text files|*.txt|Encrypted files|*.encr|age files|*.age", 2,
       "Save file as..."},
      {kEnglish, "", "k", "Text files|*.txt|Encrypted files|*.encr|age files|*.age", 2,
       "Save file as..."},
      {kGreek, "", "", "Αρχεία κειμένου|*.txt|Αρχεία age|*.age", 1, "Αποθήκευση αρχείου ως..."},
      {kGreek, "k", "k",
       "Αρχεία κειμένου|*.txt|Κρυπτογραφημένα αρχεία|*.encr|Αρχεία age|*.age", 2,
       "Αποθήκευση αρχείου ως..."},
  };
  for (const Case& c : cases) {
    MakeWindow(c.language);
    Type("text");
    SetEncryptionPassword(state->document, c.encrPass);
    SetDecryptionPassword(state->document, c.decrPass);
    platform.saveAnswers.push_back(std::nullopt);
    Action(*window, "mnuFileSaveAs")->trigger();
    const FileDialogRequest r = LastSaveRequest();
    EXPECT_EQ(r.filter, c.filter) << c.encrPass << "/" << c.decrPass;
    EXPECT_EQ(r.filterIndex, c.index);
    EXPECT_EQ(r.title, c.title);
    EXPECT_EQ(r.flags, FileDialogFlag::kOverwritePrompt | FileDialogFlag::kPathMustExist);
  }
}

TEST_F(SaveFileTest, CancelledSaveAsWritesNothingAndAsksAgainNextTime) {
  Type("draft");
  const DocumentSnapshot before = Snapshot(*state, *window);
  platform.saveAnswers.push_back(std::nullopt);
  EXPECT_FALSE(window->saveFile(false));
  EXPECT_EQ(platform.saveRequests.size(), 1u);
  EXPECT_EQ(Snapshot(*state, *window), before);
  EXPECT_EQ(StrayFiles(dir.path(), {}), QStringList{});

  platform.saveAnswers.push_back(Chosen(Path("later.txt")));
  EXPECT_TRUE(window->saveFile(false));
  EXPECT_EQ(platform.saveRequests.size(), 2u);
  EXPECT_EQ(ReadFileBytes(Path("later.txt")), "draft");

  // Save As on a titled document also asks, and a cancel there changes nothing.
  Type("more");
  platform.saveAnswers.push_back(std::nullopt);
  Action(*window, "mnuFileSaveAs")->trigger();
  EXPECT_EQ(state->document.Path(), Path("later.txt"));
  EXPECT_EQ(ReadFileBytes(Path("later.txt")), "draft");
}

// The extension alone decides encryption; the passwords follow the save procedure's rule.
TEST_F(SaveFileTest, ExtensionAndPasswordsDecideWhatIsWritten) {
  struct Case {
    const char* name;
    const char* encrPass;
    const char* decrPass;
    const char* keyUsed;  // "" writes plain text, after Yes to the question
    const char* encrPassAfter;
  } const cases[] = {
      {"a.encr", "", "dk", "dk", "dk"},    // decryption password becomes the encryption one
      {"b.encr", "ek", "dk", "ek", "ek"},  // an encryption password of its own wins
      {"c.ENCR", "ek", "", "ek", "ek"},    // compared in lower case
      {"d.txt", "ek", "dk", "", ""},       // any other extension: plain, passwords forgotten
      {"f.encr.txt", "ek", "", "", ""},
  };
  const Bytes text = "Secret \xE1\xE2\xE3 text\r\nline two";
  for (const Case& c : cases) {
    MakeWindow();
    Type(text);
    SetEncryptionPassword(state->document, c.encrPass);
    SetDecryptionPassword(state->document, c.decrPass);
    platform.saveAnswers.push_back(Chosen(Path(c.name)));
    platform.msgBoxes.clear();
    const bool plain = *c.keyUsed == '\0';
    if (plain) platform.msgBoxAnswers.push_back(MsgBoxAnswer::kYes);
    ASSERT_TRUE(window->saveFile(true)) << c.name;
    EXPECT_EQ(platform.msgBoxes.size(), plain ? 1u : 0u) << c.name;
    if (plain) {
      EXPECT_TRUE(state->document.DecryptionPassword().empty()) << c.name;
    }
    const Bytes expected = AddKeyStream(text, c.keyUsed);
    EXPECT_EQ(ReadFileBytes(Path(c.name)), expected) << c.name;
    EXPECT_EQ(state->document.EncryptionPassword().bytes(), c.encrPassAfter) << c.name;
  }
}

// Save As writes what the user chose: a name without an extension takes the chosen type's (a
// name the type could not be told from afterwards always does: ".encr" files are known by their
// name), and a name that ends in a type's extension is that type whatever type was showing.
TEST_F(SaveFileTest, TheChosenTypeDecidesANameWithoutAnExtension) {
  const Bytes text = "Secret \xE1\xE2\xE3 text";
  enum Listed { kText = 1, kEncr = 2, kAge = 3 };  // as the types are listed with a password
  struct Case {
    const char* typed;
    Listed type;
    bool password;      // "pw" set: the list is text, ".encr", age; else text, age
    const char* file;   // what lands on disk
    FileFormat format;  // and how it holds the text
  } const cases[] = {
      {"notes", kText, false, "notes.txt", FileFormat::kPlain},
      {"notes", kAge, false, "notes.age", FileFormat::kAge},
      {"notes", kEncr, true, "notes.encr", FileFormat::kEncr},
      {"notes", kAge, true, "notes.age", FileFormat::kAge},
      {"notes.", kAge, false, "notes.age", FileFormat::kAge},
      {"notes.md", kEncr, true, "notes.md.encr", FileFormat::kEncr},
      {"notes.md", kAge, false, "notes.md", FileFormat::kAge},  // age is known by its content
      {"notes.md", kText, false, "notes.md", FileFormat::kPlain},
      {"notes.age", kText, false, "notes.age", FileFormat::kAge},  // the name wins
      {"notes.ENCR", kAge, true, "notes.ENCR", FileFormat::kEncr},
      {"notes.txt", kAge, false, "notes.txt", FileFormat::kPlain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " as type " + std::to_string(c.type));
    MakeWindow();
    window->Files().Age().SetWorkFactor(1);
    Type(text);
    if (c.password) SetDecryptionPassword(state->document, "pw");
    platform.msgBoxes.clear();
    FileDialogResult chosen = Chosen(Path(c.typed));
    chosen.filterIndex = c.password || c.type == kText ? c.type : c.type - 1;
    platform.saveAnswers.push_back(chosen);
    // A new age file without a password asks for one.
    PasswordDialogScript script{PasswordDialogScript::Answer("new pw")};
    ASSERT_TRUE(window->saveFile(true));
    EXPECT_TRUE(platform.msgBoxes.empty());
    const Bytes written = ReadFileBytes(Path(c.file));
    switch (c.format) {
      case FileFormat::kPlain: EXPECT_EQ(written, text); break;
      case FileFormat::kEncr: EXPECT_EQ(written, AddKeyStream(text, "pw")); break;
      case FileFormat::kAge: {
        const AgeDecryption back = AgeFormat::Decrypt(
            written, AgeFormat::PasswordFromCodePage(Secret(c.password ? "pw" : "new pw")));
        ASSERT_EQ(back.status, AgeStatus::Ok);
        EXPECT_EQ(back.plaintext, text);
      }
    }
    EXPECT_EQ(state->document.Path(), Path(c.file));
    EXPECT_EQ(state->document.Format(), c.format);
    // Only that one file: no name as typed beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    QDir(dir.path()).removeRecursively();
    QDir().mkpath(dir.path());
  }
}

// The dialog asked before replacing the file it was given; the type's extension names another,
// which is asked about here (No is the default) before anything is written over it.
TEST_F(SaveFileTest, ANameWithTheTypesExtensionAsksBeforeReplacingThatFile) {
  // A file picked that exists keeps its name, extension or not: the dialog asked about it.
  WriteFileBytes(Path("existing"), "old");
  Type("new");
  platform.saveAnswers.push_back(Chosen(Path("existing")));
  ASSERT_TRUE(window->saveFile(true));
  EXPECT_EQ(ReadFileBytes(Path("existing")), "new");
  EXPECT_FALSE(QFile::exists(Path("existing.txt")));

  WriteFileBytes(Path("taken.txt"), "old");
  for (MsgBoxAnswer answer : {MsgBoxAnswer::kNo, MsgBoxAnswer::kYes}) {
    MakeWindow();
    Type("new");
    platform.msgBoxes.clear();
    platform.saveAnswers.push_back(Chosen(Path("taken")));
    platform.msgBoxAnswers.push_back(answer);
    EXPECT_EQ(window->saveFile(true), answer == MsgBoxAnswer::kYes);
    ExpectMessages({{Path("taken.txt") + "\n\n" +
                         LangText(TextRow::kReplaceExistingFileQuestion, kEnglish),
                     kUnencryptedStyle, "Kestrove"}});
    EXPECT_EQ(ReadFileBytes(Path("taken.txt")), answer == MsgBoxAnswer::kYes ? "new" : "old");
    EXPECT_FALSE(QFile::exists(Path("taken")));
  }
}

TEST_F(SaveFileTest, EncrNameWithoutPasswordWarnsAndWritesPlainOnlyOnYes) {
  const Bytes text = "my secret";
  for (int language : {kEnglish, kGreek}) {
    for (MsgBoxAnswer answer : {MsgBoxAnswer::kNo, MsgBoxAnswer::kYes}) {
      const QString path = Path(QStringLiteral("w%1-%2.encr").arg(language).arg(int(answer)));
      MakeWindow(language);
      Type(text);
      const DocumentSnapshot before = Snapshot(*state, *window);
      platform.msgBoxes.clear();
      platform.saveAnswers.push_back(Chosen(path));
      platform.msgBoxAnswers.push_back(answer);
      const bool saved = window->saveFile(true);

      ExpectMessages({{path + "\n\n" + LangText(60, language) + "\n\n" + LangText(61, language),
                       kUnencryptedStyle, "Kestrove"}});
      if (answer == MsgBoxAnswer::kYes) {
        EXPECT_TRUE(saved);
        EXPECT_EQ(ReadFileBytes(path), text);
        EXPECT_TRUE(state->document.IsSaved());
      } else {
        EXPECT_FALSE(saved);
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_EQ(Snapshot(*state, *window), before);
      }
    }
  }
  EXPECT_EQ(LangText(60, kEnglish),
            "No encryption password is set. The file will be saved as plain text, readable by "
            "anyone, although its name ends in \".encr\".");
  EXPECT_EQ(LangText(61, kEnglish), "Do you want to save it unencrypted?");
  // Like every other row: ASCII and the Greek letters U+0386 to U+03CE only.
  for (int row : {60, 61, 62, 63})
    for (int language : {kEnglish, kGreek})
      for (QChar c : LangText(row, language))
        EXPECT_TRUE(c.unicode() < 0x80 || (c.unicode() >= 0x386 && c.unicode() <= 0x3CE))
            << "row " << row << " U+" << std::hex << int(c.unicode());
}

// A name without ".encr" while a password is set: the text would go out in the clear, so the save
// asks first. No writes nothing and keeps the passwords; Yes writes plain and forgets them.
TEST_F(SaveFileTest, PlainNameWithPasswordAsksAndWritesPlainOnlyOnYes) {
  struct Case {
    const char* name;
    const char* encrPass;
    const char* decrPass;
    int language;
  } const cases[] = {
      {"mysecret.txt", "ek", "", kEnglish},  // the encrypted filter on, ".txt" typed
      {"notes.txt", "", "dk", kEnglish},
      {"notes.encr.txt", "ek", "dk", kGreek},
  };
  const Bytes text = "my secret";
  for (const Case& c : cases) {
    for (MsgBoxAnswer answer : {MsgBoxAnswer::kNo, MsgBoxAnswer::kYes}) {
      SCOPED_TRACE(std::string(c.name) + (answer == MsgBoxAnswer::kYes ? " yes" : " no"));
      const QString path = Path(c.name);
      QFile::remove(path);
      MakeWindow(c.language);
      Type(text);
      SetEncryptionPassword(state->document, c.encrPass);
      SetDecryptionPassword(state->document, c.decrPass);
      const DocumentSnapshot before = Snapshot(*state, *window);
      platform.msgBoxes.clear();
      platform.saveAnswers.push_back(Chosen(path));
      platform.msgBoxAnswers.push_back(answer);
      const bool saved = window->saveFile(true);

      ExpectMessages({{path + "\n\n" + LangText(62, c.language) + "\n\n" + LangText(63, c.language),
                       kUnencryptedStyle, "Kestrove"}});
      if (answer == MsgBoxAnswer::kYes) {
        EXPECT_TRUE(saved);
        EXPECT_EQ(ReadFileBytes(path), text);
        EXPECT_TRUE(state->document.EncryptionPassword().empty());
        EXPECT_TRUE(state->document.DecryptionPassword().empty());
        // Saved again: nothing left to ask about.
        platform.msgBoxes.clear();
        EXPECT_TRUE(window->saveFile(false));
        EXPECT_TRUE(platform.msgBoxes.empty());
      } else {
        EXPECT_FALSE(saved);
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_EQ(Snapshot(*state, *window), before);
        EXPECT_EQ(state->document.DecryptionPassword().bytes(), c.decrPass);
      }
    }
  }
  EXPECT_EQ(LangText(62, kEnglish),
            "A password is set, but the file's name does not end in \".encr\". The file will be "
            "saved as plain text, readable by anyone.");
  EXPECT_EQ(LangText(63, kEnglish), "Do you want to save it unencrypted and forget the password?");
}

// Open an ".encr" file, decrypt it as the password dialog does, save: the same bytes again.
TEST_F(SaveFileTest, OpenDecryptSaveOfAnEncrFileIsByteIdentical) {
  struct Vector {
    const char* name;
  } const vectors[] = {{"ascii"}, {"greek"}, {"keylonger"}, {"allbytes"}, {"random"}};
  for (const Vector& v : vectors) {
    const Bytes encrypted = ReadTestData(QString::fromLatin1(v.name) + ".encr");
    const Bytes key = ReadTestData(QString::fromLatin1(v.name) + ".key");
    const Bytes plain = ReadTestData(QString::fromLatin1(v.name) + ".plain");
    ASSERT_FALSE(encrypted.empty()) << v.name;
    const QString path = Path(QString::fromLatin1(v.name) + ".encr");
    WriteFileBytes(path, encrypted);
    MakeWindow();
    Open(path);
    ASSERT_EQ(Active()->Text(), encrypted) << v.name;
    DecryptWith(key);
    EXPECT_EQ(Active()->Text(), plain) << v.name;

    ASSERT_TRUE(window->saveFile(false)) << v.name;
    EXPECT_TRUE(platform.saveRequests.empty());
    EXPECT_EQ(ReadFileBytes(path), encrypted) << v.name;
    EXPECT_EQ(state->document.EncryptionPassword().bytes(), key);
  }

  // Every byte, CR LF pairs, lone CRs and LFs, under a key that makes cipher NULs.
  Bytes plain;
  for (int round = 0; round < 3; ++round)
    for (int b = 0; b < 256; ++b) plain += char(b);
  plain += "\r\n\n\r\r\nend\r";
  const Bytes key = "\x01\xFF\x80k";
  const Bytes encrypted = AddKeyStream(plain, key);
  const QString path = Path("everything.encr");
  WriteFileBytes(path, encrypted);
  MakeWindow();
  Open(path);
  DecryptWith(key);
  ASSERT_TRUE(window->saveFile(false));
  EXPECT_EQ(ReadFileBytes(path), encrypted);
}

TEST_F(SaveFileTest, ReadOnlyTargetRetryAfterTheBitIsBackSucceeds) {
  const QString path = Path("ro.txt");
  LoadAndEdit(path, "old", "new text");
  // Read-only with a set-group-ID bit that must survive: the user restores only owner-write.
  SetMode(path, 02464);
  const QString prompt = path + "\n\n" + "The specified file is Read-Only.";
  platform.msgBoxAnswers = {MsgBoxAnswer::kRetry, MsgBoxAnswer::kRetry};
  platform.duringMsgBox = [&](int call) {
    if (call == 1) SetMode(path, 02664);  // fixed while the second message is up
  };
  ASSERT_TRUE(window->saveFile(false));
  ExpectMessages({{prompt, kReadOnlyStyle, "Kestrove"}, {prompt, kReadOnlyStyle, "Kestrove"}});
  EXPECT_EQ(ReadFileBytes(path), "new text");
  EXPECT_EQ(ModeOf(path), mode_t(02664));
  EXPECT_TRUE(state->document.IsSaved());
  EXPECT_EQ(StrayFiles(dir.path(), {"ro.txt"}), QStringList{});
}

TEST_F(SaveFileTest, ReadOnlyTargetCancelWritesNothing) {
  for (int language : {kEnglish, kGreek}) {
    MakeWindow(language);
    const QString path = Path("ro.txt");
    LoadAndEdit(path, "old", "new text");
    SetMode(path, 0444);
    const DocumentSnapshot before = Snapshot(*state, *window);
    platform.msgBoxAnswers = {MsgBoxAnswer::kCancel};
    EXPECT_FALSE(window->saveFile(false));
    ExpectMessages({{path + "\n\n" + LangText(47, language), kReadOnlyStyle, "Kestrove"}});
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_EQ(ModeOf(path), mode_t(0444));
    EXPECT_EQ(Snapshot(*state, *window), before);
    SetMode(path, 0644);
  }
}

// A large save runs on the window's job runner: once it takes a while a progress window shows the
// share written, the text refuses edits meanwhile, and Cancel stops the save with the old file as
// it was, no message, and the document still changed. Left alone, the same save completes: the
// file holds the text (encrypted, for an ".encr" file) and the document is saved.
TEST_F(SaveFileTest, ALargeSaveShowsItsProgressAndCancelKeepsTheOldFile) {
  const Bytes big(size_t(10) << 20, 'n');  // the first 8 MiB piece makes 80 %
  struct Case {
    const char* name;
    const char* password;
    int language;
  } const cases[] = {{"big.txt", "", kEnglish}, {"big.encr", "pw", kGreek}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeWindow(c.language);
    window->Files().writeInBackgroundFrom = 0;
    window->Files().Age().Job().SetProgressDelay(0);
    const QString path = Path(QLatin1String(c.name));
    const Bytes old = *c.password ? AddKeyStream("old", c.password) : "old";
    WriteFileBytes(path, old);
    Open(path);
    SetDecryptionPassword(state->document, c.password);
    Type(big);
    platform.msgBoxes.clear();
    const DocumentSnapshot before = Snapshot(*state, *window);

    // The save's writes wait after the first piece until the user has acted.
    std::atomic<int> writes{0};
    std::atomic<bool> go{false};
    SafeWriteHooks hooks;
    hooks.write = [&](int fd, const char* data, size_t size, off_t offset) {
      if (++writes == 2)
        for (int i = 0; i < 3000 && !go; ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return offset < 0 ? ::write(fd, data, size) : ::pwrite(fd, data, size, offset);
    };
    SetSafeWriteHooks(hooks);
    int barValue = -1;
    QString title;
    Bytes textDuring;
    QTimer::singleShot(0, [&] {
      QProgressDialog* dialog = nullptr;
      QProgressBar* bar = nullptr;
      const bool shown = QTest::qWaitFor([&] {
        dialog = window->findChild<QProgressDialog*>(QStringLiteral("jobProgress"));
        bar = dialog ? dialog->findChild<QProgressBar*>() : nullptr;
        return bar && bar->value() > 0;
      });
      if (shown) {
        barValue = bar->value();
        title = dialog->windowTitle();
        Active()->ReplaceSelection(QStringLiteral("typed"));
        textDuring = Active()->Text();
        QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
      }
      go = true;
    });
    EXPECT_FALSE(window->saveFile(false));
    EXPECT_EQ(barValue, 800);
    EXPECT_EQ(title, LangText(TextRow::kSaving, c.language));
    EXPECT_EQ(textDuring, big);
    EXPECT_TRUE(platform.msgBoxes.empty());
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(StrayFiles(dir.path(), {QLatin1String(c.name)}), QStringList{});
    EXPECT_EQ(Snapshot(*state, *window), before);
    EXPECT_EQ(platform.busyDepth, 0);

    // Not cancelled: written whole.
    writes = 0;
    ASSERT_TRUE(window->saveFile(false));
    SetSafeWriteHooks({});
    EXPECT_TRUE(platform.msgBoxes.empty());
    EXPECT_EQ(ReadFileBytes(path), *c.password ? AddKeyStream(big, c.password) : big);
    EXPECT_FALSE(state->ActiveText->IsModified());
    EXPECT_TRUE(state->document.IsSaved());
    QFile::remove(path);
  }
}

// Each failure shows its message and leaves the document and the old file exactly as they were.
class SaveFailureTest : public SaveFileTest {
 protected:
  void ExpectFailedSave(const ExpectedMessage& message, const QString& oldFile,
                        const Bytes& oldBytes) {
    const DocumentSnapshot before = Snapshot(*state, *window);
    platform.msgBoxes.clear();
    EXPECT_FALSE(window->saveFile(false));
    ExpectMessages({message});
    EXPECT_EQ(Snapshot(*state, *window), before);
    EXPECT_TRUE(state->ActiveText->IsModified());
    if (!oldFile.isEmpty()) {
      EXPECT_EQ(ReadFileBytes(oldFile), oldBytes);
    }
    EXPECT_EQ(platform.busyDepth, 0);
  }
  // "Failed to save the file" and the system's reason on the next line.
  static ExpectedMessage FailedToSave(int err) {
    return {"Failed to save the file\n" + FileErrorFromErrno(err).description, kErrorStyle,
            "Save error"};
  }
  static ExpectedMessage ErrorNumber(int err) {
    const FileError e = FileErrorFromErrno(err);
    return {"Error #" + QString::number(e.number) + "\n" + e.description, kErrorStyle,
            "SaveFile Procedure"};
  }
};

TEST_F(SaveFailureTest, TargetsThatCannotBeWritten) {
  QDir().mkpath(Path("folder"));
  WriteFileBytes(Path("plain"), "a file");
  struct Case {
    const char* what;
    QString target;
    ExpectedMessage message;
  } const cases[] = {
      {"a folder", Path("folder"), FailedToSave(EISDIR)},
      {"below a file", Path("plain/x.txt"), FailedToSave(ENOTDIR)},
      {"in a folder that is not there", Path("vanished/x.txt"), ErrorNumber(ENOENT)},
  };
  // Loaded once: a second load would find the document changed and be refused at its prompt,
  // and writing doc.txt again meanwhile would be another program's change to it.
  LoadAndEdit(Path("doc.txt"), "old", "edited");
  for (const Case& c : cases) {
    platform.msgBoxes.clear();
    // Save As to the target; the document stays tied to doc.txt.
    platform.saveAnswers.push_back(Chosen(c.target));
    const DocumentSnapshot before = Snapshot(*state, *window);
    EXPECT_FALSE(window->saveFile(true)) << c.what;
    ExpectMessages({c.message});
    EXPECT_EQ(Snapshot(*state, *window), before) << c.what;
  }
  EXPECT_TRUE(QFileInfo(Path("folder")).isDir());
  EXPECT_EQ(ReadFileBytes(Path("plain")), "a file");
  EXPECT_EQ(StrayFiles(dir.path(), {"folder", "plain", "doc.txt"}), QStringList{});
  // A later Save still writes the document's own file.
  ASSERT_TRUE(window->saveFile(false));
  EXPECT_EQ(ReadFileBytes(Path("doc.txt")), "edited");
}

TEST_F(SaveFailureTest, FolderOfTheLoadedFileVanished) {
  QDir().mkpath(Path("sub"));
  LoadAndEdit(Path("sub/doc.txt"), "old", "edited");
  QDir(Path("sub")).removeRecursively();
  ExpectFailedSave(ErrorNumber(ENOENT), QString(), {});
  EXPECT_FALSE(QFileInfo::exists(Path("sub")));
}

TEST_F(SaveFailureTest, SymlinkIsWrittenThrough) {
  WriteFileBytes(Path("target.txt"), "old");
  ASSERT_EQ(::symlink("target.txt", QFile::encodeName(Path("link.txt")).constData()), 0);
  Open(Path("link.txt"));
  Type("through");
  ASSERT_TRUE(window->saveFile(false));
  EXPECT_TRUE(QFileInfo(Path("link.txt")).isSymLink());
  EXPECT_EQ(ReadFileBytes(Path("target.txt")), "through");
  EXPECT_EQ(window->windowTitle(), "link.txt - Kestrove");
}

TEST_F(SaveFailureTest, ReadOnlyFolderFailsToSave) {
  QDir().mkpath(Path("src"));
  WriteFileBytes(Path("src/doc.txt"), "old");
  ScopedMount mount = ScopedMount::ReadOnlyBind(Path("src"), Path("ro"));
  if (!mount.ok()) GTEST_SKIP() << mount.error();
  // The file is there already, seen through the read-only mount, which takes no write.
  Open(Path("ro/doc.txt"));
  Type("edited");
  platform.msgBoxes.clear();
  ExpectFailedSave(FailedToSave(EROFS), Path("ro/doc.txt"), "old");
  // A new file there fails the same way.
  platform.saveAnswers.push_back(Chosen(Path("ro/new.txt")));
  EXPECT_FALSE(window->saveFile(true));
  EXPECT_EQ(platform.msgBoxes.back().prompt, FailedToSave(EROFS).prompt);
  EXPECT_EQ(state->document.Path(), Path("ro/doc.txt"));
}

TEST_F(SaveFailureTest, FullDiskKeepsTheOldFile) {
  ScopedMount mount = ScopedMount::Tmpfs(Path("small"), "64k");
  if (!mount.ok()) GTEST_SKIP() << mount.error();
  const QString path = Path("small/doc.encr");
  const Bytes old = AddKeyStream(Bytes(10000, 'o'), "pw");
  WriteFileBytes(path, old);
  Open(path);
  SetDecryptionPassword(state->document, "pw");
  Type(Bytes(300 * 1024, 'n'));
  ExpectFailedSave(ErrorNumber(ENOSPC), path, old);
  EXPECT_EQ(StrayFiles(Path("small"), {"doc.encr"}), QStringList{});
  // With the text cut down to what fits, the same save goes through.
  Type("short");
  ASSERT_TRUE(window->saveFile(false));
  EXPECT_EQ(ReadFileBytes(path), AddKeyStream("short", "pw"));
}

TEST_F(SaveFailureTest, FullDeviceIsReported) {
  if (!QFileInfo::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  Type("text");
  platform.saveAnswers.push_back(Chosen("/dev/full"));
  const DocumentSnapshot before = Snapshot(*state, *window);
  EXPECT_FALSE(window->saveFile(true));
  ExpectMessages({ErrorNumber(ENOSPC)});
  EXPECT_EQ(Snapshot(*state, *window), before);
}

TEST_F(SaveFailureTest, FileSizeLimitKeepsTheOldFile) {
  const QString path = Path("limited.txt");
  LoadAndEdit(path, Bytes(2000, 'o'), Bytes(100 * 1024, 'n'));
  const DocumentSnapshot before = Snapshot(*state, *window);
  const ExpectedMessage expected = ErrorNumber(EFBIG);
  // The save runs in a child process under the limit; it reports by its exit status.
  const int status = RunWithFileSizeLimit(16 * 1024, [&] {
    if (window->saveFile(false)) return 1;
    if (platform.msgBoxes.size() != 1) return 2;
    if (platform.msgBoxes[0].prompt != expected.prompt) return 3;
    if (platform.msgBoxes[0].title != expected.title || platform.msgBoxes[0].style != kErrorStyle)
      return 4;
    if (!(Snapshot(*state, *window) == before)) return 5;
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFileBytes(path), Bytes(2000, 'o'));
  EXPECT_EQ(StrayFiles(dir.path(), {"limited.txt"}), QStringList{});
}

// A user who may write the file but not its folder (no temporary file can be made there): the
// save writes the file in place; a new file there fails and says why.
TEST_F(SaveFailureTest, FileInAFolderTheUserMayNotWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "changing user needs root";
  SetMode(dir.path(), 0755);
  QDir().mkpath(Path("locked"));
  SetMode(Path("locked"), 0755);
  const QString path = Path("locked/doc.txt");
  LoadAndEdit(path, "old", "edited");
  ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
  const QString denied = FailedToSave(EACCES).prompt;
  const int status = RunAsNobody([&] {
    if (!window->saveFile(false) || !platform.msgBoxes.empty() || !state->document.IsSaved()) return 1;
    platform.saveAnswers.push_back(Chosen(Path("locked/new.txt")));
    if (window->saveFile(true)) return 2;
    if (platform.msgBoxes.size() != 1 || platform.msgBoxes[0].prompt != denied) return 3;
    return state->document.Path() == path ? 0 : 4;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFileBytes(path), "edited");
  EXPECT_EQ(StrayFiles(Path("locked"), {"doc.txt"}), QStringList{});
}
