// Files written here open with Debian's `age` command and the other way round, binary and
// armored, with a Greek password. `age` reads passphrases only from a terminal, so it runs on a
// pseudo-terminal. Skipped where `age` is not installed.
#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include "core/AgeFormat.h"
#include "support/FileFixtures.h"
#include "support/PtyRun.h"

using namespace kestrove;

namespace {

// The non-ASCII password is given to our code through Secret and typed into age's prompt, so both
// sides must turn it into the same bytes.
const std::string kGreekPassword = "Καλημέρα κόσμε, 42!";  // UTF-8, as age takes it

// Builds a 256-byte string where byte i holds the value i, so NUL and every high byte appear once.
std::string AllBytes() {
  std::string s(256, '\0');
  for (int i = 0; i < 256; ++i) s[std::size_t(i)] = char(i);
  return s;
}

// Every byte value, then enough more to span three chunks.
std::string ThreeChunks() {
  std::string s;
  while (s.size() < 2 * 64 * 1024 + 300) s += AllBytes();
  return s;
}

std::string ReadFile(const QString& path) {
  QFile f(path);
  // A file that cannot be opened reads as an empty string.
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray b = f.readAll();
  return std::string(b.constData(), std::size_t(b.size()));
}

struct InteropCase {
  const char* name;
  // Lets gtest print a case by its name rather than the raw bytes of the struct.
  friend void PrintTo(const InteropCase& c, std::ostream* os) { *os << c.name; }
  bool armored;
  std::string (*plaintext)();
};

class AgeInterop : public testing::TestWithParam<InteropCase> {
 protected:
  void SetUp() override {
    age_ = QStandardPaths::findExecutable(QStringLiteral("age")).toStdString();
    if (age_.empty()) GTEST_SKIP() << "the age command is not installed";
    ASSERT_TRUE(dir_.isValid());
  }
  QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
  // Puts the executable path in front of the arguments and supplies the password twice on every
  // run, because encrypting with -p asks for the passphrase and then its confirmation.
  PtyResult Age(std::vector<std::string> args) const {
    args.insert(args.begin(), age_);
    return RunInPty(args, "passphrase", {kGreekPassword, kGreekPassword});
  }
  // If started is false, no pseudo-terminal could be opened, and the callers skip the test instead
  // of failing it.
  static bool PtyAvailable(const PtyResult& run) { return run.started; }

  std::string age_;
  QTemporaryDir dir_;
};

}  // namespace

TEST_P(AgeInterop, AgeOpensOurFiles) {
  const InteropCase& c = GetParam();
  const std::string plain = c.plaintext();
  Bytes file;
  ASSERT_TRUE(AgeFormat::Encrypt(plain, Secret(kGreekPassword), c.armored, file, 12));
  ASSERT_TRUE(WriteFileBytes(Path("ours.age"), file));
  // age decrypts our file into out; its screen text is printed if it exits with an error.
  const PtyResult run =
      Age({"-d", "-o", Path("out").toStdString(), Path("ours.age").toStdString()});
  if (!PtyAvailable(run)) GTEST_SKIP() << "no pseudo-terminal";
  ASSERT_EQ(run.exitCode, 0) << run.screen;
  EXPECT_EQ(ReadFile(Path("out")), plain);
}

TEST_P(AgeInterop, WeOpenAgesFiles) {
  const InteropCase& c = GetParam();
  const std::string plain = c.plaintext();
  ASSERT_TRUE(WriteFileBytes(Path("plain"), plain));
  std::vector<std::string> args = {"-p", "-o", Path("theirs.age").toStdString()};
  if (c.armored) args.push_back("-a");
  args.push_back(Path("plain").toStdString());
  const PtyResult run = Age(args);
  if (!PtyAvailable(run)) GTEST_SKIP() << "no pseudo-terminal";
  ASSERT_EQ(run.exitCode, 0) << run.screen;

  const std::string file = ReadFile(Path("theirs.age"));
  // The detector must accept age's own output, whether binary or armored.
  EXPECT_TRUE(AgeFormat::LooksLikeAge(file));
  const AgeDecryption result = AgeFormat::Decrypt(file, Secret(kGreekPassword));
  ASSERT_EQ(result.status, AgeStatus::Ok);
  EXPECT_EQ(result.plaintext, plain);
  // Decrypt must report armor exactly when -a was passed to age.
  EXPECT_EQ(result.armored, c.armored);
  EXPECT_EQ(result.workFactor, AgeFormat::kDefaultWorkFactor);  // what age picks, and we too
}

// Each plaintext runs in both armored and binary form, except the empty one, which is binary only;
// the name lambda gives each instance a readable test name.
INSTANTIATE_TEST_SUITE_P(
    BothWays, AgeInterop,
    testing::Values(InteropCase{"all_bytes_binary", false, AllBytes},
                    InteropCase{"all_bytes_armored", true, AllBytes},
                    InteropCase{"three_chunks_binary", false, ThreeChunks},
                    InteropCase{"three_chunks_armored", true, ThreeChunks},
                    InteropCase{"empty_binary", false, [] { return std::string(); }}),
    [](const auto& info) { return std::string(info.param.name); });
