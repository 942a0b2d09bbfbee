// The age format: its building blocks against published vectors, round trips at the sizes where
// the chunking changes, and a fault at a time in every part of a file.
#include <gtest/gtest.h>
#include <sodium.h>

#include <QString>
#include <functional>
#include <ostream>

#include "core/AgeArmor.h"
#include "core/AgeFormat.h"
#include "core/AgeHeader.h"
#include "core/AgeStream.h"
#include "core/Base64.h"
#include "core/CodePage.h"
#include "core/Hkdf.h"

namespace kestrove {
// gtest prints a status through this operator when an expectation fails. int(s) picks the name, so
// the array must list the names in the order AgeStatus declares them.
std::ostream& operator<<(std::ostream& os, AgeStatus s) {
  const char* names[] = {"Ok", "WrongPassword", "Damaged", "Unsupported", "NotForPassword"};
  return os << names[int(s)];
}
// The same kind of printer for the header reader's result. Its names follow AgeHeaderRead's
// declaration order.
std::ostream& operator<<(std::ostream& os, AgeHeaderRead r) {
  const char* names[] = {"Ok", "Malformed", "UnsupportedVersion"};
  return os << names[int(r)];
}
}  // namespace kestrove

using namespace kestrove;

namespace {

// Several cases below assume this value is 10. The WorkFactorOf test searches for " 10\n", and the
// salt-size faults write "10" literally. The fault test also compares the stanza line with
// std::to_string(kFast). Changing it means changing those as well.
constexpr int kFast = 10;  // scrypt in about a millisecond; the default is tested once
// Plaintext chunk size of the payload stream. A sealed chunk adds the 16-byte Poly1305 tag that
// SealChunk's output also carries, so three full sealed chunks span 3 * 65552 bytes.
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::size_t kSealedChunk = kChunk + 16;

// The two passwords differ only by one trailing character, so a WrongPassword result cannot come
// from inputs that are far apart.
const Secret kPassword("correct horse battery staple");
const Secret kWrongPassword("correct horse battery stapler");

// Reads two hex digits per byte; for example "0b0c" gives the bytes 0x0b and 0x0c. The loop needs
// i + 1 < size, so a lone trailing digit is dropped. A non-hex pair throws from std::stoi.
std::string FromHex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// Both ends are included, so Range(0x00, 0x0c) is 13 bytes and Range(0, 255) is all 256 byte
// values.
std::string Range(int from, int to) {  // the bytes from..to inclusive
  std::string out;
  for (int b = from; b <= to; ++b) out += char(b);
  return out;
}

// Every byte value, over and over, shifted on each round so chunks differ.
Bytes Pattern(std::size_t size) {
  // Byte i is (i + i / 256) mod 256. Bytes 0..255 are 0..255, byte 256 is 1, byte 257 is 2, so
  // each 256-byte round starts one value higher than the last.
  Bytes out(size, '\0');
  for (std::size_t i = 0; i < size; ++i) out[i] = char((i + i / 256) & 0xFF);
  return out;
}

// Builds a file with the given defaults and records a non-fatal failure if Encrypt refuses. The
// returned bytes then hold whatever Encrypt left in the initially empty string.
Bytes Encrypted(std::string_view plaintext, bool armored = false, int workFactor = kFast,
                const Secret& password = kPassword) {
  Bytes file;
  EXPECT_TRUE(AgeFormat::Encrypt(plaintext, password, armored, file, workFactor));
  return file;
}

// The header length is the offset at which the 16-byte payload nonce begins. The round-trip size
// check and the fresh-nonce test both take the nonce at this offset.
std::size_t HeaderLength(const Bytes& binary) {
  AgeHeader header;
  EXPECT_EQ(ReadAgeHeader(binary, header), AgeHeaderRead::Ok);
  return header.length;
}

}  // namespace

// ---- HKDF-SHA-256 against RFC 5869, appendix A, test cases 1 to 3 ----

struct HkdfCase {
  // name serves both PrintTo and the generated test name. The length of okmHex sets how many
  // output bytes HKDF is asked for.
  const char* name;
  friend void PrintTo(const HkdfCase& c, std::ostream* os) { *os << c.name; }
  std::string ikm, salt, info, okmHex;
};

class HkdfVectors : public testing::TestWithParam<HkdfCase> {};

// okm is sized from the expected vector, so the requested output length matches each case's length
// exactly.
TEST_P(HkdfVectors, MatchRfc5869) {
  const HkdfCase& c = GetParam();
  const std::string expected = FromHex(c.okmHex);
  std::string okm(expected.size(), '\0');
  ASSERT_TRUE(HkdfSha256(c.ikm, c.salt, c.info, reinterpret_cast<std::uint8_t*>(okm.data()),
                         okm.size()));
  EXPECT_EQ(okm, expected);
}

// The name lambda turns each case's name into the gtest parameter name. Names must stay unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rfc5869, HkdfVectors,
    testing::Values(
        HkdfCase{"basic", std::string(22, '\x0b'), Range(0x00, 0x0c), Range(0xf0, 0xf9),
                 "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b8"
                 "87185865"},
        HkdfCase{"long_inputs", Range(0x00, 0x4f), Range(0x60, 0xaf), Range(0xb0, 0xff),
                 "b11e398dc80327a1c8e7f78c596a49344f012eda2d4efad8a050cc4c19afa97c59045a99cac7"
                 "827271cb41c65e590e09da3275600c2f09b8367793a9aca3db71cc30c58179ec3e87c14c01d5"
                 "c1f3434f1d87"},
        HkdfCase{"empty_salt_and_info", std::string(22, '\x0b'), "", "",
                 "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d9d201395faa4"
                 "b61a96c8"}),
    [](const auto& info) { return std::string(info.param.name); });

// HKDF-SHA-256 can give at most 255 blocks of 32 bytes, which is 8160 bytes. One byte more, 8161,
// must be refused, while exactly 8160 succeeds.
TEST(Hkdf, RefusesMoreThan255Blocks) {
  std::string out(255 * 32 + 1, '\0');
  EXPECT_FALSE(HkdfSha256("k", "", "", reinterpret_cast<std::uint8_t*>(out.data()), out.size()));
  EXPECT_TRUE(HkdfSha256("k", "", "", reinterpret_cast<std::uint8_t*>(out.data()), 255 * 32));
}

// ---- canonical base64 ----

struct Base64Case {
  // padding decides whether '=' is required or forbidden. value is the expected decoded bytes and
  // is only checked when valid is true.
  const char* name;
  friend void PrintTo(const Base64Case& c, std::ostream* os) { *os << c.name; }
  std::string text;
  Base64::Padding padding;
  bool valid;
  std::string value;
};

class CanonicalBase64 : public testing::TestWithParam<Base64Case> {};

// Valid cases are also re-encoded. A text that decodes but encodes differently would fail here,
// which proves only one spelling is accepted.
TEST_P(CanonicalBase64, AcceptsOnlyTheOneSpelling) {
  const Base64Case& c = GetParam();
  Bytes out;
  EXPECT_EQ(Base64::DecodeCanonical(c.text, c.padding, out), c.valid);
  if (c.valid) {
    EXPECT_EQ(out, c.value);
    EXPECT_EQ(Base64::Encode(out, c.padding), c.text);
  }
}

using P = Base64::Padding;
// "Zg" and "Zh" differ only in the lowest bit of their last 6-bit group. After one decoded byte, 4
// bits are spare: "Zg" leaves 0000 and gives "f", while "Zh" leaves 0001 and must be refused.
INSTANTIATE_TEST_SUITE_P(
    Rfc4648, CanonicalBase64,
    testing::Values(Base64Case{"empty", "", P::None, true, ""},
                    Base64Case{"one_byte", "Zg", P::None, true, "f"},
                    Base64Case{"three_bytes", "Zm9v", P::None, true, "foo"},
                    Base64Case{"spare_bits_set", "Zh", P::None, false, ""},
                    Base64Case{"padding_where_none_belongs", "Zg==", P::None, false, ""},
                    Base64Case{"padded", "Zg==", P::Required, true, "f"},
                    Base64Case{"padding_missing", "Zg", P::Required, false, ""},
                    Base64Case{"padding_short", "Zg=", P::Required, false, ""},
                    Base64Case{"padded_spare_bits_set", "Zh==", P::Required, false, ""},
                    Base64Case{"lone_character", "Z", P::None, false, ""},
                    Base64Case{"space_inside", "Zm9 v", P::None, false, ""},
                    Base64Case{"line_feed_at_end", "Zm9v\n", P::None, false, ""},
                    Base64Case{"url_alphabet", "Zm-_", P::None, false, ""},
                    Base64Case{"byte_above_ascii", "\xd9Wd+", P::None, false, ""},
                    Base64Case{"padding_inside", "Zg==Zm9v", P::Required, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- round trips ----

struct SizeCase {
  // size is the plaintext length and chunks is the expected chunk count. Empty plaintext still
  // takes one chunk, and exactly kChunk stays one chunk because a last chunk may be full.
  std::size_t size;
  std::size_t chunks;
};

// Each parameter pairs a size case with the armored flag, so every size runs both binary and
// armored.
class AgeRoundTrip : public testing::TestWithParam<std::tuple<SizeCase, bool>> {};

// A worked example for 3 * kChunk + 5: 196613 plaintext bytes in 4 chunks give a binary of header
// + 16 + 196613 + 64 bytes.
TEST_P(AgeRoundTrip, DecryptsWhatItEncryptedInTheExpectedChunks) {
  const auto [sizes, armored] = GetParam();
  const Bytes plain = Pattern(sizes.size);
  const Bytes file = Encrypted(plain, armored);
  EXPECT_TRUE(AgeFormat::LooksLikeAge(file));
  EXPECT_EQ(AgeArmor::LooksArmored(file), armored);

  // The size arithmetic only holds for the binary form, so armored files are decoded first.
  // Decrypt below still gets the armored text as written.
  Bytes binary = file;
  if (armored) {
    ASSERT_TRUE(AgeArmor::Decode(file, binary));
  }
  // header, 16-byte nonce, then every chunk with its 16-byte tag
  EXPECT_EQ(binary.size(), HeaderLength(binary) + 16 + sizes.size + 16 * sizes.chunks);

  const AgeDecryption result = AgeFormat::Decrypt(file, kPassword);
  ASSERT_EQ(result.status, AgeStatus::Ok);
  EXPECT_EQ(result.plaintext, plain);
  EXPECT_EQ(result.armored, armored);
  EXPECT_EQ(result.workFactor, kFast);
}

// The sizes sit on both sides of each chunk boundary: kChunk - 1, kChunk and kChunk + 1. The last
// size adds a short fourth chunk.
INSTANTIATE_TEST_SUITE_P(
    ChunkEdges, AgeRoundTrip,
    testing::Combine(testing::Values(SizeCase{0, 1}, SizeCase{1, 1}, SizeCase{kChunk - 1, 1},
                                     SizeCase{kChunk, 1}, SizeCase{kChunk + 1, 2},
                                     SizeCase{2 * kChunk, 2}, SizeCase{3 * kChunk + 5, 4}),
                     testing::Bool()),
    [](const auto& info) {
      // The size alone repeats across the two armored values, so the suffix keeps the names
      // unique.
      return std::to_string(std::get<0>(info.param).size) +
             (std::get<1>(info.param) ? "_armored" : "_binary");
    });

// Encrypt without a work factor uses the default. In the stanza, argument 0 is the type, argument
// 1 the salt and argument 2 the factor in decimal.
TEST(AgeFormat, DefaultWorkFactorIs18AndOpens) {
  Bytes file;
  ASSERT_TRUE(AgeFormat::Encrypt("text", kPassword, false, file));
  AgeHeader header;
  ASSERT_EQ(ReadAgeHeader(file, header), AgeHeaderRead::Ok);
  ASSERT_EQ(header.stanzas.size(), 1u);
  EXPECT_EQ(header.stanzas[0].arguments[0], "scrypt");
  EXPECT_EQ(header.stanzas[0].arguments[2], "18");
  const AgeDecryption result = AgeFormat::Decrypt(file, kPassword);
  EXPECT_EQ(result.status, AgeStatus::Ok);
  EXPECT_EQ(result.workFactor, 18);
  EXPECT_EQ(result.plaintext, "text");
}

// Each encryption draws new random values. The salt, the wrapped key in the stanza body, the
// 16-byte nonce after the header and the sealed chunks must all differ even for identical text and
// password.
TEST(AgeFormat, EverySaveHasAFreshSaltFileKeyAndNonce) {
  const Bytes a = Encrypted("same text"), b = Encrypted("same text");
  AgeHeader ha, hb;
  ASSERT_EQ(ReadAgeHeader(a, ha), AgeHeaderRead::Ok);
  ASSERT_EQ(ReadAgeHeader(b, hb), AgeHeaderRead::Ok);
  EXPECT_NE(ha.stanzas[0].arguments[1], hb.stanzas[0].arguments[1]);  // salt
  EXPECT_NE(ha.stanzas[0].body, hb.stanzas[0].body);                  // wrapped file key
  EXPECT_NE(a.substr(ha.length, 16), b.substr(hb.length, 16));        // payload nonce
  EXPECT_NE(a.substr(ha.length + 16), b.substr(hb.length + 16));
}

// The armored flag is still reported when the password is wrong. An empty Secret is treated like
// any other wrong password, not as a separate error.
TEST(AgeFormat, WrongPasswordIsToldApartAndGivesNothing) {
  for (bool armored : {false, true}) {
    const AgeDecryption result = AgeFormat::Decrypt(Encrypted("secret", armored), kWrongPassword);
    EXPECT_EQ(result.status, AgeStatus::WrongPassword);
    EXPECT_TRUE(result.plaintext.empty());
    EXPECT_EQ(result.armored, armored);
    EXPECT_EQ(AgeFormat::Decrypt(Encrypted("secret", armored), Secret()).status,
              AgeStatus::WrongPassword);
  }
}

// Decrypt's third argument is the highest work factor the caller accepts. 12 above a limit of 11
// is Unsupported without running scrypt, and a limit equal to the file's factor opens it.
TEST(AgeFormat, WorkFactorAboveTheCallersLimitIsNotComputed) {
  const Bytes file = Encrypted("x", false, 12);
  EXPECT_EQ(AgeFormat::Decrypt(file, kPassword, 11).status, AgeStatus::Unsupported);
  EXPECT_EQ(AgeFormat::Decrypt(file, kPassword, 12).status, AgeStatus::Ok);
}

// What opening would cost, read before any password is asked for; 0 for what scrypt would not
// run on.
TEST(AgeFormat, WorkFactorOfReadsTheHeaderOnly) {
  // Raises the factor by rewriting the " 10\n" that ends the stanza line, which only works while
  // kFast is 10.
  Bytes above = Encrypted("text", false, kFast);
  above.replace(above.find(" 10\n"), 4, " 40\n");
  // WorkFactorOf reads the header without any password. A factor above what Decrypt accepts is
  // still returned as written (40), while text that is not age, a cut header or armor without its
  // end line all give 0.
  const struct {
    const char* what;
    Bytes file;
    int workFactor;
  } cases[] = {
      {"binary", Encrypted("text", false, kFast), kFast},
      {"armored", Encrypted("text", true, 1), 1},
      {"above the limit", above, 40},
      {"not age", "plain text", 0},
      {"header cut short", Encrypted("text").substr(0, 30), 0},
      {"armor without its end", Encrypted("text", true).substr(0, 60), 0},
  };
  // SCOPED_TRACE tags each failure with its case name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AgeFormat::WorkFactorOf(c.file), c.workFactor);
  }
}

// Work factors 0 and 23 are refused, as is an empty password. Factors 1, 10, 12 and 18 succeed
// elsewhere in this file. A refused call must leave the output string as it was.
TEST(AgeFormat, EncryptRefusesAnEmptyPasswordAndWorkFactorsOutOfRange) {
  Bytes out = "untouched";
  EXPECT_FALSE(AgeFormat::Encrypt("x", Secret(), false, out, kFast));
  EXPECT_FALSE(AgeFormat::Encrypt("x", kPassword, false, out, 0));
  EXPECT_FALSE(AgeFormat::Encrypt("x", kPassword, false, out, 23));
  EXPECT_EQ(out, "untouched");
}

// This is only a sniff of the start of the content. A v2 header passes here even though Decrypt
// calls it Unsupported. Leading white space, including CRLF, is allowed before the armor line but
// not before the binary header.
TEST(AgeFormat, LooksLikeAgeByContentOnly) {
  EXPECT_TRUE(AgeFormat::LooksLikeAge("age-encryption.org/v1\n"));
  EXPECT_TRUE(AgeFormat::LooksLikeAge("age-encryption.org/v2 anything"));
  EXPECT_TRUE(AgeFormat::LooksLikeAge("-----BEGIN AGE ENCRYPTED FILE-----\n"));
  EXPECT_TRUE(AgeFormat::LooksLikeAge(" \r\n-----BEGIN AGE ENCRYPTED FILE-----\r\n"));
  EXPECT_FALSE(AgeFormat::LooksLikeAge("age-encryption.org"));
  EXPECT_FALSE(AgeFormat::LooksLikeAge("x age-encryption.org/v1\n"));
  EXPECT_FALSE(AgeFormat::LooksLikeAge("-----BEGIN PGP MESSAGE-----\n"));
  EXPECT_FALSE(AgeFormat::LooksLikeAge(""));
}

// Password bytes in the editor's code page are decoded through CodePage and re-encoded as UTF-8.
// The check runs over all 256 byte values, so no byte is dropped or mapped differently from
// CodePage::Decode.
TEST(AgeFormat, CodePagePasswordsBecomeUtf8) {
  const QString greek = QStringLiteral("Καλημέρα κόσμε");
  const Secret utf8 = AgeFormat::PasswordFromCodePage(Secret(CodePage::Encode(greek)));
  EXPECT_EQ(utf8.bytes(), greek.toUtf8().toStdString());
  const Bytes all = Range(0, 255);
  EXPECT_EQ(AgeFormat::PasswordFromCodePage(Secret(all)).bytes(),
            CodePage::Decode(all).toUtf8().toStdString());
  // The same password typed in the editor or given as UTF-8 opens the same file.
  const Bytes file = Encrypted("κείμενο", false, kFast, utf8);
  EXPECT_EQ(AgeFormat::Decrypt(file, Secret(greek.toUtf8().toStdString())).status, AgeStatus::Ok);
}

// ---- one fault at a time in the header ----

namespace {

// A binary file cut into its header lines and the payload, to change one of them.
struct Parts {
  // The four header lines are held without their line feeds, and the payload holds the nonce and
  // chunks. Join puts back exactly one line feed after each line, so an unchanged Parts rebuilds
  // the file byte for byte.
  std::string version, arguments, body, mac, payload;
  std::string Join() const {
    return version + "\n" + arguments + "\n" + body + "\n" + mac + "\n" + payload;
  }
};

// Assumes one stanza whose body fits on a single line, as the 32-byte scrypt body does in 43
// characters. Each line ends at the next line feed after the previous one.
Parts Split(const Bytes& file) {
  Parts p;
  std::size_t at = 0;
  for (std::string* line : {&p.version, &p.arguments, &p.body, &p.mac}) {
    const std::size_t end = file.find('\n', at);
    *line = file.substr(at, end - at);
    at = end + 1;
  }
  p.payload = file.substr(at);
  return p;
}

// The same base64 with the last character's spare bits changed: a non-canonical spelling.
std::string SpareBitsSet(std::string b64) {
  const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  char& last = b64.back();
  last = alphabet[alphabet.find(last) ^ 1];
  return b64;
}

// The prefix "-> scrypt " is 10 characters, which is why the fault test takes the salt at column
// 10. Its 22 characters are the unpadded base64 of 16 bytes.
std::string ScryptArguments(const std::string& salt, const std::string& workFactor) {
  return "-> scrypt " + salt + " " + workFactor;
}

std::string Unpadded(const std::string& bytes) { return Base64::Encode(bytes, P::None); }

std::string Repeated(std::string_view text, std::size_t times) {
  std::string out;
  out.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// apply edits the split file, given the original salt. read is the expected ReadAgeHeader result.
// status is expected alike from Inspect and from Decrypt with either password.
struct HeaderFault {
  const char* name;
  friend void PrintTo(const HeaderFault& c, std::ostream* os) { *os << c.name; }
  std::function<void(Parts&, const std::string& salt)> apply;
  AgeHeaderRead read;  // what the header reader makes of it
  AgeStatus status;    // what Decrypt says, with the right password and with a wrong one
};

class AgeHeaderFaults : public testing::TestWithParam<HeaderFault> {};

}  // namespace

// The ASSERT below confirms the untouched stanza line is exactly the expected one. This keeps the
// column-10 salt slice and the faults' edit positions valid.
TEST_P(AgeHeaderFaults, AreRefusedBeforeThePasswordIsTried) {
  const HeaderFault& fault = GetParam();
  Parts parts = Split(Encrypted("payload"));
  const std::string salt = parts.arguments.substr(10, 22);
  ASSERT_EQ(parts.arguments, ScryptArguments(salt, std::to_string(kFast)));
  fault.apply(parts, salt);
  const Bytes file = parts.Join();
  AgeHeader header;
  EXPECT_EQ(ReadAgeHeader(file, header), fault.read);
  // Known from the header alone, binary or armored, before any password is asked for.
  EXPECT_EQ(AgeFormat::Inspect(file), fault.status);
  // Wrapping the altered binary in armor sends the same header through the armored path. The
  // status must not depend on the wrapping.
  EXPECT_EQ(AgeFormat::Inspect(AgeArmor::Encode(file)), fault.status);
  // Refused before the stanza is unwrapped: a wrong password cannot make it WrongPassword.
  for (const Secret* password : {&kPassword, &kWrongPassword}) {
    // Both passwords must give the fault's status. If the stanza were unwrapped first, the wrong
    // password would turn these into WrongPassword.
    const AgeDecryption result = AgeFormat::Decrypt(file, *password);
    EXPECT_EQ(result.status, fault.status);
    EXPECT_TRUE(result.plaintext.empty());
  }
}

using R = AgeHeaderRead;
using S = AgeStatus;
// An arguments line with one 43-character argument (32 bytes unpadded) and a body line of 43
// characters: a well-formed stanza that is not scrypt.
const std::string kOtherStanza = "-> X25519 " + std::string(43, 'A') + "\n" + std::string(43, 'A');

INSTANTIATE_TEST_SUITE_P(
    OneFaultEach, AgeHeaderFaults,
    testing::Values(
        HeaderFault{"version_2", [](Parts& p, auto&) { p.version = "age-encryption.org/v2"; },
                    R::UnsupportedVersion, S::Unsupported},
        HeaderFault{"version_empty", [](Parts& p, auto&) { p.version = "age-encryption.org/"; },
                    R::Malformed, S::Damaged},
        HeaderFault{"version_with_cr", [](Parts& p, auto&) { p.version += "\r"; }, R::Malformed,
                    S::Damaged},
        HeaderFault{"no_stanza",
                    [](Parts& p, auto&) {
                      // Moves the MAC line up into the stanza's place, so the version line is
                      // followed directly by "---" with no stanza between.
                      p.arguments = p.mac;
                      // The two emptied parts become blank lines after the MAC line. The header is
                      // already refused by then, so they never matter.
                      p.body = p.mac = "";
                    },
                    R::Malformed, S::Damaged},
        HeaderFault{"arrow_without_space",
                    [](Parts& p, auto&) { p.arguments.erase(2, 1); }, R::Malformed, S::Damaged},
        HeaderFault{"two_spaces_between_arguments",
                    [](Parts& p, auto&) { p.arguments.insert(9, " "); }, R::Malformed,
                    S::Damaged},
        HeaderFault{"space_after_last_argument", [](Parts& p, auto&) { p.arguments += " "; },
                    R::Malformed, S::Damaged},
        HeaderFault{"control_character_in_argument",
                    [](Parts& p, auto&) { p.arguments += "\t"; }, R::Malformed, S::Damaged},
        HeaderFault{"body_line_of_65_columns",
                    [](Parts& p, auto&) { p.body = std::string(65, 'A'); }, R::Malformed,
                    S::Damaged},
        HeaderFault{"full_body_line_without_final_line",
                    [](Parts& p, auto&) { p.body = std::string(64, 'A'); }, R::Malformed,
                    S::Damaged},
        HeaderFault{"body_not_canonical", [](Parts& p, auto&) { p.body = SpareBitsSet(p.body); },
                    R::Malformed, S::Damaged},
        HeaderFault{"body_padded", [](Parts& p, auto&) { p.body += "="; }, R::Malformed,
                    S::Damaged},
        HeaderFault{"mac_mark_without_space", [](Parts& p, auto&) { p.mac.erase(3, 1); },
                    R::Malformed, S::Damaged},
        HeaderFault{"mac_one_column_short", [](Parts& p, auto&) { p.mac.pop_back(); },
                    R::Malformed, S::Damaged},
        HeaderFault{"mac_not_canonical", [](Parts& p, auto&) { p.mac = SpareBitsSet(p.mac); },
                    R::Malformed, S::Damaged},
        HeaderFault{"mac_line_with_cr", [](Parts& p, auto&) { p.mac += "\r"; }, R::Malformed,
                    S::Damaged},
        HeaderFault{"unknown_line_before_mac", [](Parts& p, auto&) { p.body += "\n# note"; },
                    R::Malformed, S::Damaged},
        // Well-formed headers whose scrypt stanza breaks the recipient's rules.
        HeaderFault{"two_arguments", [](Parts& p, auto& salt) { p.arguments = "-> scrypt " + salt; },
                    R::Ok, S::Damaged},
        HeaderFault{"four_arguments", [](Parts& p, auto&) { p.arguments += " extra"; }, R::Ok,
                    S::Damaged},
        HeaderFault{"salt_of_15_bytes",
                    [](Parts& p, auto&) {
                      // 15 bytes are 20 base64 characters. The header stays well formed (Ok), but
                      // the scrypt recipient wants exactly 16 bytes, so Decrypt reports Damaged.
                      p.arguments = ScryptArguments(Unpadded(std::string(15, 's')), "10");
                    },
                    R::Ok, S::Damaged},
        HeaderFault{"salt_of_17_bytes",
                    [](Parts& p, auto&) {
                      // 17 bytes are 23 characters, one more than a 16-byte salt would take.
                      p.arguments = ScryptArguments(Unpadded(std::string(17, 's')), "10");
                    },
                    R::Ok, S::Damaged},
        HeaderFault{"salt_not_canonical",
                    [](Parts& p, auto& salt) {
                      // The 22-character salt has 4 spare bits. Setting one keeps the salt's bytes
                      // but makes the spelling non-canonical, which is refused.
                      p.arguments = ScryptArguments(SpareBitsSet(salt), "10");
                    },
                    R::Ok, S::Damaged},
        HeaderFault{"salt_padded",
                    [](Parts& p, auto& salt) { p.arguments = ScryptArguments(salt + "==", "10"); },
                    R::Ok, S::Damaged},
        HeaderFault{"work_factor_leading_zero",
                    [](Parts& p, auto& salt) { p.arguments = ScryptArguments(salt, "010"); },
                    R::Ok, S::Damaged},
        HeaderFault{"work_factor_zero",
                    [](Parts& p, auto& salt) { p.arguments = ScryptArguments(salt, "0"); }, R::Ok,
                    S::Damaged},
        HeaderFault{"work_factor_signed",
                    [](Parts& p, auto& salt) { p.arguments = ScryptArguments(salt, "+10"); },
                    R::Ok, S::Damaged},
        HeaderFault{"work_factor_not_decimal",
                    [](Parts& p, auto& salt) { p.arguments = ScryptArguments(salt, "1e1"); },
                    R::Ok, S::Damaged},
        HeaderFault{"work_factor_23",
                    [](Parts& p, auto& salt) { p.arguments = ScryptArguments(salt, "23"); }, R::Ok,
                    S::Unsupported},
        HeaderFault{"work_factor_enormous",
                    [](Parts& p, auto& salt) {
                      // A number far past any integer type is expected to be Unsupported, just
                      // like 23. It is not treated as a syntax fault.
                      p.arguments = ScryptArguments(salt, "99999999999999999999999");
                    },
                    R::Ok, S::Unsupported},
        HeaderFault{"body_of_31_bytes",
                    [](Parts& p, auto&) { p.body = Unpadded(std::string(31, 'b')); }, R::Ok,
                    S::Damaged},
        HeaderFault{"body_of_33_bytes",
                    [](Parts& p, auto&) { p.body = Unpadded(std::string(33, 'b')); }, R::Ok,
                    S::Damaged},
        // A scrypt stanza stands alone: the header reader stops at the second stanza.
        HeaderFault{"another_stanza_after_scrypt",
                    [](Parts& p, auto&) { p.body += "\n" + kOtherStanza; }, R::Malformed,
                    S::Damaged},
        HeaderFault{"another_stanza_before_scrypt",
                    [](Parts& p, auto&) { p.arguments = kOtherStanza + "\n" + p.arguments; },
                    R::Malformed, S::Damaged},
        HeaderFault{"second_scrypt_stanza",
                    [](Parts& p, auto&) { p.body += "\n" + p.arguments + "\n" + p.body; },
                    R::Malformed, S::Damaged},
        // Files for a key: well formed, but no password opens them.
        HeaderFault{"only_a_key_stanza",
                    [](Parts& p, auto&) {
                      // Keeps only the X25519 arguments line; the original scrypt body line then
                      // serves as its body. The result is a well-formed header with no scrypt
                      // stanza, so no password applies.
                      p.arguments = kOtherStanza.substr(0, kOtherStanza.find('\n'));
                    },
                    R::Ok, S::NotForPassword},
        HeaderFault{"stanza_type_in_other_case",
                    [](Parts& p, auto&) { p.arguments.replace(3, 6, "Scrypt"); }, R::Ok,
                    S::NotForPassword},
        HeaderFault{"a_thousand_key_stanzas",
                    [](Parts& p, auto&) {
                      // Each "-> a\n\n" is a stanza with an empty body line. Join adds one more
                      // "-> a" whose body is the emptied body part, making 1001 stanzas, each of 6
                      // bytes.
                      p.arguments = Repeated("-> a\n\n", 1000) + "-> a";
                      // Emptying the body makes Join write an empty line as the last stanza's
                      // body.
                      p.body = "";
                    },
                    R::Ok, S::NotForPassword},
        // The same past the header's limit of 1 MiB: the reader stops there.
        HeaderFault{"key_stanzas_past_the_header_limit",
                    [](Parts& p, auto&) {
                      // 6-byte stanzas, one more than fit in kMaxAgeHeaderSize. For a limit of
                      // 1048576, that is 174763 stanzas or 1048578 bytes, two past the limit, so
                      // the reader gives up as Malformed.
                      p.arguments = Repeated("-> a\n\n", kMaxAgeHeaderSize / 6 + 1) + "-> a";
                      p.body = "";
                    },
                    R::Malformed, S::Damaged}),
    [](const auto& info) { return std::string(info.param.name); });

// A MAC of 32 made-up bytes. The right password unwraps the file key and then the MAC check fails,
// giving Damaged. A wrong password already fails at unwrapping, giving WrongPassword, so the
// stanza is opened before the MAC is checked.
TEST(AgeFormat, WrongMacIsDamagedWithTheRightPassword) {
  Parts parts = Split(Encrypted("payload"));
  parts.mac = "--- " + Unpadded(std::string(32, 'm'));
  EXPECT_EQ(AgeFormat::Decrypt(parts.Join(), kPassword).status, AgeStatus::Damaged);
  EXPECT_EQ(AgeFormat::Decrypt(parts.Join(), kWrongPassword).status, AgeStatus::WrongPassword);
}

// ---- one fault at a time in the armor ----

namespace {

// apply rewrites the armored text. status is what Decrypt must report with the right password.
struct ArmorFault {
  const char* name;
  friend void PrintTo(const ArmorFault& c, std::ostream* os) { *os << c.name; }
  std::function<std::string(std::string)> apply;
  AgeStatus status;
};

class AgeArmorFaults : public testing::TestWithParam<ArmorFault> {};

// The search resumes after the inserted text. A replacement that contains the searched text, as
// "\r\n" contains "\n", is therefore not replaced again.
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
    s.replace(at, from.size(), to);
  return s;
}

// The armored file's lines: begin, base64 lines, end.
std::vector<std::string> Lines(const std::string& text) {
  // Only lines ended by a line feed are kept. Text after the last line feed is dropped, so for an
  // armored file this gives begin line, body lines and end line.
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

// Every line gets a line feed, so the text always ends with one, even after the end line was
// removed.
std::string Unlines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

}  // namespace

TEST_P(AgeArmorFaults, AreRefusedOrTolerated) {
  // 200 bytes of text make a binary file whose length is not a multiple of 3: padded base64.
  const Bytes armored = Encrypted(Pattern(200), true);
  ASSERT_NE(armored.find("=\n-----END"), std::string::npos);
  ASSERT_GE(Lines(armored).size(), 5u);
  const AgeDecryption result = AgeFormat::Decrypt(GetParam().apply(armored), kPassword);
  EXPECT_EQ(result.status, GetParam().status);
  // Plaintext is compared only when the fault is one the armor tolerates.
  if (result.status == AgeStatus::Ok) {
    EXPECT_EQ(result.plaintext, Pattern(200));
  }
}

// White space around the armor, CRLF line ends and a missing final line feed are tolerated. Any
// other text, a changed label or a deviation in line layout or base64 spelling is Damaged.
INSTANTIATE_TEST_SUITE_P(
    OneFaultEach, AgeArmorFaults,
    testing::Values(
        ArmorFault{"white_space_before", [](std::string a) { return " \t\r\n\n" + a; }, S::Ok},
        ArmorFault{"white_space_after", [](std::string a) { return a + "\r\n \n\t"; }, S::Ok},
        ArmorFault{"crlf_line_ends", [](std::string a) { return ReplaceAll(a, "\n", "\r\n"); },
                   S::Ok},
        ArmorFault{"no_line_end_after_end_line",
                   [](std::string a) {
                     // Removes only the final line feed after the end line.
                     a.pop_back();
                     return a;
                   },
                   S::Ok},
        ArmorFault{"text_before", [](std::string a) { return "Subject: x\n" + a; }, S::Damaged},
        ArmorFault{"text_after", [](std::string a) { return a + "x"; }, S::Damaged},
        ArmorFault{"end_line_missing",
                   [](std::string a) {
                     // Drops the end line; Unlines still ends the text with a line feed.
                     auto l = Lines(a);
                     l.pop_back();
                     return Unlines(l);
                   },
                   S::Damaged},
        ArmorFault{"label_in_lower_case",
                   [](std::string a) {
                     // The label is matched exactly, so lower case is refused.
                     return ReplaceAll(a, "AGE ENCRYPTED FILE", "age encrypted file");
                   },
                   S::Damaged},
        ArmorFault{"begin_line_with_trailing_space",
                   [](std::string a) { return ReplaceAll(a, "FILE-----\n", "FILE----- \n"); },
                   S::Damaged},
        ArmorFault{"empty_line_in_body",
                   [](std::string a) {
                     // Index 2 puts the blank line between the first two body lines.
                     auto l = Lines(a);
                     l.insert(l.begin() + 2, "");
                     return Unlines(l);
                   },
                   S::Damaged},
        ArmorFault{"short_line_before_last",
                   [](std::string a) {
                     // The first body line loses its last character and becomes 63 columns, though
                     // it is not the last line. Only the last body line may be short.
                     auto l = Lines(a);
                     l[2] = l[1].back() + l[2];
                     l[1].pop_back();
                     return Unlines(l);
                   },
                   S::Damaged},
        ArmorFault{"line_of_65_columns",
                   [](std::string a) {
                     // Opposite of the short line: the first body line grows to 65 columns.
                     auto l = Lines(a);
                     l[1] += l[2].front();
                     l[2].erase(0, 1);
                     return Unlines(l);
                   },
                   S::Damaged},
        ArmorFault{"padding_missing", [](std::string a) { return ReplaceAll(a, "=", ""); },
                   S::Damaged},
        ArmorFault{"padding_not_canonical",
                   [](std::string a) {
                     // The last body line sits just before the end line. Its character before '='
                     // carries spare bits whether one or two '=' follow, so SpareBitsSet yields a
                     // non-canonical spelling.
                     auto l = Lines(a);
                     std::string& last = l[l.size() - 2];
                     const std::size_t pad = last.find('=');
                     last = SpareBitsSet(last.substr(0, pad)) + last.substr(pad);
                     return Unlines(l);
                   },
                   S::Damaged},
        ArmorFault{"space_inside_a_line",
                   [](std::string a) {
                     auto l = Lines(a);
                     l[2][10] = ' ';
                     return Unlines(l);
                   },
                   S::Damaged}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- cut and lengthened files ----

namespace {

// A file of three full chunks and a short one.
struct FourChunks {
  // 3 * kChunk + 100 bytes seal into three full chunks and a last chunk of 116 bytes. payload is
  // the offset of the first chunk, past the 16-byte nonce.
  Bytes plain = Pattern(3 * kChunk + 100);
  Bytes file = Encrypted(plain);
  std::size_t header = HeaderLength(file);
  std::size_t payload = header + 16;  // the first chunk
};

// Built once and shared by every cut case and by the bit-flip test, so the file is encrypted a
// single time.
const FourChunks& Sample() {
  static const FourChunks sample;
  return sample;
}

// apply builds a changed file from the shared sample.
struct Reshape {
  const char* name;
  friend void PrintTo(const Reshape& c, std::ostream* os) { *os << c.name; }
  std::function<Bytes(const FourChunks&)> apply;
};

class AgeCutFiles : public testing::TestWithParam<Reshape> {};

// Keeps the first length bytes of the sample file.
Bytes Cut(const FourChunks& s, std::size_t length) { return s.file.substr(0, length); }

}  // namespace

// The ASSERT guards against a reshape that leaves the file as it was, which would open Ok.
TEST_P(AgeCutFiles, AreDamagedAndGiveNothing) {
  const Bytes file = GetParam().apply(Sample());
  ASSERT_NE(file, Sample().file);
  const AgeDecryption result = AgeFormat::Decrypt(file, kPassword);
  EXPECT_EQ(result.status, AgeStatus::Damaged);
  EXPECT_TRUE(result.plaintext.empty());
}

// At a whole-chunk boundary, the first chunk carries no last flag, so the stream ends too early.
// The same holds when the last chunk is missing after three full ones.
INSTANTIATE_TEST_SUITE_P(
    Lengths, AgeCutFiles,
    testing::Values(
        Reshape{"in_the_header", [](auto& s) { return Cut(s, s.header / 2); }},
        Reshape{"header_only", [](auto& s) { return Cut(s, s.header); }},
        Reshape{"in_the_nonce", [](auto& s) { return Cut(s, s.header + 8); }},
        Reshape{"nonce_only", [](auto& s) { return Cut(s, s.payload); }},
        Reshape{"in_the_first_chunk", [](auto& s) { return Cut(s, s.payload + 1000); }},
        Reshape{"in_the_first_chunks_tag",
                [](auto& s) { return Cut(s, s.payload + kSealedChunk - 5); }},
        Reshape{"at_the_first_chunk_boundary",
                [](auto& s) { return Cut(s, s.payload + kSealedChunk); }},
        Reshape{"last_chunk_missing",
                [](auto& s) { return Cut(s, s.payload + 3 * kSealedChunk); }},
        Reshape{"one_byte_short", [](auto& s) { return Cut(s, s.file.size() - 1); }},
        Reshape{"one_byte_more", [](auto& s) { return s.file + '\0'; }},
        Reshape{"last_chunk_twice",
                [](auto& s) { return s.file + s.file.substr(s.payload + 3 * kSealedChunk); }},
        Reshape{"a_chunk_left_out",
                [](auto& s) {
                  // Removing the second sealed chunk makes the third sit where counter 1 is
                  // expected.
                  Bytes f = s.file;
                  return f.erase(s.payload + kSealedChunk, kSealedChunk);
                }},
        Reshape{"two_chunks_swapped",
                [](auto& s) {
                  // Swapping the first two sealed chunks puts counter 1 first, so the counter
                  // order breaks although every chunk is genuine.
                  Bytes f = s.file;
                  const Bytes first = f.substr(s.payload, kSealedChunk);
                  f.replace(s.payload, kSealedChunk, f.substr(s.payload + kSealedChunk, kSealedChunk));
                  return f.replace(s.payload + kSealedChunk, kSealedChunk, first);
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the payload's chunk rules, on chunks sealed by hand ----

namespace {

// A fixed key for chunks sealed by hand: the first nine bytes are set and the rest are zero.
const std::uint8_t kKey[32] = {1, 2, 3, 4, 5, 6, 7, 8, 9};

// The 12-byte nonce keeps bytes 0 to 2 zero and holds the counter big-endian in bytes 3 to 10,
// with the last flag in byte 11. Counter 1 with last set ends 00 01 01. The output is ciphertext
// then the 16-byte tag, with no associated data.
Bytes SealChunk(std::uint64_t counter, bool last, const Bytes& text) {
  unsigned char nonce[12] = {};
  for (int i = 10; i >= 3; --i, counter >>= 8) nonce[i] = counter & 0xFF;
  nonce[11] = last;
  Bytes out(text.size() + 16, '\0');
  crypto_aead_chacha20poly1305_ietf_encrypt(reinterpret_cast<unsigned char*>(out.data()), nullptr,
                                            reinterpret_cast<const unsigned char*>(text.data()),
                                            text.size(), nullptr, 0, nullptr, nonce, kKey);
  return out;
}

// out starts as "stale", so a failed Open is checked to have cleared it and to give nothing back.
bool Opens(const Bytes& sealed, Bytes* plain = nullptr) {
  Bytes out = "stale";
  const bool ok = AgeStream::Open(kKey, sealed, out);
  if (!ok) {
    EXPECT_TRUE(out.empty());
  }
  if (plain) *plain = out;
  return ok;
}

}  // namespace

// A single chunk may be empty only when it is also the last. Seal must match chunks sealed by
// hand: counters from 0, and the last flag only on the final chunk.
TEST(AgeStream, OpensChunksSealedToTheRules) {
  const Bytes full = Pattern(kChunk), tail = Pattern(7);
  Bytes plain;
  ASSERT_TRUE(Opens(SealChunk(0, false, full) + SealChunk(1, true, tail), &plain));
  EXPECT_EQ(plain, full + tail);
  ASSERT_TRUE(Opens(SealChunk(0, true, ""), &plain));
  EXPECT_EQ(plain, "");
  // A last chunk may be full.
  ASSERT_TRUE(Opens(SealChunk(0, false, full) + SealChunk(1, true, full), &plain));
  EXPECT_EQ(plain.size(), 2 * kChunk);
  // Ours seals the same bytes.
  Bytes sealed;
  AgeStream::Seal(kKey, full + tail, sealed);
  EXPECT_EQ(sealed, SealChunk(0, false, full) + SealChunk(1, true, tail));
}

TEST(AgeStream, RefusesChunksAgainstTheRules) {
  const Bytes full = Pattern(kChunk);
  // Empty input has no chunk at all, not even an empty last one.
  EXPECT_FALSE(Opens(""));
  EXPECT_FALSE(Opens(SealChunk(0, false, "")));                                  // no last flag
  // An empty last chunk is refused once a chunk comes before it. Only a sole chunk may be empty.
  EXPECT_FALSE(Opens(SealChunk(0, false, full) + SealChunk(1, true, "")));       // empty last
  EXPECT_FALSE(Opens(SealChunk(0, true, full) + SealChunk(1, true, "x")));       // last, then more
  EXPECT_FALSE(Opens(SealChunk(0, false, full) + SealChunk(2, true, "x")));      // counter skips
  EXPECT_FALSE(Opens(SealChunk(1, true, "x")));                                  // counter not 0
  EXPECT_FALSE(Opens(SealChunk(0, false, full) + SealChunk(1, false, full)));    // no last chunk
}

TEST(AgeStream, ALargePayloadSplitAcrossThreadsIsTheSameAsChunkByChunk) {
  // Enough chunks for every processor to take a range of them.
  const std::size_t chunks = 16 * 8 + 3;
  // 131 chunks of 65536 less 1000 bytes make 8584216 bytes, so the last chunk holds 64536 bytes.
  const Bytes plain = Pattern(chunks * kChunk - 1000);
  Bytes expected;
  // substr clamps at the end of plain, which gives the short last chunk.
  for (std::size_t i = 0; i < chunks; ++i)
    expected += SealChunk(i, i + 1 == chunks, plain.substr(i * kChunk, kChunk));
  // Seal appends: the 6-byte "prefix" must stay in front, and the sealed bytes start after it.
  Bytes sealed = "prefix";
  AgeStream::Seal(kKey, plain, sealed);
  ASSERT_EQ(sealed.size(), 6 + expected.size());
  EXPECT_TRUE(sealed.substr(6) == expected);  // not EXPECT_EQ: no 8 MB diff on failure
  Bytes opened;
  ASSERT_TRUE(Opens(expected, &opened));
  EXPECT_TRUE(opened == plain);
  // A fault in any range, the last one's included, fails the whole payload.
  for (std::size_t chunk : {std::size_t(1), chunks / 2, chunks - 2}) {
    Bytes damaged = expected;
    // Flips a ciphertext byte 77 bytes into chunks 1, 65 and 129.
    damaged[chunk * kSealedChunk + 77] ^= 1;
    EXPECT_FALSE(Opens(damaged)) << "chunk " << chunk;
  }
}

// ---- a flipped bit anywhere ----

TEST(AgeFormat, AFlippedBitAnywhereNeverOpens) {
  // Every byte of header and nonce is flipped. In each chunk, flips land at the first byte, the
  // middle, the last ciphertext byte, and the first and last tag bytes. For the 116-byte last
  // chunk those offsets are 0, 58, 99, 100 and 115.
  const FourChunks& s = Sample();
  AgeHeader header;
  ASSERT_EQ(ReadAgeHeader(s.file, header), AgeHeaderRead::Ok);
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < s.payload; ++i) positions.push_back(i);  // all of header and nonce
  for (std::size_t chunk = 0; chunk < 4; ++chunk) {
    const std::size_t start = s.payload + chunk * kSealedChunk;
    const std::size_t size = chunk < 3 ? kSealedChunk : s.file.size() - start;
    for (std::size_t offset : {std::size_t(0), size / 2, size - 17, size - 16, size - 1})
      positions.push_back(start + offset);
  }
  for (std::size_t at : positions) {
    Bytes file = s.file;
    // The flipped bit varies with the position, so all eight bit places are exercised.
    file[at] = char(file[at] ^ (1 << (at % 8)));
    const AgeDecryption result = AgeFormat::Decrypt(file, kPassword);
    ASSERT_NE(result.status, AgeStatus::Ok) << "byte " << at;
    EXPECT_TRUE(result.plaintext.empty());
    // Before this point a flip may also give another refusal, such as WrongPassword from a changed
    // salt, so only non-Ok is required there.
    if (at >= header.macInputLength - 3) {  // the MAC line and the payload fail authentication
      EXPECT_EQ(result.status, AgeStatus::Damaged) << "byte " << at;
    }
  }
}

TEST(AgeFormat, AFlippedBitInAnArmoredFileNeverOpens) {
  // kChunk + 10 bytes give two chunks.
  const Bytes armored = Encrypted(Pattern(kChunk + 10), true);
  // Densely over the armor line and the armored header, sparsely over the payload.
  for (std::size_t at = 0; at < armored.size(); at += at < 300 ? 7 : 1499) {
    Bytes file = armored;
    // Only bits 0 to 6 are flipped, so an ASCII character stays ASCII and the change tests the
    // armor and base64 checks, not just the character range.
    file[at] = char(file[at] ^ (1 << (at % 7)));
    const AgeDecryption result = AgeFormat::Decrypt(file, kPassword);
    EXPECT_NE(result.status, AgeStatus::Ok) << "byte " << at;
  }
}
