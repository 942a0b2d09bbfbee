#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <optional>

#include "core/Cipher.h"
#include "core/CommandLine.h"
#include "core/FileFormat.h"
#include "core/FileNameCodec.h"
#include "core/PasswordOption.h"
#include "core/ProcessHardening.h"
#include "textview/widget/TextView.h"
#include "forms/windows/MainWindow.h"
#include "forms/windows/SearchCommands.h"
#include "lang/LangText.h"
#include "support/FakePlatform.h"
#include "support/WindowActions.h"
#include "platform/MsgBoxStyle.h"
#include "prefs/IniSettingsStore.h"
#include "support/FileFixtures.h"
#include "support/NativeNames.h"

using namespace kestrove;

namespace {

// One start of the main window with a scripted desktop and a settings folder of its own.
class StartUp : public ::testing::Test {
 protected:
  void StoreLanguage(int language) {
    ASSERT_TRUE(QDir().mkpath(config_.filePath("Sorrelwick")));
    WriteFileBytes(config_.filePath("Sorrelwick/Sorrelwick.ini"),
                   "[Settings]\nLanguage=" + std::to_string(language) + "\n");
  }
  void Load(const QString& commandLine, const std::optional<QString>& password = std::nullopt) {
    window_ = std::make_unique<MainWindow>(state_, platform_, settings_);
    window_->Load(commandLine, password);
  }
  Bytes Shown() const { return state_.ActiveText->Text(); }
  // The password dialog decrypts from the text shown: the file's bytes as read come back from
  // it, whatever password the command line decrypted it with.
  void ExpectFileAsReadComesBack(const Bytes& file) const {
    EXPECT_EQ(AddKeyStream(Shown(), state_.document.DecryptionPassword().bytes()), file);
  }

  QTemporaryDir config_;
  QTemporaryDir files_;
  IniSettingsStore settings_{config_.path()};
  FakePlatform platform_;
  EditorState state_;
  std::unique_ptr<MainWindow> window_;
};

// "--password-fd N" as main takes it: out of the arguments, read from the pipe, and the file
// opened with it as "password=" would have opened it.
TEST_F(StartUp, APasswordFromADescriptorOpensTheFile) {
  const QString path = files_.filePath("secret notes.encr");
  WriteFileBytes(path, AddKeyStream("hello", "Sw0rdf1sh"));
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "Sw0rdf1sh\n", 10), 10);
  ::close(fds[1]);
  std::string fd = std::to_string(fds[0]), file = path.toStdString();
  std::vector<char*> argv{const_cast<char*>("kestrove"), const_cast<char*>("--password-fd"),
                          fd.data(), file.data(), nullptr};
  int argc = 4;
  PasswordOption option;
  std::string error;
  ASSERT_TRUE(TakePasswordOption(argc, argv.data(), option, error)) << error;
  const std::optional<QString> password = ReadPasswordOption(option, error);
  ASSERT_TRUE(password) << error;
  Load(CommandLineFromArguments(argc, argv.data()), password);
  EXPECT_TRUE(platform_.msgBoxes.empty());
  EXPECT_EQ(state_.document.Path(), path);
  EXPECT_EQ(state_.document.DecryptionPassword().bytes(), "Sw0rdf1sh");
  EXPECT_EQ(Shown(), "hello");
}

// A file named on the command line that cannot be opened is reported in the stored language,
// with a warning and OK, and the editor starts with an untitled, empty document.
TEST_F(StartUp, AFileThatCannotBeOpenedIsReportedInTheStoredLanguage) {
  const QString missing = files_.filePath("no such file.encr");
  const QString folder = files_.filePath("notes.txt");
  ASSERT_TRUE(QDir().mkpath(folder));
  struct Case {
    const char* name;
    QString commandLine;
    QString path;
    std::optional<TextRow> before;  // the message: before, the path in quotes, after
    TextRow after;
    bool keepsPath;  // the document keeps the path, although it names no file
  };
  const Case cases[] = {
      {"missing file", u'"' + missing + QStringLiteral("\" password=pw"), missing,
       TextRow::kFileNotFoundBefore, TextRow::kFileNotFoundAfter, true},
      {"folder", folder, folder, std::nullopt, TextRow::kIsFolderNotFile, false},
  };
  for (const Case& c : cases) {
    for (int language : {kEnglish, kGreek}) {
      SCOPED_TRACE(std::string(c.name) + ", language " + std::to_string(language));
      StoreLanguage(language);
      platform_ = FakePlatform{};
      platform_.msgBoxAnswers = {MsgBoxAnswer::kOK};
      state_ = EditorState{};
      Load(c.commandLine);

      ASSERT_EQ(platform_.msgBoxes.size(), 1u);
      const FakePlatform::MsgBoxCall& box = platform_.msgBoxes[0];
      const QString before = c.before ? LangText(*c.before, language) : QString();
      EXPECT_EQ(box.prompt, before + u'"' + c.path + u'"' + LangText(c.after, language));
      EXPECT_EQ(box.title, LangText(TextRow::kFileNotFoundTitle, language));
      EXPECT_EQ(box.style, MsgBoxStyle(MsgBoxButtons::kOK, MsgBoxIcon::kExclamation));
      EXPECT_EQ(state_.ui.language, language);
      EXPECT_TRUE(state_.document.IsUntitled());
      EXPECT_EQ(window_->windowTitle(), LangText(TextRow::kUntitled, language) + " - Kestrove");
      if (c.keepsPath) {
        EXPECT_EQ(state_.document.Path(), c.path);
      }
      EXPECT_TRUE(Shown().empty());
      EXPECT_FALSE(state_.ActiveText->IsModified());
      EXPECT_EQ(platform_.unexpected, 0);
    }
  }
  EXPECT_EQ(LangText(TextRow::kFileNotFoundTitle, kGreek), QStringLiteral("Το αρχείο δε βρέθηκε"));
  EXPECT_EQ(LangText(TextRow::kIsFolderNotFile, kEnglish), QStringLiteral(" is a folder, not a file."));
  EXPECT_EQ(LangText(TextRow::kIsFolderNotFile, kGreek), QStringLiteral(" είναι φάκελος, όχι αρχείο."));
}

TEST_F(StartUp, EncryptedFileWithPasswordShowsThePlainText) {
  // 0x9C + 'd' (0x64) is 256: the file holds a NUL that decryption must undo exactly.
  const Bytes plain = "first line\r\nsecond\x9C line\r\n\xD4\xDD\xEB\xEF\xF2";  // ..."Τέλος"
  const Bytes cipher = AddKeyStream(plain, "d3f");
  ASSERT_NE(cipher.find('\0'), std::string::npos);
  const QString path = files_.filePath("path with blank.encr");
  WriteFileBytes(path, cipher);

  Load(u'"' + path + QStringLiteral("\" \"password=d3f\""));

  EXPECT_TRUE(platform_.msgBoxes.empty());
  EXPECT_EQ(state_.document.DecryptionPassword().bytes(), "d3f");
  EXPECT_EQ(Shown(), plain);
  ExpectFileAsReadComesBack(cipher);
  EXPECT_FALSE(state_.ActiveText->IsModified());
  EXPECT_FALSE(state_.document.IsSaved());
  EXPECT_EQ(FormatOfPath(state_.document.Path()), FileFormat::kEncr);
  EXPECT_EQ(window_->windowTitle(), "path with blank.encr - Kestrove");
  EXPECT_EQ(window_->Search().Terms().settings.direction, SearchDirection::kDown);
  EXPECT_EQ(platform_.busyDepth, 0);
}

TEST_F(StartUp, EncryptedFileWithoutPasswordShowsTheCipherText) {
  const Bytes cipher = AddKeyStream("abc\x9C", "d");  // ends in a NUL
  const QString path = files_.filePath("locked.ENCR");
  WriteFileBytes(path, cipher);

  Load(path);

  EXPECT_TRUE(platform_.msgBoxes.empty());
  EXPECT_EQ(Shown(), cipher);
  EXPECT_EQ(FormatOfPath(state_.document.Path()), FileFormat::kEncr);
  EXPECT_FALSE(state_.ActiveText->IsModified());
}

TEST_F(StartUp, WrongPasswordShowsOtherTextSilently) {
  const Bytes plain = "a secret";
  const QString path = files_.filePath("a.encr");
  WriteFileBytes(path, AddKeyStream(plain, "right"));

  Load(path + QStringLiteral(" PASSWORD=wrong"));

  EXPECT_TRUE(platform_.msgBoxes.empty());
  EXPECT_EQ(Shown().size(), plain.size());
  EXPECT_NE(Shown(), plain);
}

// Command lines that name no file start a new, untitled document without a message; a password
// given without a file is not kept.
struct NoFileCase {
  const char* name;
  const char16_t* commandLine;
};
void PrintTo(const NoFileCase& c, std::ostream* os) { *os << c.name; }

const NoFileCase kNoFileCases[] = {
    {"Empty", u""},
    {"Blanks", u"   "},
    {"ArgumentOfBlanks", u"\"   \""},
    {"PasswordOnly", u"password=abc"},
    {"BlanksAndPassword", u"\"  \" \"password=a b\""},
};

class StartWithoutFile : public StartUp, public ::testing::WithParamInterface<NoFileCase> {};

TEST_P(StartWithoutFile, GivesAnUntitledDocument) {
  StoreLanguage(kGreek);
  Load(QString::fromUtf16(GetParam().commandLine));
  EXPECT_TRUE(platform_.msgBoxes.empty());
  EXPECT_TRUE(state_.document.IsUntitled());
  EXPECT_EQ(window_->windowTitle(), LangText(TextRow::kUntitled, kGreek) + " - Kestrove");
  EXPECT_TRUE(state_.document.Path().isEmpty());
  EXPECT_TRUE(state_.document.DecryptionPassword().empty());
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(state_.ActiveText->IsModified());
}

INSTANTIATE_TEST_SUITE_P(CommandLines, StartWithoutFile, ::testing::ValuesIn(kNoFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Arguments as the shell hands them over open the file they name, in the folder `files_`.
struct ArgumentsCase {
  const char* name;
  std::string fileName;              // bytes
  std::vector<std::string> args;     // after the folder's path is put before the first one
  std::string password;              // the file is encrypted with it when not empty
};
void PrintTo(const ArgumentsCase& c, std::ostream* os) { *os << c.name; }

const ArgumentsCase kArgumentsCases[] = {
    // U+023D, whose low byte is "=", after "password".
    {"LowByteEquals", "password\xC8\xBDnote.txt", {"password\xC8\xBDnote.txt"}, ""},
    {"CyrillicEn", "\xD0\xBFpassword\xD0\xBD.txt", {"\xD0\xBFpassword\xD0\xBD.txt"}, ""},
    // kestrove "/x/notes.encr password=8052": one argument.
    {"PathAndPasswordInOneArgument", "notes.encr", {"notes.encr password=8052"}, "8052"},
    {"NotUtf8", "caf\xE9.txt", {"caf\xE9.txt"}, ""},
    {"NotUtf8Encrypted", "\xFF.encr", {"\xFF.encr", "password=pw"}, "pw"},
};

class StartWithArguments : public StartUp, public ::testing::WithParamInterface<ArgumentsCase> {
 protected:
  QByteArray Native(const std::string& name) const {
    return QFile::encodeName(files_.path()) + '/' + QByteArray::fromStdString(name);
  }
  void WriteNative(const std::string& name, const std::string& bytes) {
    const int fd = ::open(Native(name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    ::close(fd);
  }
  std::string ReadNative(const std::string& name) const {
    std::string bytes(4096, '\0');
    const int fd = ::open(Native(name).constData(), O_RDONLY);
    if (fd < 0) return "<missing>";
    bytes.resize(size_t(std::max<ssize_t>(::read(fd, bytes.data(), bytes.size()), 0)));
    ::close(fd);
    return bytes;
  }
  void LoadArguments(std::vector<std::string> args) {
    args[0] = Native(args[0]).toStdString();
    std::vector<const char*> argv{"kestrove"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    Load(CommandLineFromArguments(int(argv.size()), argv.data()));
  }
};

TEST_P(StartWithArguments, OpenAndSaveTheNamedFile) {
  const ArgumentsCase& c = GetParam();
  const Bytes plain = "hello from the command line";
  const Bytes stored = c.password.empty() ? plain : AddKeyStream(plain, c.password);
  WriteNative(c.fileName, stored);

  LoadArguments(c.args);

  EXPECT_TRUE(platform_.msgBoxes.empty());
  EXPECT_EQ(EncodeFileName(state_.document.Path()), Native(c.fileName));
  EXPECT_EQ(EncodeFileName(window_->windowTitle()), QByteArray::fromStdString(c.fileName) + " - Kestrove");
  EXPECT_EQ(state_.document.DecryptionPassword().bytes(), c.password);
  EXPECT_EQ(Shown(), plain);
  ExpectFileAsReadComesBack(stored);

  // Save writes back to the same name: the same bytes, nothing beside them.
  Action(*window_, "mnuFileSave")->trigger();
  EXPECT_EQ(ReadNative(c.fileName), stored);
  EXPECT_EQ(NativeNamesIn(QFile::encodeName(files_.path())), std::vector{c.fileName});
  EXPECT_EQ(platform_.unexpected, 0);
  RemoveNativeFiles(QFile::encodeName(files_.path()));
}

INSTANTIATE_TEST_SUITE_P(Shell, StartWithArguments, ::testing::ValuesIn(kArgumentsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProcessHardening, NoCoreDumpsAndNotDumpable) {
  // In a child, so the test runner itself keeps its settings.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (prctl(PR_GET_DUMPABLE) != 1) _exit(2);  // the check below must be able to fail
    if (!KeepSecretsOutOfDumps()) _exit(3);
    rlimit core{};
    if (getrlimit(RLIMIT_CORE, &core) != 0 || core.rlim_cur != 0 || core.rlim_max != 0) _exit(4);
    _exit(prctl(PR_GET_DUMPABLE) == 0 ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The real program: once started, its process list entry no longer shows the password, and the
// file it names was still decrypted with it.
TEST(RealProgram, ProcessListDoesNotShowThePassword) {
  const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../kestrove");
  ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
  QTemporaryDir dir;
  const QString path = dir.filePath("secret notes.encr");
  WriteFileBytes(path, AddKeyStream("hello", "Sw0rdf1sh"));

  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
  process.setProcessEnvironment(env);
  process.start(program, {path, QStringLiteral("password=Sw0rdf1sh")});
  ASSERT_TRUE(process.waitForStarted(10000));

  const QString cmdline = QStringLiteral("/proc/%1/cmdline").arg(process.processId());
  QByteArray shown;
  QDeadlineTimer deadline(60000);
  bool hidden = false;
  while (!deadline.hasExpired() && process.state() == QProcess::Running) {
    QFile f(cmdline);
    if (f.open(QIODevice::ReadOnly)) shown = f.readAll();
    if (shown.contains("password=") && !shown.contains("Sw0rdf1sh")) {
      hidden = true;
      break;
    }
    QThread::msleep(20);
  }
  process.kill();
  process.waitForFinished(10000);
  EXPECT_TRUE(hidden) << QByteArray(shown).replace('\0', ' ').toStdString();
  EXPECT_TRUE(shown.contains(path.toUtf8()));
  // Zeros from the key on: the password's length is no string's length any more.
  const qsizetype key = shown.indexOf("password=") + 9;
  EXPECT_EQ(shown.mid(key), QByteArray(shown.size() - key, '\0'));
}

// A password option that cannot be used stops the start with a message, before any window.
TEST(RealProgram, APasswordOptionThatCannotBeUsedStopsTheStart) {
  const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../kestrove");
  QTemporaryDir dir;
  struct Case {
    QStringList args;
    const char* said;
  };
  const Case cases[] = {
      {{"--password-file", dir.filePath("absent"), "notes.encr"}, "absent"},
      {{"--password-fd", "0", "notes.encr", "password=x"}, "either"},
      {{"--password-fd", "zero", "notes.encr"}, "descriptor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    process.setProcessEnvironment(env);
    process.start(program, c.args);
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 1);
    const QByteArray err = process.readAllStandardError();
    EXPECT_TRUE(err.startsWith("kestrove: ")) << err.toStdString();
    EXPECT_TRUE(err.contains(c.said)) << err.toStdString();
  }
}

}  // namespace
