// kestrove-crypt, run as a program: its exit statuses, standard input and output, passphrase
// files and the terminal prompt, the ".encr" vectors, and that OUT is never touched on failure.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>

#include "core/AgeFormat.h"
#include "core/Cipher.h"
#include "core/CodePage.h"
#include "support/PtyRun.h"
#include "support/TestData.h"

using namespace kestrove;

namespace {

constexpr int kFast = 10;
// Lowers the work factor kestrove-crypt encrypts age files with, for tests.
constexpr char kTestWorkFactor[] = "KESTROVE_CRYPT_TEST_WORK_FACTOR";
const char kOldContents[] = "old contents of OUT";

std::string AgeFileFor(const std::string& plain, const std::string& password,
                       bool armored = false) {
  Bytes file;
  EXPECT_TRUE(AgeFormat::Encrypt(plain, Secret(password), armored, file, kFast));
  return file;
}

struct CryptRun {
  int exit = -1;
  std::string out, err;
};

class CryptTool : public testing::Test {
 protected:
  // Every run of the tool encrypts at the low work factor unless a test says otherwise.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ::setenv(kTestWorkFactor, std::to_string(kFast).c_str(), 1);
  }
  void TearDown() override { ::unsetenv(kTestWorkFactor); }

  QString Path(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)); }
  void Write(const std::string& name, const std::string& data) const {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data.data(), qint64(data.size())), qint64(data.size()));
  }
  std::string Read(const std::string& name) const {
    QFile f(Path(name));
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    const QByteArray b = f.readAll();
    return std::string(b.constData(), std::size_t(b.size()));
  }
  bool Exists(const std::string& name) const { return QFile::exists(Path(name)); }

  // Runs kestrove-crypt in the temporary folder, so that file names are relative to it.
  CryptRun Crypt(const QStringList& args, const std::string& input = {}) const {
    QProcess p;
    p.setWorkingDirectory(dir_.path());
    p.start(QStringLiteral(KESTROVE_CRYPT), args);
    CryptRun r;
    if (!p.waitForStarted()) return r;
    p.write(input.data(), qint64(input.size()));
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) return r;
    const QByteArray out = p.readAllStandardOutput(), err = p.readAllStandardError();
    r.out.assign(out.constData(), std::size_t(out.size()));
    r.err.assign(err.constData(), std::size_t(err.size()));
    r.exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
  }

  QTemporaryDir dir_;
};

}  // namespace

TEST_F(CryptTool, HelpPrintsUsageAndSucceeds) {
  const CryptRun r = Crypt({"--help"});
  EXPECT_EQ(r.exit, 0);
  EXPECT_NE(r.out.find("kestrove-crypt decrypt [--passphrase-fd N | --passphrase-file F] IN OUT"),
            std::string::npos);
  EXPECT_NE(r.out.find("kestrove-crypt encrypt [--passphrase-fd N | --passphrase-file F] [--armor] "
                       "IN OUT"),
            std::string::npos);
}

TEST_F(CryptTool, DecryptsBinaryAndArmoredFilesByContent) {
  Write("pw", "pass word\n");
  Write("out", kOldContents);  // an existing OUT is replaced
  for (bool armored : {false, true}) {
    // The name says nothing: the content tells age from anything else.
    Write("notes.txt", AgeFileFor("Γειά σου", "pass word", armored));
    const CryptRun r = Crypt({"decrypt", "--passphrase-file", "pw", "notes.txt", "out"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(Read("out"), "Γειά σου");
    EXPECT_EQ(r.out, "");
  }
}

// Without the test variable the work factor is age's own, 18; with it, the one it names.
TEST_F(CryptTool, EncryptsAgeFilesBinaryOrArmoredAtTheDefaultWorkFactor) {
  Write("pw", "pass word\r\n");
  Write("plain", "κείμενο\n");
  struct Case {
    const char* name;
    bool armored;
    const char* variable;  // null: not set
    int workFactor;
  };
  const Case cases[] = {{"a.age", false, nullptr, 18},
                        {"b.age", true, "12", 12},
                        {"c.age", false, "", 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.variable) ::setenv(kTestWorkFactor, c.variable, 1);
    else ::unsetenv(kTestWorkFactor);
    QStringList args = {"encrypt", "--passphrase-file", "pw", "plain", c.name};
    if (c.armored) args.insert(1, "--armor");
    ASSERT_EQ(Crypt(args).exit, 0);
    const Bytes file = Read(c.name);
    // The header tells the work factor without running scrypt at 18.
    EXPECT_EQ(AgeFormat::WorkFactorOf(file), c.workFactor);
    if (c.workFactor == 18) continue;
    const AgeDecryption result = AgeFormat::Decrypt(file, Secret("pass word"));
    ASSERT_EQ(result.status, AgeStatus::Ok);
    EXPECT_EQ(result.plaintext, "κείμενο\n");
    EXPECT_EQ(result.armored, c.armored);
    EXPECT_EQ(result.workFactor, c.workFactor);
  }
}

TEST_F(CryptTool, DashIsStandardInputAndOutput) {
  Write("pw", "pw\n");
  CryptRun r = Crypt({"decrypt", "--passphrase-file", "pw", "-", "-"}, AgeFileFor("from a pipe", "pw"));
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.out, "from a pipe");
  r = Crypt({"encrypt", "--passphrase-file", "pw", "-", "-"}, "to a pipe");
  ASSERT_EQ(r.exit, 0) << r.err;
  const AgeDecryption result = AgeFormat::Decrypt(r.out, Secret("pw"));
  EXPECT_EQ(result.status, AgeStatus::Ok);
  EXPECT_EQ(result.plaintext, "to a pipe");
  // A pipe of several steps of the reader's buffer, and several threads' worth of chunks.
  std::string big(3 * 1024 * 1024 + 7, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7 + i / 4096);
  r = Crypt({"decrypt", "--passphrase-file", "pw", "-", "-"}, AgeFileFor(big, "pw"));
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_TRUE(r.out == big);
  // A file named "-x" after "--".
  Write("-x", AgeFileFor("dashed", "pw"));
  r = Crypt({"decrypt", "--passphrase-file", "pw", "--", "-x", "-"});
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.out, "dashed");
}

// ---- the passphrase file loses one trailing LF or CR LF, and only that ----

struct LineEndCase {
  const char* name;
  friend void PrintTo(const LineEndCase& c, std::ostream* os) { *os << c.name; }
  std::string fileContent, password;
  int exit;
};

class CryptPassphraseFile : public CryptTool, public testing::WithParamInterface<LineEndCase> {};

TEST_P(CryptPassphraseFile, LosesOneLineEnd) {
  const LineEndCase& c = GetParam();
  Write("pw", c.fileContent);
  Write("in.age", AgeFileFor("opened", c.password));
  const CryptRun r = Crypt({"decrypt", "--passphrase-file", "pw", "in.age", "-"});
  EXPECT_EQ(r.exit, c.exit) << r.err;
  EXPECT_EQ(r.out, c.exit == 0 ? "opened" : "");
}

INSTANTIATE_TEST_SUITE_P(
    LineEnds, CryptPassphraseFile,
    testing::Values(LineEndCase{"lf", "secret\n", "secret", 0},
                    LineEndCase{"crlf", "secret\r\n", "secret", 0},
                    LineEndCase{"none", "secret", "secret", 0},
                    LineEndCase{"only_one_of_two_lf", "secret\n\n", "secret\n", 0},
                    LineEndCase{"two_lf_is_not_the_bare_word", "secret\n\n", "secret", 2},
                    LineEndCase{"lone_cr_stays", "secret\r", "secret\r", 0},
                    LineEndCase{"spaces_stay", " secret \n", " secret ", 0},
                    LineEndCase{"greek_utf8", "μυστικό\n", "μυστικό", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- every failure: its exit status, a message, and OUT neither created nor changed ----

struct FailureCase {
  const char* name;
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
  QStringList args;  // IN and OUT follow
  std::string passphrase;  // the content of the file "pw"
  std::string input;       // IN's content; none: IN is not written
  std::string inName;
  int exit;
  const char* workFactor = nullptr;  // the test variable's value; null: the fixture's
};

class CryptFailures : public CryptTool, public testing::WithParamInterface<FailureCase> {};

TEST_P(CryptFailures, LeaveOutAlone) {
  const FailureCase& c = GetParam();
  if (c.workFactor) ::setenv(kTestWorkFactor, c.workFactor, 1);
  Write("pw", c.passphrase);
  if (!c.input.empty()) Write(c.inName, c.input);
  Write("kept", kOldContents);
  for (const char* out : {"kept", "new", "new.encr"}) {
    const CryptRun r = Crypt(c.args + QStringList{QString::fromStdString(c.inName), out});
    EXPECT_EQ(r.exit, c.exit) << out << ": " << r.err;
    EXPECT_EQ(r.err.rfind("kestrove-crypt: ", 0), 0u) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(Read("kept"), kOldContents);
  EXPECT_FALSE(Exists("new"));
  EXPECT_FALSE(Exists("new.encr"));
  // No temporary file of the safe writer is left behind either.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(),
            qsizetype(c.input.empty() ? 2 : 3));
}

namespace {

Bytes ValidFile() { return AgeFileFor(std::string(100000, 'x'), "right"); }

Bytes Flipped() {
  Bytes f = ValidFile();
  f[f.size() - 70000] ^= 4;
  return f;
}

const QStringList kDecrypt = {"decrypt", "--passphrase-file", "pw"};
const QStringList kEncrypt = {"encrypt", "--passphrase-file", "pw"};

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Statuses, CryptFailures,
    testing::Values(
        FailureCase{"passphrase_wrong", kDecrypt, "wrong\n", ValidFile(), "in.age", 2},
        FailureCase{"flipped_bit", kDecrypt, "right\n", Flipped(), "in.age", 3},
        FailureCase{"cut_file", kDecrypt, "right\n", ValidFile().substr(0, 70000), "in.age", 3},
        FailureCase{"trailing_data", kDecrypt, "right\n", ValidFile() + "\n", "in.age", 3},
        FailureCase{"other_version", kDecrypt, "right\n",
                    "age-encryption.org/v2\n-> x\n\n--- y\n", "in.age", 3},
        FailureCase{"not_age", kDecrypt, "right\n", "just a text", "notes.txt", 3},
        FailureCase{"missing_input", kDecrypt, "right\n", "", "absent.age", 1},
        FailureCase{"input_is_a_folder", kDecrypt, "right\n", "", ".", 1},
        FailureCase{"passphrase_file_missing",
                    {"decrypt", "--passphrase-file", "absent"}, "right\n", ValidFile(), "in.age",
                    1},
        FailureCase{"empty_passphrase_for_encrypt", kEncrypt, "\n", "plain", "plain", 1},
        // The test variable only lowers the work factor, and only to a whole number.
        FailureCase{"test_work_factor_above_the_default", kEncrypt, "pw\n", "plain", "plain", 1,
                    "19"},
        FailureCase{"test_work_factor_zero", kEncrypt, "pw\n", "plain", "plain", 1, "0"},
        FailureCase{"test_work_factor_not_a_number", kEncrypt, "pw\n", "plain", "plain", 1,
                    "10x"},
        FailureCase{"unknown_option", {"decrypt", "--verbose"}, "right", ValidFile(), "in.age", 1},
        FailureCase{"armor_for_decrypt", {"decrypt", "--armor", "--passphrase-file", "pw"},
                    "right", ValidFile(), "in.age", 1},
        FailureCase{"unknown_command", {"open", "--passphrase-file", "pw"}, "right", ValidFile(),
                    "in.age", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// What the header already tells is said before any passphrase is asked for: here the
// passphrase file is missing, which would fail first otherwise.
TEST_F(CryptTool, FilesNoPassphraseOpensAreRefusedBeforeItIsRead) {
  const Bytes valid = ValidFile();
  const size_t stanza = valid.find("-> "), mac = valid.find("\n---");
  Bytes forKey = valid;
  forKey.replace(stanza, mac - stanza, "-> X25519 " + std::string(43, 'A') + "\n" + std::string(43, 'A'));
  Bytes hard = valid;
  hard.replace(valid.find(" 10\n"), 4, " 40\n");
  const struct {
    const char* what;
    Bytes file;
    const char* said;
  } cases[] = {
      {"for an X25519 key", forKey, "in.age: this age file is not protected by a passphrase"},
      {"work factor 40", hard, "in.age: this age file uses settings this program does not support"},
      {"two stanzas", valid.substr(0, mac) + "\n-> a\n" + valid.substr(mac),
       "in.age: the file is damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write("in.age", c.file);
    const CryptRun r = Crypt({"decrypt", "--passphrase-file", "absent", "in.age", "out"});
    EXPECT_EQ(r.exit, 3);
    EXPECT_EQ(r.err.rfind(std::string("kestrove-crypt: ") + c.said, 0), 0u) << r.err;
    EXPECT_FALSE(Exists("out"));
  }
}

TEST_F(CryptTool, UsageErrorsExitWithOne) {
  for (const QStringList& args :
       {QStringList{}, QStringList{"decrypt"}, QStringList{"decrypt", "in"},
        QStringList{"decrypt", "in", "out", "more"}, QStringList{"encrypt", "--passphrase-file"}}) {
    const CryptRun r = Crypt(args);
    EXPECT_EQ(r.exit, 1) << args.join(u' ').toStdString();
    EXPECT_NE(r.err.find("Usage:"), std::string::npos);
  }
}

TEST_F(CryptTool, ArmorDoesNotApplyToEncrFiles) {
  Write("pw", "pw");
  Write("plain", "x");
  const CryptRun r = Crypt({"encrypt", "--armor", "--passphrase-file", "pw", "plain", "x.encr"});
  EXPECT_EQ(r.exit, 1);
  EXPECT_NE(r.err.find("--armor"), std::string::npos) << r.err;
  EXPECT_FALSE(Exists("x.encr"));
}

TEST_F(CryptTool, UnwritableOutIsAnIoError) {
  Write("pw", "pw");
  Write("in.age", AgeFileFor("x", "pw"));
  const CryptRun r = Crypt({"decrypt", "--passphrase-file", "pw", "in.age", "no/such/folder/out"});
  EXPECT_EQ(r.exit, 1);
  EXPECT_NE(r.err.find("no/such/folder/out"), std::string::npos) << r.err;
}

// ---- ".encr" files: the editor's cipher with the passphrase in its code page ----

class CryptEncrVectors : public CryptTool, public testing::WithParamInterface<const char*> {};

TEST_P(CryptEncrVectors, MatchTheKnownAnswers) {
  const QString name = QString::fromUtf8(GetParam());
  const std::string plain = ReadTestData(name + ".plain"), key = ReadTestData(name + ".key"),
                    encr = ReadTestData(name + ".encr");
  ASSERT_FALSE(key.empty());
  // The key as its user types it: text, given to the tool as UTF-8.
  Write("pw", CodePage::Decode(key).toUtf8().toStdString() + "\n");
  Write("text.plain", plain);
  Write("given.encr", encr);
  CryptRun r = Crypt({"encrypt", "--passphrase-file", "pw", "text.plain", "made.encr"});
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(Read("made.encr"), encr);
  r = Crypt({"decrypt", "--passphrase-file", "pw", "given.encr", "-"});
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.out, plain);
}

INSTANTIATE_TEST_SUITE_P(Vectors, CryptEncrVectors,
                         testing::Values("ascii", "greek", "wrap256", "keylonger", "allbytes",
                                         "random"));

TEST_F(CryptTool, AnEncrNamedFileThatHoldsAgeIsReadAsAge) {
  Write("pw", "pw");
  Write("odd.encr", AgeFileFor("age inside", "pw"));
  const CryptRun r = Crypt({"decrypt", "--passphrase-file", "pw", "odd.encr", "-"});
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.out, "age inside");
}

// ---- the passphrase asked on the terminal ----

TEST_F(CryptTool, AsksOnTheTerminalWithoutEcho) {
  const std::string crypt = KESTROVE_CRYPT, secret = "typed in sécret";
  Write("plain", "from the terminal");
  PtyResult run = RunInPty({crypt, "encrypt", Path("plain").toStdString(), Path("t.age").toStdString()},
                           "assphrase: ", {secret, secret});
  if (!run.started) GTEST_SKIP() << "no pseudo-terminal";
  ASSERT_EQ(run.exitCode, 0) << run.screen;
  EXPECT_NE(run.screen.find("Passphrase: "), std::string::npos);
  EXPECT_NE(run.screen.find("Confirm passphrase: "), std::string::npos);
  EXPECT_EQ(run.screen.find("typed"), std::string::npos) << run.screen;  // never echoed

  run = RunInPty({crypt, "decrypt", Path("t.age").toStdString(), Path("back").toStdString()},
                 "assphrase: ", {secret});
  ASSERT_EQ(run.exitCode, 0) << run.screen;
  EXPECT_EQ(Read("back"), "from the terminal");
}

TEST_F(CryptTool, TerminalPassphrasesThatDifferWriteNothing) {
  Write("plain", "x");
  const PtyResult run = RunInPty({KESTROVE_CRYPT, "encrypt", Path("plain").toStdString(),
                                  Path("t.age").toStdString()},
                                 "assphrase: ", {"one", "two"});
  if (!run.started) GTEST_SKIP() << "no pseudo-terminal";
  EXPECT_EQ(run.exitCode, 1) << run.screen;
  EXPECT_NE(run.screen.find("do not match"), std::string::npos) << run.screen;
  EXPECT_FALSE(Exists("t.age"));
}

TEST_F(CryptTool, InterruptedAtThePromptTheTerminalEchoesAgain) {
  Write("plain", "x");
  // The shell ignores Ctrl+C so that it lives on to report the terminal's state afterwards.
  const std::string script = "trap '' INT; '" + std::string(KESTROVE_CRYPT) + "' encrypt '" +
                             Path("plain").toStdString() + "' '" + Path("t.age").toStdString() +
                             "'; echo status=$?; stty -a";
  const PtyResult run = RunInPty({"sh", "-c", script}, "assphrase: ", {"\x03"});
  if (!run.started) GTEST_SKIP() << "no pseudo-terminal";
  EXPECT_NE(run.screen.find("status=130"), std::string::npos) << run.screen;  // killed by SIGINT
  EXPECT_NE(run.screen.find(" echo "), std::string::npos) << run.screen;
  EXPECT_EQ(run.screen.find("-echo "), std::string::npos) << run.screen;
  EXPECT_FALSE(Exists("t.age"));
}

// Ctrl+Z at the prompt: the shell the user is back in echoes again, and once continued (fg) the
// passphrase is typed without echo as before. Under a shell with job control (set -m), as at a
// terminal: in a process group that no shell controls, a stop would be ignored.
TEST_F(CryptTool, StoppedAtThePromptTheTerminalEchoesUntilContinued) {
  Write("in.age", AgeFileFor("after the stop", "right"));
  const std::string script = "set -m; '" + std::string(KESTROVE_CRYPT) + "' decrypt '" +
                             Path("in.age").toStdString() + "' '" + Path("out").toStdString() +
                             "'; stty -a | tr ' ' '\\n' | grep -x -e echo -e -echo | "
                             "sed 's/^/ECHO=/'; fg >/dev/null; echo status=$?";
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) GTEST_SKIP() << "no pseudo-terminal";
  if (pid == 0) {
    execlp("sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string screen;
  const auto readUntil = [&](const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (screen.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buffer[1024];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      screen.append(buffer, size_t(n));
    }
    return screen.find(text) != std::string::npos;
  };
  const auto echoing = [&] {
    termios t{};
    return tcgetattr(master, &t) == 0 && (t.c_lflag & ECHO);
  };
  const auto waitForEcho = [&](bool on) {
    for (int i = 0; i < 200 && echoing() != on; ++i) usleep(25000);
    return echoing() == on;
  };
  EXPECT_TRUE(readUntil("Passphrase: ")) << screen;
  EXPECT_TRUE(waitForEcho(false));
  ASSERT_EQ(write(master, "\x1a", 1), 1);  // Ctrl+Z
  EXPECT_TRUE(readUntil("ECHO=")) << screen;
  EXPECT_TRUE(readUntil("\n")) << screen;
  EXPECT_NE(screen.find("ECHO=echo"), std::string::npos) << screen;
  EXPECT_TRUE(waitForEcho(false)) << "echo stays on after fg";
  ASSERT_EQ(write(master, "right\n", 6), 6);
  EXPECT_TRUE(readUntil("status=")) << screen;
  readUntil("\n");
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  EXPECT_NE(screen.find("status=0"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("right"), std::string::npos) << screen;  // never echoed
  EXPECT_EQ(Read("out"), "after the stop");
}

// ".encr" passphrases are used in the editor's code page: one with a character outside it is
// refused as the editor refuses it, not written with "?" in its place. The ".encr" name is
// matched in any letter case, as the editor matches it.
TEST_F(CryptTool, EncrPassphrasesKeepToTheCodePageAndNamesToAnyCase) {
  Write("pw", "p\xC3\xA9\n");  // "pé"
  Write("plain", "text");
  Write("cipher.encr", AddKeyStream("text", "p?"));
  for (const QStringList& args :
       {QStringList{"encrypt", "--passphrase-file", "pw", "plain", "out.encr"},
        QStringList{"encrypt", "--passphrase-file", "pw", "plain", "out.ENCR"},
        QStringList{"decrypt", "--passphrase-file", "pw", "cipher.encr", "out.txt"}}) {
    SCOPED_TRACE(args.join(u' ').toStdString());
    const CryptRun r = Crypt(args);
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.err.find("character"), std::string::npos) << r.err;
    EXPECT_FALSE(Exists(args.last().toStdString()));
  }
  // Greek is in the code page; ".Encr" and ".ENCR" are ".encr" names.
  Write("pw", "κλειδί\n");
  const Bytes key = CodePage::Encode(u"κλειδί");
  EXPECT_EQ(Crypt({"encrypt", "--passphrase-file", "pw", "plain", "out.Encr"}).exit, 0);
  EXPECT_EQ(Read("out.Encr"), AddKeyStream("text", key));
  Write("in.ENCR", AddKeyStream("back", key));
  EXPECT_EQ(Crypt({"decrypt", "--passphrase-file", "pw", "in.ENCR", "-"}).out, "back");
}

// A passphrase through a descriptor (here standard input), under either program's spelling.
TEST_F(CryptTool, PassphraseFromADescriptor) {
  Write("in.age", AgeFileFor("through fd", "right"));
  Write("pw", "right\n");
  for (const char* option : {"--passphrase-fd", "--password-fd"}) {
    const CryptRun r = Crypt({"decrypt", option, "0", "in.age", "-"}, "right\n");
    EXPECT_EQ(r.exit, 0) << option << ": " << r.err;
    EXPECT_EQ(r.out, "through fd");
  }
  EXPECT_EQ(Crypt({"decrypt", "--password-file", "pw", "in.age", "-"}).out, "through fd");
  for (const QStringList& args : {QStringList{"decrypt", "--passphrase-fd", "x", "in.age", "-"},
                                  QStringList{"decrypt", "--passphrase-fd", "0",
                                              "--passphrase-file", "pw", "in.age", "-"}}) {
    const CryptRun r = Crypt(args, "right\n");
    EXPECT_EQ(r.exit, 1) << args.join(u' ').toStdString();
    EXPECT_EQ(r.out, "");
  }
}

// A decrypted text is its owner's alone: a new OUT of decrypt is made 0600 whatever the umask;
// an OUT that exists keeps its mode, and what encrypt writes follows the umask as usual.
TEST_F(CryptTool, ANewDecryptedFileIsForItsOwnerOnly) {
  const mode_t umask = ::umask(022);
  Write("pw", "right\n");
  Write("in.age", AgeFileFor("private", "right"));
  Write("plain", "x");
  Write("kept", "old");
  ASSERT_TRUE(QFile::setPermissions(Path("kept"), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ReadGroup | QFile::ReadOther));
  const auto mode = [&](const std::string& name) {
    struct stat st {};
    return ::stat(Path(name).toLocal8Bit().constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
  };
  EXPECT_EQ(Crypt({"decrypt", "--passphrase-file", "pw", "in.age", "new"}).exit, 0);
  EXPECT_EQ(mode("new"), 0600u);
  EXPECT_EQ(Read("new"), "private");
  Write("in.encr", AddKeyStream("private", "right"));
  EXPECT_EQ(Crypt({"decrypt", "--passphrase-file", "pw", "in.encr", "new2"}).exit, 0);
  EXPECT_EQ(mode("new2"), 0600u);
  EXPECT_EQ(Crypt({"decrypt", "--passphrase-file", "pw", "in.age", "kept"}).exit, 0);
  EXPECT_EQ(mode("kept"), 0644u);
  EXPECT_EQ(Crypt({"encrypt", "--passphrase-file", "pw", "plain", "sealed.age"}).exit, 0);
  EXPECT_EQ(mode("sealed.age"), 0644u);
  ::umask(umask);
}
