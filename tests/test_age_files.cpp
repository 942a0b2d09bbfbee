// The age side of opening and saving, on its own: the password dialog as the user answers it,
// scrypt off the interface thread, and the messages for a wrong password and a damaged file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "core/AgeArmor.h"
#include "core/AgeFormat.h"
#include "core/CodePage.h"
#include "forms/commands/AgeFiles.h"
#include "forms/windows/DialogPasswordAsker.h"
#include "lang/LangText.h"
#include "platform/MsgBoxStyle.h"
#include "support/FakePlatform.h"
#include "support/JobGate.h"
#include "support/PasswordDialogScript.h"

using namespace kestrove;

namespace {

// Quick files: the lowest work factor keeps scrypt out of the tests' time.
constexpr int kTestWorkFactor = 1;
const QString kPath = QStringLiteral("/home/me/notes.age");
const Bytes kText = CodePage::Encode(u"Κωδικοί τραπέζης\r\n1234");
const QString kPassword = QStringLiteral("Σεπτέμβριος 9");

Bytes AgeFile(const Bytes& text, const QString& password, bool armored = false) {
  Bytes file;
  const Secret utf8(password.toUtf8().toStdString());
  EXPECT_TRUE(AgeFormat::Encrypt(text, utf8, armored, file, kTestWorkFactor));
  return file;
}

class AgeFilesTest : public ::testing::Test {
 protected:
  AgeFilesTest() : asker(state), files(state, platform, asker) {
    files.SetWorkFactor(kTestWorkFactor);
  }

  // The messages shown, as row texts (the path and a blank line come before each).
  std::vector<QString> Messages() const {
    std::vector<QString> texts;
    for (const auto& box : platform.msgBoxes) {
      EXPECT_TRUE(box.prompt.startsWith(kPath + QStringLiteral("\n\n"))) << box.prompt.toStdString();
      texts.push_back(box.prompt.mid(kPath.size() + 2));
    }
    return texts;
  }
  static QString Row(TextRow row) { return LangText(row, kEnglish); }

  EditorState state;
  FakePlatform platform;
  DialogPasswordAsker asker;
  AgeFiles files;
  QWidget owner;
};

}  // namespace

TEST_F(AgeFilesTest, OpensWithThePasswordTypedOrGiven) {
  for (const bool armored : {false, true}) {
    SCOPED_TRACE(armored ? "armored" : "binary");
    const Bytes file = AgeFile(kText, kPassword, armored);
    {
      PasswordDialogScript script{{kPassword}};
      const auto opened = files.Open(&owner, kPath, file);
      ASSERT_TRUE(opened);
      EXPECT_EQ(opened->text, kText);
      // Held as age has it: UTF-8.
      EXPECT_EQ(opened->password.bytes(), kPassword.toUtf8().toStdString());
      EXPECT_EQ(opened->armored, armored);
      ASSERT_EQ(script.seen.size(), 1u);
      EXPECT_EQ(script.seen[0].focus, "txtDPassword");
      EXPECT_FALSE(script.seen[0].confirmationShown);
    }
    // The command line's password: no dialog at all.
    PasswordDialogScript none{};
    const auto opened = files.Open(&owner, kPath, file, Secret(kPassword.toUtf8().toStdString()));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->text, kText);
    EXPECT_TRUE(none.seen.empty());
  }
  EXPECT_TRUE(platform.msgBoxes.empty());
  EXPECT_EQ(platform.busyDepth, 0);
}

// The refused password is never put back into the box, where it would show in the clear.
TEST_F(AgeFilesTest, AWrongPasswordIsSaidAndTheDialogComesBackEmpty) {
  const Bytes file = AgeFile(kText, kPassword);
  struct Case {
    const char* what;
    QString given;
    std::deque<PasswordDialogScript::Answer> answers;
    bool opens;
    size_t dialogs;
    size_t wrongMessages;
  };
  const Case cases[] = {
      {"wrong, then right", {}, {{"wrong"}, {kPassword}}, true, 2, 1},
      {"wrong, then Cancel", {}, {{"wrong"}, PasswordDialogScript::Answer::Cancel()}, false, 2, 1},
      {"wrong twice, then right", {}, {{"a"}, {"b"}, {kPassword}}, true, 3, 2},
      {"wrong on the command line, then right", "cmd", {{kPassword}}, true, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform.msgBoxes.clear();
    PasswordDialogScript script(c.answers);
    const auto opened = files.Open(&owner, kPath, file, Secret(CodePage::Encode(c.given)));
    EXPECT_EQ(opened.has_value(), c.opens);
    if (opened) {
      EXPECT_EQ(opened->text, kText);
    }
    EXPECT_TRUE(script.AllAnswered());
    ASSERT_EQ(script.seen.size(), c.dialogs);
    for (size_t i = 0; i < script.seen.size(); ++i) {
      EXPECT_EQ(script.seen[i].focus, "txtDPassword");
      EXPECT_EQ(script.seen[i].boxesText, "") << i;
    }
    EXPECT_EQ(Messages(), std::vector<QString>(c.wrongMessages, Row(TextRow::kWrongPassword)));
    for (const auto& box : platform.msgBoxes)
      EXPECT_EQ(box.style, MsgBoxStyle(MsgBoxButtons::kOK, MsgBoxIcon::kExclamation));
  }
}

TEST_F(AgeFilesTest, CancelOpensNothingAndSaysNothing) {
  PasswordDialogScript script{PasswordDialogScript::Answer::Cancel()};
  EXPECT_FALSE(files.Open(&owner, kPath, AgeFile(kText, kPassword)));
  EXPECT_EQ(script.seen.size(), 1u);
  EXPECT_TRUE(platform.msgBoxes.empty());
}

// A file whose header already says no password opens it is said so before any password is
// asked for; one that is damaged past its header is found out only with the password.
TEST_F(AgeFilesTest, ADamagedCutOrUnsupportedFileHasItsOwnMessage) {
  const Bytes whole = AgeFile(kText, kPassword);
  const size_t payload = whole.find("\n---") + 48;  // the line feed ending the header
  ASSERT_LT(payload, whole.size());
  Bytes flipped = whole;
  flipped[payload + 20] = char(flipped[payload + 20] ^ 0x01);
  // The stanza line with another work factor: one above what the editor computes is refused
  // before scrypt runs.
  const auto withWorkFactor = [&whole](const char* factor) {
    Bytes file = whole;
    const size_t at = file.find(" 1\n");
    EXPECT_NE(at, Bytes::npos);
    return file.replace(at, 3, std::string(" ") + factor + "\n");
  };
  // A file for an X25519 key, as `age -r` writes it: its stanza is no password's.
  Bytes forKey = whole;
  const size_t stanza = forKey.find("-> ");
  forKey.replace(stanza, forKey.find("\n---") - stanza,
                 "-> X25519 " + std::string(43, 'A') + "\n" + std::string(43, 'A'));
  Bytes version2 = whole;
  version2.replace(0, 21, "age-encryption.org/v2");
  const struct {
    const char* what;
    Bytes file;
    TextRow said;
    size_t asked;  // password dialogs shown
  } cases[] = {
      {"a flipped bit in the payload", flipped, TextRow::kDamagedAgeFile, 1},
      {"cut in the payload", whole.substr(0, whole.size() - 5), TextRow::kDamagedAgeFile, 1},
      {"only the header", whole.substr(0, payload + 1), TextRow::kDamagedAgeFile, 1},
      {"the header without its last line feed", whole.substr(0, payload),
       TextRow::kDamagedAgeFile, 0},
      {"cut in the header", whole.substr(0, 40), TextRow::kDamagedAgeFile, 0},
      {"armor without its end", AgeFile(kText, kPassword, true).substr(0, 60),
       TextRow::kDamagedAgeFile, 0},
      {"work factor 23", withWorkFactor("23"), TextRow::kAgeFileUnsupported, 0},
      {"work factor 40", withWorkFactor("40"), TextRow::kAgeFileUnsupported, 0},
      {"another version", version2, TextRow::kAgeFileUnsupported, 0},
      {"for an X25519 key", forKey, TextRow::kAgeFileNotForPassword, 0},
      {"for an X25519 key, armored", AgeArmor::Encode(forKey), TextRow::kAgeFileNotForPassword,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform.msgBoxes.clear();
    PasswordDialogScript script{{kPassword}};
    EXPECT_FALSE(files.Open(&owner, kPath, c.file));
    EXPECT_EQ(script.seen.size(), c.asked);  // asked once at most, never again
    EXPECT_EQ(Messages(), std::vector<QString>{Row(c.said)});
    EXPECT_EQ(platform.msgBoxes.at(0).style, MsgBoxStyle(MsgBoxButtons::kOK, MsgBoxIcon::kCritical));
  }
  // Not even the command line's password is tried on a file for a key.
  platform.msgBoxes.clear();
  PasswordDialogScript none{};
  EXPECT_FALSE(files.Open(&owner, kPath, forKey, Secret(CodePage::Encode(kPassword))));
  EXPECT_TRUE(none.seen.empty());
  EXPECT_EQ(Messages(), std::vector<QString>{Row(TextRow::kAgeFileNotForPassword)});
}

TEST_F(AgeFilesTest, MessagesFollowTheLanguage) {
  state.ui.language = kGreek;
  PasswordDialogScript script{{"wrong"}, PasswordDialogScript::Answer::Cancel()};
  EXPECT_FALSE(files.Open(&owner, kPath, AgeFile(kText, kPassword)));
  EXPECT_EQ(Messages(), std::vector<QString>{LangText(TextRow::kWrongPassword, kGreek)});
}

TEST_F(AgeFilesTest, ANewPasswordIsTypedTwiceAndEncryptsForAge) {
  {
    PasswordDialogScript script{PasswordDialogScript::Answer::Cancel()};
    EXPECT_FALSE(files.AskNewPassword(&owner));
  }
  // Two boxes that differ are refused; the script then cancels the dialog.
  {
    PasswordDialogScript script{{kPassword, "other"}};
    EXPECT_FALSE(files.AskNewPassword(&owner));
  }
  PasswordDialogScript script{{kPassword}};
  const std::optional<Secret> password = files.AskNewPassword(&owner);
  ASSERT_TRUE(password);
  ASSERT_EQ(script.seen.size(), 1u);
  EXPECT_TRUE(script.seen[0].confirmationShown);
  EXPECT_EQ(script.seen[0].focus, "txtEPassword");
  EXPECT_EQ(password->bytes(), kPassword.toUtf8().toStdString());

  for (const bool armored : {false, true}) {
    Bytes file = "old";
    ASSERT_TRUE(files.Encrypt(kText, *password, armored, file));
    EXPECT_TRUE(AgeFormat::LooksLikeAge(file));
    EXPECT_EQ(file.starts_with("-----BEGIN AGE ENCRYPTED FILE-----"), armored);
    // What every age program opens: the password as UTF-8.
    const AgeDecryption back =
        AgeFormat::Decrypt(file, Secret(kPassword.toUtf8().toStdString()));
    ASSERT_EQ(back.status, AgeStatus::Ok);
    EXPECT_EQ(back.plaintext, kText);
    EXPECT_EQ(back.workFactor, kTestWorkFactor);
  }
  Bytes untouched = "old";
  EXPECT_FALSE(files.Encrypt(kText, Secret(), false, untouched));
  EXPECT_EQ(untouched, "old");
  EXPECT_EQ(AgeFiles(state, platform, asker).WorkFactor(), AgeFormat::kDefaultWorkFactor);
}

// scrypt cannot be interrupted: once it takes a while a progress window offers Cancel, which
// gives up on the job at once (it ends on its own later, and its result is dropped); a job
// that ends while the window shows opens the file as usual.
TEST_F(AgeFilesTest, OpeningOffersCancelOnceScryptTakesAWhile) {
  const Bytes file = AgeFile(kText, kPassword);
  files.Job().SetProgressDelay(50);
  enum class Cancel { kButton, kEsc, kNot };
  const struct {
    int language;
    Cancel cancel;
  } cases[] = {{kEnglish, Cancel::kButton}, {kGreek, Cancel::kEsc}, {kEnglish, Cancel::kNot}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "language " << c.language << " cancel " << int(c.cancel));
    state.ui.language = Language(c.language);
    auto gate = std::make_shared<JobGate>();
    files.Job().SetWorkerHook(JobGate::HookFor(gate));
    bool shownAtOnce = true;
    QString label, caption, title;
    QTimer::singleShot(0, [&] { shownAtOnce = owner.findChild<QProgressDialog*>() != nullptr; });
    QTimer::singleShot(200, [&] {
      auto* progress = owner.findChild<QProgressDialog*>();
      ASSERT_NE(progress, nullptr);
      label = progress->findChild<QLabel*>()->text();
      caption = progress->findChild<QPushButton*>()->text();
      title = progress->windowTitle();
      // Enter on the focused button cancels nothing: it may be typed on after the password
      // dialog (the job then opens the file below).
      QTest::keyClick(progress->findChild<QPushButton*>(), Qt::Key_Return);
      if (c.cancel == Cancel::kButton)
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
      else if (c.cancel == Cancel::kEsc)
        QTest::keyClick(progress, Qt::Key_Escape);
      else
        gate->Release();
    });
    PasswordDialogScript script{{kPassword}};
    const auto opened = files.Open(&owner, kPath, file);
    EXPECT_FALSE(shownAtOnce);
    EXPECT_EQ(label, LangText(TextRow::kDecrypting, c.language));
    EXPECT_EQ(caption, LangText(TextRow::kCancel, c.language));
    EXPECT_EQ(title, label);
    EXPECT_EQ(owner.findChild<QProgressDialog*>(), nullptr);
    EXPECT_TRUE(platform.msgBoxes.empty());
    EXPECT_FALSE(files.Busy());
    if (c.cancel != Cancel::kNot) {
      EXPECT_FALSE(opened);
      // Still held: the abandoned job was not waited for. Let it end on its own.
      EXPECT_EQ(gate->Waiting(), 1);
      gate->Release();
    } else {
      ASSERT_TRUE(opened);
      EXPECT_EQ(opened->text, kText);
    }
  }
}

// Work factor 22 takes 4 GiB of memory and many seconds: the user is asked first (No is the
// default), before any password is asked for.
TEST_F(AgeFilesTest, AFileThatNeedsMoreThan4GBAsksFirst) {
  Bytes costly = AgeFile(kText, kPassword);
  const size_t factor = costly.find(" 1\n");
  ASSERT_NE(factor, Bytes::npos);
  costly.replace(factor, 3, " 22\n");
  for (const int language : {kEnglish, kGreek}) {
    state.ui.language = Language(language);
    for (const MsgBoxAnswer answer : {MsgBoxAnswer::kNo, MsgBoxAnswer::kYes}) {
      SCOPED_TRACE(testing::Message() << "language " << language << " answer "
                                    << (answer == MsgBoxAnswer::kYes ? "Yes" : "No"));
      platform.msgBoxes.clear();
      platform.msgBoxAnswers.push_back(answer);
      // After Yes the password dialog comes; it is cancelled here, sparing the test 4 GiB.
      PasswordDialogScript script{PasswordDialogScript::Answer::Cancel()};
      EXPECT_FALSE(files.Open(&owner, kPath, costly));
      ASSERT_EQ(platform.msgBoxes.size(), 1u);
      EXPECT_EQ(platform.msgBoxes[0].prompt,
                kPath + QStringLiteral("\n\n") + LangText(TextRow::kAgeNeedsMuchMemory, language));
      EXPECT_EQ(platform.msgBoxes[0].style, MsgBoxStyle(MsgBoxButtons::kYesNo, MsgBoxIcon::kExclamation,
                                                            MsgBoxDefault::kSecond));
      EXPECT_EQ(script.seen.size(), answer == MsgBoxAnswer::kYes ? 1u : 0u);
    }
  }
  // Below 22 nothing is asked.
  PasswordDialogScript script{{kPassword}};
  platform.msgBoxes.clear();
  EXPECT_TRUE(files.Open(&owner, kPath, AgeFile(kText, kPassword)));
  EXPECT_TRUE(platform.msgBoxes.empty());
}
