// Documents in UTF-8 and in Windows-1253 in the window, on the scripted platform: what is found
// on opening (plain, ".encr" and age files), that an unedited file is saved byte for byte,
// Format > Encoding's Reopen As, Convert To and New Documents, the offer to switch to UTF-8,
// and an age file of the `age` command with a password `age` holds in UTF-8.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <set>

#include "core/AgeFormat.h"
#include "core/Cipher.h"
#include "core/CodePage.h"
#include "core/TextRecoding.h"
#include "forms/commands/EncodingCommands.h"
#include "forms/windows/EncodingOfferBar.h"
#include "forms/windows/StatusBar.h"
#include "lang/LangText.h"
#include "platform/MsgBoxStyle.h"
#include "support/EditorFixture.h"
#include "support/MemorySettingsStore.h"
#include "support/PasswordDialogScript.h"
#include "support/PtyRun.h"

using namespace kestrove;
using Answer = PasswordDialogScript::Answer;

namespace {

constexpr int kTestWorkFactor = 1;
// Passwords with a character the code page lacks (age) and one it has (".encr").
const QString kAgePassword = QStringLiteral("pässwörd é 中");
const QString kEncrPassword = QStringLiteral("κλειδί");

Bytes Utf8(QStringView text) { return text.toUtf8().toStdString(); }

enum class Kind { kPlain, kEncr, kAge, kArmoredAge };

struct FileCase {
  const char* name;
  Kind kind;
  Bytes text;  // as the view holds it once opened (decrypted)
  TextEncoding expected;
};

const Bytes kBom = "\xEF\xBB\xBF";

class EncodingWindowTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    window->Files().Age().SetWorkFactor(kTestWorkFactor);
  }
  QString Write(const QString& name, const Bytes& bytes) {
    WriteFileBytes(Path(name), bytes);
    return Path(name);
  }
  QString StatusEncoding() { return window->Status().lblEncoding()->text(); }
  QAction* Item(const char* name) {
    return window->findChild<QAction*>(QLatin1String(name));
  }
  void ExpectEncoding(TextEncoding encoding) {
    EXPECT_EQ(Doc().Encoding(), encoding);
    EXPECT_EQ(Active()->Encoding(), encoding);
    EXPECT_EQ(StatusEncoding(), TextRecoding::Name(encoding));
    const bool utf8 = encoding == TextEncoding::Utf8;
    EXPECT_EQ(Item("mnuFormatReopenAsUtf8")->isChecked(), utf8);
    EXPECT_EQ(Item("mnuFormatReopenAsWindows1253")->isChecked(), !utf8);
    EXPECT_EQ(Item("mnuFormatConvertToUtf8")->isChecked(), utf8);
  }
  void AppendBytes(const Bytes& bytes) {
    Active()->ReplaceRangeBytes(Active()->TextLength(), Active()->TextLength(), bytes);
  }
};

class FileRoundTrip : public EncodingWindowTest,
                      public ::testing::WithParamInterface<FileCase> {};

}  // namespace

// Opened (decrypted through the password dialog), the text is read in the encoding found in it,
// and saving it unedited writes the same bytes (the same text, for age, whose every file differs).
TEST_P(FileRoundTrip, OpensInItsEncodingAndSavesUneditedByteForByte) {
  const FileCase& c = GetParam();
  Bytes file = c.text;
  QString name = QStringLiteral("note.txt");
  if (c.kind == Kind::kEncr) {
    name = QStringLiteral("note.encr");
    AddKeyStream(c.text, CodePage::Encode(kEncrPassword), file);
  } else if (c.kind != Kind::kPlain) {
    name = QStringLiteral("note.age");
    ASSERT_TRUE(AgeFormat::Encrypt(c.text, Secret(Utf8(kAgePassword)), c.kind == Kind::kArmoredAge,
                                   file, kTestWorkFactor));
  }
  const QString path = Write(name, file);
  {
    std::deque<Answer> answers;
    if (c.kind != Kind::kPlain)
      answers.push_back(Answer(c.kind == Kind::kEncr ? kEncrPassword : kAgePassword));
    PasswordDialogScript script(answers);
    Open(path);
    if (c.kind == Kind::kEncr) Trigger("mnuEditPass");
    EXPECT_TRUE(script.AllAnswered());
    EXPECT_EQ(script.unexpected, 0);
  }
  EXPECT_EQ(Active()->Text(), c.text);
  ExpectEncoding(c.expected);
  EXPECT_FALSE(Active()->IsModified());

  ASSERT_TRUE(window->saveFile(false));
  EXPECT_EQ(platform.msgBoxes.size(), 0u);
  const Bytes written = ReadFileBytes(path);
  if (c.kind == Kind::kPlain || c.kind == Kind::kEncr) {
    EXPECT_EQ(written, file);
  } else {
    const AgeDecryption back = AgeFormat::Decrypt(written, Secret(Utf8(kAgePassword)));
    ASSERT_EQ(back.status, AgeStatus::Ok);
    EXPECT_EQ(back.plaintext, c.text);
    EXPECT_EQ(back.armored, c.kind == Kind::kArmoredAge);
  }
  ExpectEncoding(c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileRoundTrip,
    ::testing::Values(
        FileCase{"Utf8", Kind::kPlain, Utf8(u"café, Καλημέρα, 中文, 😀\n"), TextEncoding::Utf8},
        FileCase{"Utf8WithBom", Kind::kPlain, kBom + Utf8(u"Καλημέρα\r\n"), TextEncoding::Utf8},
        FileCase{"BomThenInvalid", Kind::kPlain, kBom + "caf\xE9 \xC3(\n", TextEncoding::Utf8},
        FileCase{"InvalidSequences", Kind::kPlain, Utf8(u"café") + "\xC0\xAF \xED\xA0\x80 \xF4",
                 TextEncoding::Windows1253},
        FileCase{"CodePageLookingLikeUtf8", Kind::kPlain, CodePage::Encode(u"Γ© και Ξ±"),
                 TextEncoding::Windows1253},
        FileCase{"Ascii", Kind::kPlain, "plain\r\ntext", TextEncoding::Windows1253},
        FileCase{"EncrUtf8", Kind::kEncr, Utf8(u"Καλημέρα café\r\n"), TextEncoding::Utf8},
        FileCase{"EncrCodePage", Kind::kEncr, CodePage::Encode(u"Καλημέρα\r\n"),
                 TextEncoding::Windows1253},
        FileCase{"AgeUtf8", Kind::kAge, kBom + Utf8(u"Καλημέρα 中文 😀\n"), TextEncoding::Utf8},
        FileCase{"AgeCodePage", Kind::kArmoredAge, CodePage::Encode(u"Λογαριασμοί\r\n"),
                 TextEncoding::Windows1253}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return info.param.name; });

// The bytes stay; only how they read changes. A text with changes is asked about first.
TEST_F(EncodingWindowTest, ReopenAsReadsTheSameBytesInTheOtherEncoding) {
  const Bytes text = Utf8(u"Καλημέρα\r\n");
  const QString path = Write("greek.txt", text);
  Open(path);
  ExpectEncoding(TextEncoding::Utf8);

  Trigger("mnuFormatReopenAsWindows1253");
  EXPECT_EQ(Active()->Text(), text);
  ExpectEncoding(TextEncoding::Windows1253);
  EXPECT_FALSE(Active()->IsModified());
  EXPECT_EQ(platform.msgBoxes.size(), 0u);
  ASSERT_TRUE(window->saveFile(false));
  EXPECT_EQ(ReadFileBytes(path), text);

  AppendBytes("x");
  const ExpectedMessage asked{
      LangText(TextRow::kReopenChangedQuestion, kEnglish).arg(QStringLiteral("UTF-8")),
      MsgBoxStyle(MsgBoxButtons::kYesNo, MsgBoxIcon::kExclamation, MsgBoxDefault::kSecond),
      QStringLiteral("Kestrove")};
  platform.msgBoxAnswers = {MsgBoxAnswer::kNo, MsgBoxAnswer::kYes};
  Trigger("mnuFormatReopenAsUtf8");
  ExpectEncoding(TextEncoding::Windows1253);
  Trigger("mnuFormatReopenAsUtf8");
  ExpectEncoding(TextEncoding::Utf8);
  ExpectMessages({asked, asked});
  EXPECT_EQ(Active()->Text(), text + "x");
}

// One undo takes the conversion back, the encoding with it; a redo brings both again.
TEST_F(EncodingWindowTest, ConvertToWritesTheTextAgainAsOneUndoStep) {
  const Bytes codePage = CodePage::Encode(u"Καλημέρα\r\nκόσμε");
  const QString path = Write("greek.txt", codePage);
  Open(path);
  ExpectEncoding(TextEncoding::Windows1253);

  Trigger("mnuFormatConvertToUtf8");
  EXPECT_EQ(Active()->Text(), Utf8(u"Καλημέρα\r\nκόσμε"));
  ExpectEncoding(TextEncoding::Utf8);
  EXPECT_TRUE(Active()->IsModified());

  Trigger("mnuEditUndo");
  EXPECT_EQ(Active()->Text(), codePage);
  ExpectEncoding(TextEncoding::Windows1253);
  EXPECT_FALSE(Active()->IsModified());
  EXPECT_FALSE(Active()->CanUndo());

  Active()->redo();
  ExpectEncoding(TextEncoding::Utf8);
  ASSERT_TRUE(window->saveFile(false));
  EXPECT_EQ(ReadFileBytes(path), Utf8(u"Καλημέρα\r\nκόσμε"));

  // And back, the same way.
  Trigger("mnuFormatConvertToWindows1253");
  EXPECT_EQ(Active()->Text(), codePage);
  ExpectEncoding(TextEncoding::Windows1253);
  EXPECT_EQ(platform.msgBoxes.size(), 0u);
}

TEST_F(EncodingWindowTest, ConvertToTheCodePageRefusesATextItCannotHold) {
  for (const Bytes& text : {Utf8(u"Καλημέρα 中文"), Utf8(u"Καλημέρα") + "\xC3"}) {
    const QString path = Write("wide.txt", kBom + text);
    Open(path);
    ASSERT_EQ(Doc().Encoding(), TextEncoding::Utf8);
    platform.msgBoxes.clear();
    Trigger("mnuFormatConvertToWindows1253");
    EXPECT_EQ(Active()->Text(), kBom + text);
    ExpectEncoding(TextEncoding::Utf8);
    EXPECT_FALSE(Active()->IsModified());
    EXPECT_FALSE(Active()->CanUndo());
    ExpectMessages({{LangText(TextRow::kCannotConvert, kEnglish).arg("Windows-1253"),
                     MsgBoxStyle(MsgBoxButtons::kOK, MsgBoxIcon::kExclamation),
                     QStringLiteral("Kestrove")}});
  }
}

// Text typed into a Windows-1253 document that it cannot hold is not written as "?": the bar
// offers UTF-8; Switch converts (one undo step) and then puts the text where the caret is.
TEST_F(EncodingWindowTest, TheSwitchOfferAcceptedConvertsThenInserts) {
  EncodingOfferBar& bar = window->EncodingOffer();
  Type(CodePage::Encode(u"Γειά σου κόσμε"));
  Active()->SetSelection(5, 3);  // "σου"
  emit Active()->cannotHold(QStringLiteral("é中😀"));
  EXPECT_FALSE(bar.isHidden());
  EXPECT_EQ(Active()->Text(), CodePage::Encode(u"Γειά σου κόσμε"));

  bar.SwitchButton()->click();
  EXPECT_TRUE(bar.isHidden());
  EXPECT_EQ(Active()->Text(), Utf8(u"Γειά é中😀 κόσμε"));
  ExpectEncoding(TextEncoding::Utf8);

  Trigger("mnuEditUndo");
  EXPECT_EQ(Active()->Text(), Utf8(u"Γειά σου κόσμε"));
  ExpectEncoding(TextEncoding::Utf8);
  Trigger("mnuEditUndo");
  EXPECT_EQ(Active()->Text(), CodePage::Encode(u"Γειά σου κόσμε"));
  ExpectEncoding(TextEncoding::Windows1253);
}

TEST_F(EncodingWindowTest, TheSwitchOfferRefusedLeavesTheText) {
  EncodingOfferBar& bar = window->EncodingOffer();
  Type(CodePage::Encode(u"Γειά"));
  emit Active()->cannotHold(QStringLiteral("é"));
  ASSERT_FALSE(bar.isHidden());
  bar.KeepButton()->click();
  EXPECT_TRUE(bar.isHidden());
  EXPECT_EQ(Active()->Text(), CodePage::Encode(u"Γειά"));
  ExpectEncoding(TextEncoding::Windows1253);

  // An offer nobody answered goes with the document.
  emit Active()->cannotHold(QStringLiteral("é"));
  ASSERT_FALSE(bar.isHidden());
  platform.msgBoxAnswers = {MsgBoxAnswer::kNo};  // do not save the changes
  Trigger("mnuFileNew");
  EXPECT_TRUE(bar.isHidden());
  EXPECT_TRUE(Active()->IsEmpty());
}

// The choice for new documents is a stored preference; a file opened keeps its own encoding.
TEST_F(EncodingWindowTest, NewDocumentsTakeTheStoredChoice) {
  MemorySettingsStore store;
  store.WriteSetting("Sorrelwick", "Settings", "NewDocumentsEncoding", "UTF-8");
  window.reset();
  state = std::make_unique<EditorState>();
  window = std::make_unique<MainWindow>(*state, platform, store);
  window->Load(QString());
  ExpectEncoding(TextEncoding::Utf8);
  EXPECT_TRUE(Item("mnuFormatNewDocumentsUtf8")->isChecked());

  Open(Write("code-page.txt", CodePage::Encode(u"Καλημέρα")));
  ExpectEncoding(TextEncoding::Windows1253);
  Trigger("mnuFileNew");
  ExpectEncoding(TextEncoding::Utf8);

  Trigger("mnuFormatNewDocumentsWindows1253");
  EXPECT_TRUE(Item("mnuFormatNewDocumentsWindows1253")->isChecked());
  ExpectEncoding(TextEncoding::Utf8);  // the document open is not changed by the choice
  Trigger("mnuFileNew");
  ExpectEncoding(TextEncoding::Windows1253);
  window->WritePreferences();
  EXPECT_EQ(store.ReadSetting("Sorrelwick", "Settings", "NewDocumentsEncoding", {}),
            "Windows-1253");
}

// Every item of Format and its encoding submenus is reached by its own access key, in both
// languages.
TEST_F(EncodingWindowTest, AccessKeysAreUniqueInEachMenuInBothLanguages) {
  for (const int language : {kEnglish, kGreek}) {
    window->SelectLanguage(language);
    for (const char* name : {"mnuFormat", "mnuFormatEncoding", "mnuFormatReopenAs",
                             "mnuFormatConvertTo", "mnuFormatNewDocuments"}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(language));
      const QMenu* menu = window->findChild<QMenu*>(QLatin1String(name));
      ASSERT_NE(menu, nullptr);
      std::set<int> keys;
      int items = 0;
      for (const QAction* item : menu->actions()) {
        if (item->isSeparator()) continue;
        ++items;
        const QKeySequence key = QKeySequence::mnemonic(item->text());
        if (key.isEmpty()) continue;
        EXPECT_TRUE(keys.insert(key[0].toCombined()).second) << item->text().toStdString();
      }
      EXPECT_EQ(int(keys.size()), items);
    }
  }
}

// An age file written by the `age` command from UTF-8 text, with a password holding "é" (which
// `age` takes as UTF-8), opens as written, takes an edit and goes back to `age` as UTF-8.
TEST_F(EncodingWindowTest, AnAgeFileOfTheAgeCommandWithAnAccentedPasswordOpensAndGoesBack) {
  const std::string age = QStandardPaths::findExecutable(QStringLiteral("age")).toStdString();
  if (age.empty()) GTEST_SKIP() << "the age command is not installed";
  const Bytes text = Utf8(u"café, Καλημέρα, 中文 😀\n");
  const QString plain = Write("plain.txt", text);
  const std::string password = kAgePassword.toUtf8().toStdString();
  const PtyResult made = RunInPty({age, "-p", "-o", Path("note.age").toStdString(),
                                   plain.toStdString()},
                                  "passphrase", {password, password});
  if (!made.started) GTEST_SKIP() << "no pseudo-terminal";
  ASSERT_EQ(made.exitCode, 0) << made.screen;

  {
    PasswordDialogScript script{Answer(kAgePassword)};
    Open(Path("note.age"));
    EXPECT_EQ(script.unexpected, 0);
  }
  ASSERT_EQ(Active()->Text(), text);
  ExpectEncoding(TextEncoding::Utf8);
  AppendBytes(Utf8(u"é"));
  ASSERT_TRUE(window->saveFile(false));

  const PtyResult back = RunInPty({age, "-d", "-o", Path("out").toStdString(),
                                   Path("note.age").toStdString()},
                                  "passphrase", {password});
  ASSERT_EQ(back.exitCode, 0) << back.screen;
  EXPECT_EQ(ReadFileBytes(Path("out")), text + Utf8(u"é"));
}

// kestrove-crypt takes a passphrase as UTF-8 text, as the editor does for age, and puts an
// ".encr" one in the code page, as the editor does: each opens what the other wrote.
TEST_F(EncodingWindowTest, KestroveCryptAgreesWithTheEditorInBothFormats) {
  const auto crypt = [this](const QString& verb, const QString& password, const QString& in,
                            const QString& out) {
    WriteFileBytes(Path("pass"), Utf8(password) + "\n");
    return QProcess::execute(QStringLiteral(KESTROVE_CRYPT),
                             {verb, QStringLiteral("--passphrase-file"), Path("pass"), in, out});
  };
  const Bytes text = Utf8(u"Καλημέρα café 中文\n");
  ASSERT_EQ(crypt("encrypt", kAgePassword, Write("plain.txt", text), Path("from-crypt.age")), 0);
  {
    PasswordDialogScript script{Answer(kAgePassword)};
    Open(Path("from-crypt.age"));
  }
  EXPECT_EQ(Active()->Text(), text);
  ExpectEncoding(TextEncoding::Utf8);

  // The age password cannot be an ".encr" one (the code page has no é): a new one is asked for
  // at once, without the question whether to keep it.
  {
    PasswordDialogScript script{Answer(kEncrPassword)};
    FileDialogResult chosen = Chosen(Path("to-crypt.encr"));
    chosen.filterIndex = 2;  // ".encr" files, after text files
    platform.saveAnswers.push_back(chosen);
    Trigger("mnuFileSaveAs");
    EXPECT_TRUE(script.AllAnswered());
  }
  EXPECT_EQ(platform.msgBoxes.size(), 0u);
  ASSERT_EQ(crypt("decrypt", kEncrPassword, Path("to-crypt.encr"), Path("back.txt")), 0);
  EXPECT_EQ(ReadFileBytes(Path("back.txt")), text);
}
