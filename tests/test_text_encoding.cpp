// How a text's encoding is found, and texts and passwords carried from one encoding to another.
#include <gtest/gtest.h>

#include <QLocale>
#include <numeric>
#include <vector>

#include "core/CodePage.h"
#include "core/Document.h"
#include "support/ShownText.h"
#include "core/Cipher.h"
#include "core/PasswordText.h"
#include "core/TextRecoding.h"
#include "core/TimeDateStamp.h"
#include "core/Utf8PieceCheck.h"
#include "core/Utf8Text.h"

using namespace kestrove;

namespace {

// Goes through QString to turn a UTF-16 literal into UTF-8 bytes, passing the length explicitly so
// the Bytes hold exactly the converted bytes.
Bytes Utf8(const char16_t* text) {
  const QByteArray bytes = QString::fromUtf16(text).toUtf8();
  return Bytes(bytes.constData(), size_t(bytes.size()));
}

// One detection case: `name` becomes the test's name through the generator at the end of the
// instantiation, and `expected` is the verdict for the whole text and for every way of cutting it.
struct DetectCase {
  const char* name;
  Bytes bytes;
  TextEncoding expected;
};

class DetectTest : public ::testing::TestWithParam<DetectCase> {};

}  // namespace

// The verdict for the text handed over whole, in one call.
TEST_P(DetectTest, FindsTheEncoding) {
  const DetectCase& c = GetParam();
  EXPECT_EQ(Utf8Text::Detect(c.bytes), c.expected);
}

// Read in pieces, each cut anywhere (a sequence or the byte-order mark split between two, three
// pieces, a byte at a time), the text gets the verdict it gets whole.
TEST_P(DetectTest, FindsTheSameEncodingFromPieces) {
  const DetectCase& c = GetParam();
  const std::string_view text = c.bytes;
  // Cuts are piece boundaries; the text's size is appended so the last piece runs to the end. For
  // "caf\xC3" with cuts {1, 3}, the pieces are "c", "af" and "\xC3".
  const auto verdict = [&](std::vector<size_t> cuts) {
    cuts.push_back(text.size());
    Utf8PieceCheck check;
    size_t from = 0;
    for (const size_t cut : cuts) {
      check.Feed(text.substr(from, cut - from));
      from = cut;
    }
    return check.Verdict();
  };
  // Every pair i <= j gives three pieces, some of them empty when i == j or a cut is at either
  // end, so empty feeds must not change the verdict either.
  for (size_t i = 0; i <= text.size(); ++i)
    for (size_t j = i; j <= text.size(); ++j)
      ASSERT_EQ(verdict({i, j}), c.expected) << "cut at " << i << " and " << j;
  // Cuts 0, 1, ..., size-1 feed an empty piece first and then one byte at a time. For a 3-byte
  // text the pieces are "", then each of the three bytes.
  std::vector<size_t> everyByte(text.size());
  std::iota(everyByte.begin(), everyByte.end(), size_t(0));
  EXPECT_EQ(verdict(everyByte), c.expected);
}

// The byte after each run sits at offset 37, which is not a multiple of eight, so in
// "Utf8AfterLongAscii" and "InvalidAfterLongAscii" the non-ASCII byte falls five bytes into the
// fifth step rather than at a step boundary.
const Bytes kLongAscii(37, 'a');  // past the eight-byte steps of the ASCII scan

// In these cases, text with no byte above 0x7F (the empty text included) and text with any
// malformed sequence both come out as Windows1253. UTF-8 is expected where every sequence is well
// formed or the byte-order mark leads.
INSTANTIATE_TEST_SUITE_P(
    Texts, DetectTest,
    ::testing::Values(
        DetectCase{"Empty", "", TextEncoding::Windows1253},
        DetectCase{"AsciiOnly", "plain\r\ntext\n", TextEncoding::Windows1253},
        DetectCase{"Utf8Latin", Utf8(u"café"), TextEncoding::Utf8},
        DetectCase{"Utf8Greek", Utf8(u"Καλημέρα\n"), TextEncoding::Utf8},
        DetectCase{"Utf8CjkAndEmoji", Utf8(u"中文 😀"), TextEncoding::Utf8},
        DetectCase{"Utf8AfterLongAscii", kLongAscii + Utf8(u"é") + kLongAscii,
                   TextEncoding::Utf8},
        DetectCase{"HighestCodePoint", "\xF4\x8F\xBF\xBF", TextEncoding::Utf8},
        DetectCase{"BomOnly", "\xEF\xBB\xBF", TextEncoding::Utf8},
        DetectCase{"BomThenAscii", "\xEF\xBB\xBFtext", TextEncoding::Utf8},
        // The mark says UTF-8 even where a byte after it is no character.
        DetectCase{"BomThenInvalid", "\xEF\xBB\xBF" "caf\xE9", TextEncoding::Utf8},
        DetectCase{"CodePageGreek", CodePage::Encode(u"Καλημέρα"), TextEncoding::Windows1253},
        // "Γ©" in the code page is the UTF-8 of "é": alone it reads as UTF-8, with other Greek
        // letters beside it it cannot.
        DetectCase{"CodePageWithUtf8LikePair", CodePage::Encode(u"Γ© και"),
                   TextEncoding::Windows1253},
        DetectCase{"InvalidAfterLongAscii", kLongAscii + "\xE9" + kLongAscii,
                   TextEncoding::Windows1253},
        DetectCase{"TruncatedAtTheEnd", "caf\xC3", TextEncoding::Windows1253},
        DetectCase{"TruncatedThreeByte", "\xE4\xB8 x", TextEncoding::Windows1253},
        DetectCase{"LoneContinuation", "a\x80z", TextEncoding::Windows1253},
        DetectCase{"OverlongTwoByte", "\xC0\xAF", TextEncoding::Windows1253},
        DetectCase{"OverlongC1", "\xC1\xBF", TextEncoding::Windows1253},
        DetectCase{"OverlongThreeByte", "\xE0\x80\xAF", TextEncoding::Windows1253},
        DetectCase{"OverlongFourByte", "\xF0\x80\x80\xAF", TextEncoding::Windows1253},
        DetectCase{"Surrogate", "\xED\xA0\x80", TextEncoding::Windows1253},
        DetectCase{"PastU10FFFF", "\xF4\x90\x80\x80", TextEncoding::Windows1253},
        DetectCase{"LeadF5", "\xF5\x80\x80\x80", TextEncoding::Windows1253}),
    [](const ::testing::TestParamInfo<DetectCase>& info) { return info.param.name; });

// Every byte value is recoded to UTF-8 and back. The UTF-8 must be valid, must match
// CodePage::Decode, and the return trip must give the 256 bytes unchanged.
TEST(TextRecoding, EveryCodePageByteGoesToUtf8AndBackUnchanged) {
  Bytes all;
  // Bytes 0 to 255 in order, so a mismatch points at the byte value.
  for (int b = 0; b < 256; ++b) all += char(b);
  const std::optional<Bytes> utf8 =
      TextRecoding::Recode(all, TextEncoding::Windows1253, TextEncoding::Utf8);
  ASSERT_TRUE(utf8);
  EXPECT_TRUE(Utf8Text::IsValid(*utf8));
  // CodePage::Decode serves as the independent reference for what each byte means.
  EXPECT_EQ(QString::fromUtf8(utf8->data(), qsizetype(utf8->size())), CodePage::Decode(all));
  EXPECT_EQ(TextRecoding::Recode(*utf8, TextEncoding::Utf8, TextEncoding::Windows1253), all);
}

TEST(TextRecoding, ToTheCodePageRefusesWhatItCannotHoldAndDropsTheByteOrderMark) {
  struct Case {
    Bytes utf8;
    std::optional<Bytes> expected;
  };
  // nullopt means Recode refuses the text. A leading byte-order mark is dropped rather than
  // carried into the code page, and empty input gives empty bytes, not a refusal.
  const Case cases[] = {
      {Utf8(u"Καλημέρα, café?"), std::nullopt},  // é is no character of the code page
      {Utf8(u"Καλημέρα\r\n"), CodePage::Encode(u"Καλημέρα\r\n")},
      {"\xEF\xBB\xBF" + Utf8(u"Γειά"), CodePage::Encode(u"Γειά")},
      {Utf8(u"中"), std::nullopt},
      {Utf8(u"😀"), std::nullopt},
      {"ab\xC3", std::nullopt},  // a byte that is no character
      {"", Bytes()},
  };
  for (const Case& c : cases) {
    // Prints the input bytes with any failure, since the cases have no names.
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(TextRecoding::Recode(c.utf8, TextEncoding::Utf8, TextEncoding::Windows1253),
              c.expected);
  }
}

TEST(TextRecoding, EncodeRefusesWhatTheEncodingCannotHold) {
  EXPECT_EQ(TextRecoding::Encode(u"Σίσυφος", TextEncoding::Windows1253),
            CodePage::Encode(u"Σίσυφος"));
  EXPECT_FALSE(TextRecoding::Encode(u"é", TextEncoding::Windows1253));
  EXPECT_EQ(TextRecoding::Encode(u"é中😀", TextEncoding::Utf8), Utf8(u"é中😀"));
  // 0xD83D is a high surrogate with no low half after it, and the trailing 0 ends the string.
  // UTF-8 encoding must refuse it.
  const char16_t loneHalf[] = {u'a', 0xD83D, u'b', 0};
  EXPECT_FALSE(TextRecoding::Encode(loneHalf, TextEncoding::Utf8));
}

// Fits and FromTyped turn typed text into a format's password bytes. Convert carries existing
// bytes between formats and returns an empty result where the target cannot hold them.
TEST(PasswordText, AgeHoldsAnyCharacterInUtf8AndEncrOnlyTheCodePages) {
  EXPECT_TRUE(PasswordText::Fits(u"café 中😀", FileFormat::kAge));
  EXPECT_FALSE(PasswordText::Fits(u"café", FileFormat::kEncr));
  EXPECT_TRUE(PasswordText::Fits(u"Αλφα-beta 7!", FileFormat::kEncr));
  EXPECT_EQ(PasswordText::FromTyped(u"pässé", FileFormat::kAge), Utf8(u"pässé"));
  EXPECT_EQ(PasswordText::FromTyped(u"Κωδικός", FileFormat::kEncr), CodePage::Encode(u"Κωδικός"));

  // From one format's bytes to another's: always into age, into ".encr" only what fits.
  const Secret greek(CodePage::Encode(u"Κωδικός"));
  EXPECT_EQ(PasswordText::Convert(greek, FileFormat::kEncr, FileFormat::kAge)->bytes(),
            Utf8(u"Κωδικός"));
  EXPECT_EQ(PasswordText::Convert(Secret(Utf8(u"Κωδικός")), FileFormat::kAge, FileFormat::kEncr)
                ->bytes(),
            greek.bytes());
  // é has no place in the code page, so the conversion into ".encr" yields nothing.
  EXPECT_FALSE(PasswordText::Convert(Secret(Utf8(u"é")), FileFormat::kAge, FileFormat::kEncr));
  // Into kPlain the bytes pass through as they are.
  EXPECT_EQ(PasswordText::Convert(greek, FileFormat::kEncr, FileFormat::kPlain)->bytes(),
            greek.bytes());
}

// The same Greek text is run in both encodings. The document's encoding must follow what Detect
// finds in the text the decryption produced, not anything fixed by the file's name.
TEST(DocumentEncoding, ADecryptionFindsTheEncodingOfTheTextItGives) {
  const Secret key(CodePage::Encode(u"κλειδί"));
  for (const Bytes& plain : {Utf8(u"Καλημέρα"), CodePage::Encode(u"Καλημέρα")}) {
    Document document;
    document.Load(QStringLiteral("/tmp/notes.encr"));
    Bytes cipher;
    // AddKeyStream applies the key to the plain text to make the file's bytes; DecryptShownText is
    // expected to undo it.
    AddKeyStream(plain, key.bytes(), cipher);
    ShownText shown(cipher);
    ASSERT_TRUE(document.DecryptShownText(shown, key));
    EXPECT_EQ(shown.Text(), plain);
    EXPECT_EQ(document.Encoding(), Utf8Text::Detect(plain));
    // An empty password gives the file's bytes back, in the encoding found in them.
    ASSERT_TRUE(document.DecryptShownText(shown, Secret()));
    EXPECT_EQ(shown.Text(), cipher);
    EXPECT_EQ(document.Encoding(), Utf8Text::Detect(cipher));
  }
}

// The document starts with a code-page password for ".encr". Once it is saved as age, both the
// decryption password and the password to write are the UTF-8 bytes given with the save.
TEST(DocumentEncoding, SavedAsAnotherFormatKeepsTheDecryptionPasswordInItsBytes) {
  Document document;
  document.NameMissingFile(QStringLiteral("/tmp/notes.encr"), Secret(CodePage::Encode(u"Κωδικός")));
  document.Saved(QStringLiteral("/tmp/notes.age"), FileFormat::kAge,
                 Secret(Utf8(u"Κωδικός")));
  EXPECT_EQ(document.DecryptionPassword().bytes(), Utf8(u"Κωδικός"));
  EXPECT_EQ(document.PasswordToWrite(FileFormat::kAge).bytes(), Utf8(u"Κωδικός"));
}

// Egyptian Arabic writes its own digits: a UTF-8 document takes them as the locale has them,
// the code page its 0-9.
TEST(TimeDateStampEncoding, Utf8TakesTheLocalesFormAsItIs) {
  const QLocale arabic(QLocale::Arabic, QLocale::Egypt);
  // 21:05:09 puts a nine in the seconds, so the locale's own digits must show the Arabic-Indic
  // nine.
  const QDateTime when(QDate(2026, 3, 4), QTime(21, 5, 9));
  const QString utf8 = TimeDateStamp(when, arabic, TextEncoding::Utf8);
  // The expected UTF-8 stamp is the long time format without its zone, a space, then the short
  // date, all in the locale's own digits.
  EXPECT_EQ(utf8, arabic.toString(when.time(),
                                  TimeFormatWithoutZone(arabic.timeFormat(QLocale::LongFormat))) +
                      u' ' + arabic.toString(when.date(), arabic.dateFormat(QLocale::ShortFormat)));
  EXPECT_TRUE(utf8.contains(QChar(0x0669)));  // ARABIC-INDIC DIGIT NINE
  // The code-page stamp must carry no Arabic-Indic digit and must encode into Windows1253 without
  // refusal.
  const QString codePage = TimeDateStamp(when, arabic, TextEncoding::Windows1253);
  EXPECT_FALSE(codePage.contains(QChar(0x0669)));
  EXPECT_TRUE(TextRecoding::Encode(codePage, TextEncoding::Windows1253));
}
