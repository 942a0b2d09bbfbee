#include <gtest/gtest.h>

#include <functional>

#include "core/Cipher.h"
#include "core/Document.h"
#include "support/ShownText.h"

using namespace kestrove;

namespace {

const Bytes kText("secret\r\nline\0end", 16);

Document LoadedEncr() {
  Document document;
  document.Load(QStringLiteral("/tmp/notes.encr"));
  return document;
}

}  // namespace

TEST(Document, StartsUntitledAndLoadMakesItTheFileAsRead) {
  Document document;
  EXPECT_TRUE(document.IsUntitled());
  EXPECT_EQ(document.Title(QStringLiteral("Untitled")), "Untitled");

  document.NameMissingFile(QStringLiteral("/tmp/dir/x.encr"), Secret("old"));
  document.ChooseEncryptionPassword(Secret("enc"));
  ASSERT_TRUE(document.HasPassword());
  document.Load(QStringLiteral("/tmp/dir/Untitled"));
  // A file really called "Untitled" is a file like any other.
  EXPECT_FALSE(document.IsUntitled());
  EXPECT_EQ(document.Title(QStringLiteral("Χωρίς τίτλο")), "Untitled");
  EXPECT_EQ(document.Path(), "/tmp/dir/Untitled");
  EXPECT_EQ(document.Format(), FileFormat::kPlain);
  EXPECT_FALSE(document.IsSaved());
  EXPECT_FALSE(document.HasPassword());

  document.Reset();
  EXPECT_TRUE(document.IsUntitled());
  EXPECT_TRUE(document.Path().isEmpty());
}

// The view holds the only copy of an ".encr" file; each decryption starts from the file's bytes
// had back from the text shown, whatever password it was shown with.
TEST(Document, DecryptsTheTextShownFromTheFileAsReadEveryTime) {
  Bytes cipher = AddKeyStream(kText, "pw");
  for (int b = 0; b < 256; ++b) cipher.push_back(char(b));  // every byte, NUL included
  Document document = LoadedEncr();
  EXPECT_EQ(document.Format(), FileFormat::kEncr);
  ShownText shown(cipher);

  ASSERT_TRUE(document.DecryptShownText(shown, Secret("wrong")));
  EXPECT_EQ(shown.Text().size(), cipher.size());
  EXPECT_NE(shown.Text().substr(0, kText.size()), kText);
  EXPECT_FALSE(shown.IsModified());  // still the file's text, decrypted
  // A wrong password first does not spoil the right one afterwards, nor a second wrong one.
  ASSERT_TRUE(document.DecryptShownText(shown, Secret("other wrong")));
  EXPECT_EQ(shown.Text(), SubtractKeyStream(cipher, "other wrong"));
  ASSERT_TRUE(document.DecryptShownText(shown, Secret("pw")));
  const Bytes right = shown.Text();
  EXPECT_EQ(right, SubtractKeyStream(cipher, "pw"));
  EXPECT_EQ(right.substr(0, kText.size()), kText);
  EXPECT_EQ(document.DecryptionPassword().bytes(), "pw");
  // No password: the file as read again.
  ASSERT_TRUE(document.DecryptShownText(shown, Secret()));
  EXPECT_EQ(shown.Text(), cipher);

  // A file loaded next starts from its bytes as read.
  ASSERT_TRUE(document.DecryptShownText(shown, Secret("wrong")));
  document.Load(QStringLiteral("/tmp/next.encr"));
  ShownText next(cipher);
  ASSERT_TRUE(document.DecryptShownText(next, Secret("pw")));
  EXPECT_EQ(next.Text(), right);
}

// Once the text shown is no longer the file's bytes as loaded, decrypting it would garble it:
// the document refuses, and the text and passwords stay as they were.
TEST(Document, RefusesToDecryptATextThatIsNoLongerTheFileAsLoaded) {
  const Bytes cipher = AddKeyStream(kText, "pw");
  struct Case {
    const char* what;
    std::function<void(Document&, ShownText&)> after;
  };
  const Case cases[] = {
      {"edited", [](Document&, ShownText& shown) { shown.ReplaceSelectionBytes("x"); }},
      {"saved",
       [](Document& d, ShownText&) {
         d.Saved(QStringLiteral("/tmp/notes.encr"), FileFormat::kEncr, Secret("pw"));
       }},
      {"untitled", [](Document& d, ShownText&) { d.Reset(); }},
      {"age, decrypted as read",
       [](Document& d, ShownText&) {
         d.LoadDecrypted(QStringLiteral("/tmp/notes.age"), false, Secret("age"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Document document = LoadedEncr();
    ShownText shown(cipher);
    EXPECT_TRUE(document.CanDecryptShownText(shown));
    c.after(document, shown);
    const Bytes before = shown.Text();
    const Bytes password = document.DecryptionPassword().bytes();
    EXPECT_FALSE(document.CanDecryptShownText(shown));
    EXPECT_FALSE(document.DecryptShownText(shown, Secret("pw")));
    EXPECT_EQ(shown.Text(), before);
    EXPECT_EQ(document.DecryptionPassword().bytes(), password);
  }
  // Undoing back to the text as loaded makes it decryptable again.
  Document document = LoadedEncr();
  ShownText shown(cipher);
  shown.ReplaceSelectionBytes("x");
  shown.SetModified(false);
  EXPECT_TRUE(document.CanDecryptShownText(shown));
}

TEST(Document, AMissingFileNamedOnTheCommandLineStaysUntitledWithItsName) {
  Document document;
  document.NameMissingFile(QStringLiteral("/tmp/new.encr"));
  EXPECT_TRUE(document.IsUntitled());
  EXPECT_EQ(document.Title(QStringLiteral("Untitled")), "Untitled");
  EXPECT_EQ(document.Path(), "/tmp/new.encr");
  EXPECT_EQ(document.Format(), FileFormat::kEncr);
}

TEST(Document, SaveWritesWithTheEncryptionPasswordElseTheDecryptionOne) {
  Document document = LoadedEncr();
  ShownText shown(kText);
  ASSERT_TRUE(document.DecryptShownText(shown, Secret("dec")));
  EXPECT_EQ(document.PasswordToWrite(FileFormat::kEncr).bytes(), "dec");
  EXPECT_TRUE(document.PasswordToWrite(FileFormat::kPlain).empty());
  document.ChooseEncryptionPassword(Secret("enc"));
  // An empty choice keeps the password chosen before.
  document.ChooseEncryptionPassword(Secret());
  const Secret password = document.PasswordToWrite(FileFormat::kEncr);
  EXPECT_EQ(password.bytes(), "enc");

  // Only what the cipher changes needs a copy of the text; the rest is written as it is.
  EXPECT_FALSE(Document::HoldsTextAsIs(FileFormat::kEncr, password));
  EXPECT_TRUE(Document::HoldsTextAsIs(FileFormat::kEncr, Secret()));
  EXPECT_TRUE(Document::HoldsTextAsIs(FileFormat::kPlain, password));
  const Bytes written = Document::BytesToWrite(kText, FileFormat::kEncr, password);
  EXPECT_EQ(written, AddKeyStream(kText, "enc"));
  EXPECT_EQ(Document::BytesToWrite(kText, FileFormat::kPlain, password), kText);
  EXPECT_EQ(Document::BytesToWrite(kText, FileFormat::kEncr, Secret()), kText);

  document.Saved(QStringLiteral("/tmp/other.encr"), FileFormat::kEncr, password);
  EXPECT_EQ(document.Path(), "/tmp/other.encr");
  EXPECT_TRUE(document.IsSaved());
  EXPECT_EQ(document.EncryptionPassword().bytes(), "enc");
  EXPECT_EQ(document.DecryptionPassword().bytes(), "dec");
}

TEST(Document, AFileSavedInTheClearKeepsNoPassword) {
  Document document;
  document.NameMissingFile(QStringLiteral("/tmp/plain.encr"), Secret("dec"));
  document.ChooseEncryptionPassword(Secret("enc"));
  document.Saved(QStringLiteral("/tmp/plain.txt"), FileFormat::kPlain, Secret());
  EXPECT_FALSE(document.IsUntitled());
  EXPECT_EQ(document.Title(QString()), "plain.txt");
  EXPECT_FALSE(document.HasPassword());
  EXPECT_TRUE(document.IsSaved());
}

TEST(Document, FormatAndArmourCanBeSetByAReaderThatKnowsBetter) {
  Document document;
  document.Load(QStringLiteral("/tmp/x.txt"));
  document.SetFormat(FileFormat::kEncr, true);
  EXPECT_EQ(document.Format(), FileFormat::kEncr);
  EXPECT_TRUE(document.IsArmored());
  document.Reset();
  EXPECT_FALSE(document.IsArmored());
  EXPECT_EQ(document.Format(), FileFormat::kPlain);
}
