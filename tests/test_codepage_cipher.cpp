/*
 * Checks the Windows-1253 code page and the additive key-stream cipher against plain references
 * and stored answer files. The CodePage tests read a table of byte and code pairs, and also check
 * that the 256 bytes map to distinct characters and survive a decode and encode round trip. The
 * Cipher tests compare AddKeyStream and SubtractKeyStream with ReferenceCipher across many key
 * lengths, text lengths and reused output buffers. ReferenceCipher adds or subtracts the key byte
 * at i mod key length and wraps modulo 256. One test takes a Document through an encrypted write,
 * then decrypts the shown text with a wrong password and with the right one.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <random>
#include <set>

#include "core/Cipher.h"
#include "core/CodePage.h"
#include "core/Document.h"
#include "support/TestData.h"
#include "textview/widget/TextView.h"

using namespace kestrove;

namespace {

// The obviously correct cipher, one byte at a time, to check the fast one against.
std::string ReferenceCipher(const std::string& text, const std::string& key, int sign) {
  // An empty key hands the text back unchanged, as EmptyPasswordLeavesTextUnchanged expects of the
  // fast functions, and it keeps the i % key.size() below from dividing by zero.
  if (key.empty()) return text;
  std::string out(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i)
    out[i] = char((unsigned char)text[i] + sign * (unsigned char)key[i % key.size()]);
  return out;
}

std::string AllBytes() {
  std::string s(256, '\0');
  // Byte i sits at index i, so the string holds each of the 256 values once, in order.
  for (int i = 0; i < 256; ++i) s[size_t(i)] = char(i);
  return s;
}

}  // namespace

TEST(CodePage, MatchesKnownAnswerTable) {
  const QStringList lines = QString::fromUtf8(ReadTestData("cp1253.tsv")).split(u'\n');
  int rows = 0;
  for (const QString& line : lines) {
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const QStringList cols = line.split(u'\t');
    ASSERT_GE(cols.size(), 2) << line.toStdString();
    bool ok1 = false, ok2 = false;
    // The first two characters of each column are skipped and the rest is read as hexadecimal;
    // either parse failing stops the test on the next check.
    const int byte = cols[0].mid(2).toInt(&ok1, 16);
    const int code = cols[1].mid(2).toInt(&ok2, 16);
    ASSERT_TRUE(ok1 && ok2) << line.toStdString();
    EXPECT_EQ(int(CodePage::ToUnicode((unsigned char)byte)), code) << "byte " << byte;
    EXPECT_EQ(CodePage::FromUnicode(char16_t(code)), byte) << "code " << code;
    ++rows;
  }
  // Blank and '#' lines are not counted, so the table must give exactly one row for each byte
  // value.
  EXPECT_EQ(rows, 256);
}

TEST(CodePage, IsABijectionOverAllBytes) {
  std::set<char16_t> seen;
  for (int b = 0; b < 256; ++b) seen.insert(CodePage::ToUnicode((unsigned char)b));
  // 256 distinct characters from 256 bytes makes ToUnicode one-to-one, which is what lets Encode
  // restore every byte on the next line.
  EXPECT_EQ(seen.size(), 256u);
  const std::string all = AllBytes();
  EXPECT_EQ(CodePage::Encode(CodePage::Decode(all)), all);
}

TEST(CodePage, GreekLettersLandOnTheirBytes) {
  EXPECT_EQ(CodePage::Encode(u"ΑΩαωάςΐ"), "\xC1\xD9\xE1\xF9\xDC\xF2\xC0");
  EXPECT_EQ(CodePage::Decode(std::string("\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1")), u"Καλημέρα");
}

TEST(CodePage, CharactersOutsideItBecomeQuestionMarks) {
  // Cyrillic, CJK, an emoji (a surrogate pair: one "?" per half) and the line separator.
  EXPECT_EQ(CodePage::Encode(u"aЖb中c\U0001F600d\u2028"), "a?b?c??d?");
}

TEST(Cipher, KnownAnswerVectors) {
  for (const char* name : {"ascii", "greek", "wrap256", "keylonger", "allbytes", "random"}) {
    SCOPED_TRACE(name);
    const QString base = QString::fromLatin1(name);
    const std::string plain = ReadTestData(base + ".plain");
    const std::string key = ReadTestData(base + ".key");
    const std::string encr = ReadTestData(base + ".encr");
    ASSERT_FALSE(plain.empty());
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(AddKeyStream(plain, key), encr);
    EXPECT_EQ(SubtractKeyStream(encr, key), plain);
  }
}

TEST(Cipher, RoundTripsEveryByteForManyKeyLengths) {
  const std::string all = AllBytes();
  std::mt19937 rng(1234);
  // With the 256-byte text, lengths 255 and 257 wrap the key one byte early or late, and 1000 and
  // 20000 are longer than the text, so only their first 256 bytes are used.
  for (size_t keyLen : {1u, 2u, 3u, 7u, 255u, 256u, 257u, 1000u, 20000u}) {
    std::string key(keyLen, '\0');
    for (char& c : key) c = char(rng());
    const std::string enc = AddKeyStream(all, key);
    EXPECT_EQ(enc.size(), all.size());
    EXPECT_EQ(SubtractKeyStream(enc, key), all) << "key length " << keyLen;
  }
}

TEST(Cipher, MatchesTheReferenceOnRandomData) {
  std::mt19937 rng(99);
  // Text lengths run from empty to 100000 bytes, with 16384 and 16385 one byte apart, each paired
  // with a random key of 1 to 40 bytes.
  for (size_t textLen : {0u, 1u, 15u, 16384u, 16385u, 100000u}) {
    std::string text(textLen, '\0');
    for (char& c : text) c = char(rng());
    std::string key(1 + rng() % 40, '\0');
    for (char& c : key) c = char(rng());
    EXPECT_EQ(AddKeyStream(text, key), ReferenceCipher(text, key, +1)) << textLen;
    EXPECT_EQ(SubtractKeyStream(text, key), ReferenceCipher(text, key, -1)) << textLen;
  }
}

TEST(Cipher, ByteArithmeticWrapsModulo256) {
  // 200 + 100 = 300, and 300 - 256 = 44.
  EXPECT_EQ(AddKeyStream(std::string(1, char(200)), std::string(1, char(100))), std::string(1, char(44)));
  EXPECT_EQ(SubtractKeyStream(std::string(1, char(44)), std::string(1, char(100))),
            std::string(1, char(200)));
  // A sum of exactly 256 gives a NUL byte, which decryption turns back.
  const std::string nul = AddKeyStream(std::string(1, char(156)), std::string(1, char(100)));
  EXPECT_EQ(nul, std::string(1, '\0'));
  EXPECT_EQ(SubtractKeyStream(nul, std::string(1, char(100))), std::string(1, char(156)));
}

TEST(Cipher, EmptyPasswordLeavesTextUnchanged) {
  EXPECT_EQ(AddKeyStream("plain text", ""), "plain text");
  EXPECT_EQ(SubtractKeyStream("plain text", ""), "plain text");
}

TEST(FileText, DocumentWritesAndDecryptsThroughTheCipher) {
  Document document;
  document.Load(QStringLiteral("/tmp/x.encr"));
  document.ChooseEncryptionPassword(Secret("pw"));
  const Secret password = document.PasswordToWrite(FileFormat::kEncr);
  // The written bytes must equal the reference cipher over the text as given, CR LF included, so
  // no line endings change on the way out.
  const Bytes written = Document::BytesToWrite("secret\r\nline", FileFormat::kEncr, password);
  EXPECT_EQ(written, ReferenceCipher("secret\r\nline", "pw", +1));
  // The cipher text with a NUL in it stays exact in the text shown; a wrong password gives the
  // same length and no error.
  TextView shown;
  document.Load(QStringLiteral("/tmp/x.encr"));
  shown.SetText(written + std::string(1, '\0'));
  shown.SetModified(false);
  ASSERT_TRUE(document.DecryptShownText(shown, Secret("wrong")));
  EXPECT_EQ(shown.Text().size(), written.size() + 1);
  document.Load(QStringLiteral("/tmp/x.encr"));
  shown.SetText(written);
  shown.SetModified(false);
  ASSERT_TRUE(document.DecryptShownText(shown, Secret("pw")));
  // The right password subtracts the same key stream and restores the written text exactly.
  EXPECT_EQ(shown.Text(), ReferenceCipher(written, "pw", -1));
  EXPECT_EQ(shown.Text(), "secret\r\nline");
}

TEST(Cipher, ReusedResultBufferHoldsExactlyTheNewResult) {
  std::mt19937 rng(5);
  std::string text(40000, '\0');
  for (char& c : text) c = char(rng());
  const std::string key = "k3y";
  // A longer old result must not leave its tail behind; a shorter one must grow.
  for (size_t oldSize : {0u, 10u, 39999u, 40000u, 90000u}) {
    std::string out(oldSize, 'Z');
    AddKeyStream(text, key, out);
    EXPECT_EQ(out, ReferenceCipher(text, key, +1)) << oldSize;
    SubtractKeyStream(text, key, out);
    EXPECT_EQ(out, ReferenceCipher(text, key, -1)) << oldSize;
  }
  // In place, and with an empty key (a copy).
  std::string inPlace = text;
  AddKeyStream(inPlace, key, inPlace);
  EXPECT_EQ(inPlace, ReferenceCipher(text, key, +1));
  SubtractKeyStream(inPlace, key, inPlace);
  EXPECT_EQ(inPlace, text);
  std::string copy = "old";
  // With an empty key the result is the text itself, and it must replace the three bytes already
  // in copy.
  AddKeyStream(text, "", copy);
  EXPECT_EQ(copy, text);
}
