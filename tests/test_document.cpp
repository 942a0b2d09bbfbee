#include <gtest/gtest.h>

#include "core/Cipher.h"
#include "core/Document.h"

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

  document.SetChanged(true);
  document.DecryptionPassword().Assign("old");
  document.Load(QStringLiteral("/tmp/dir/Untitled"));
  // A file really called "Untitled" is a file like any other.
  EXPECT_FALSE(document.IsUntitled());
  EXPECT_EQ(document.Title(QStringLiteral("Χωρίς τίτλο")), "Untitled");
  EXPECT_EQ(document.Path(), "/tmp/dir/Untitled");
  EXPECT_EQ(document.Format(), FileFormat::kPlain);
  EXPECT_FALSE(document.IsChanged());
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

  document.DecryptionPassword().Assign("wrong");
  const Bytes wrong = document.DecryptShownText(cipher);
  EXPECT_EQ(wrong.size(), cipher.size());
  EXPECT_NE(wrong.substr(0, kText.size()), kText);
  // A wrong password first does not spoil the right one afterwards, nor a second wrong one.
  document.DecryptionPassword().Assign("other wrong");
  const Bytes wrongAgain = document.DecryptShownText(wrong);
  EXPECT_EQ(wrongAgain, SubtractKeyStream(cipher, "other wrong"));
  document.DecryptionPassword().Assign("pw");
  const Bytes right = document.DecryptShownText(wrongAgain);
  EXPECT_EQ(right, SubtractKeyStream(cipher, "pw"));
  EXPECT_EQ(right.substr(0, kText.size()), kText);
  // No password: the file as read again.
  document.DecryptionPassword().Clear();
  EXPECT_EQ(document.DecryptShownText(right), cipher);

  // A file loaded next starts from its bytes as read.
  document.DecryptionPassword().Assign("wrong");
  document.DecryptShownText(cipher);
  document.Load(QStringLiteral("/tmp/next.encr"));
  document.DecryptionPassword().Assign("pw");
  EXPECT_EQ(document.DecryptShownText(cipher), right);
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
  document.DecryptionPassword().Assign("dec");
  EXPECT_EQ(document.PasswordToWrite(FileFormat::kEncr).bytes(), "dec");
  EXPECT_TRUE(document.PasswordToWrite(FileFormat::kPlain).empty());
  document.EncryptionPassword().Assign("enc");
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

  document.SetChanged(true);
  document.Saved(QStringLiteral("/tmp/other.encr"), FileFormat::kEncr, password);
  EXPECT_EQ(document.Path(), "/tmp/other.encr");
  EXPECT_FALSE(document.IsChanged());
  EXPECT_TRUE(document.IsSaved());
  EXPECT_EQ(document.EncryptionPassword().bytes(), "enc");
  EXPECT_EQ(document.DecryptionPassword().bytes(), "dec");
}

TEST(Document, AFileSavedInTheClearKeepsNoPassword) {
  Document document;
  document.DecryptionPassword().Assign("dec");
  document.EncryptionPassword().Assign("enc");
  document.SetChanged(true);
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
