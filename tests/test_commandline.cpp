#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/CommandLine.h"
#include "core/FileNameCodec.h"

using namespace kestrove;

namespace {

struct ParseCase {
  const char* name;
  const char16_t* commandLine;
  const char16_t* path;
  std::optional<const char16_t*> password;
};
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

// What the parser makes of a command line that is not blank (a blank one never reaches it).
const ParseCase kParseCases[] = {
    {"QuotedPath", u"\"/home/me/my notes.txt\"", u"/home/me/my notes.txt", std::nullopt},
    {"BlanksAround", u"   /home/me/notes.txt  ", u"/home/me/notes.txt", std::nullopt},
    {"PlainPath", u"/home/me/notes.txt", u"/home/me/notes.txt", std::nullopt},
    {"QuotedPathAndPassword", u"\"/home/me/a b.encr\" password=8052", u"/home/me/a b.encr",
     u"8052"},
    {"PathAndPassword", u"/home/me/a.encr password=8052", u"/home/me/a.encr", u"8052"},
    // Any letter case finds the key; the password keeps its own.
    {"CapitalKey", u"/home/me/a.encr PASSWORD=MiXeD", u"/home/me/a.encr", u"MiXeD"},
    {"MixedCaseKey", u"/home/me/a.encr PassWord=MiXeD", u"/home/me/a.encr", u"MiXeD"},
    // The first key counts; the rest is password, blanks inside and around it included.
    {"SecondKeyIsPassword", u"/home/me/a.encr password=x password=y", u"/home/me/a.encr",
     u"x password=y"},
    {"BlanksInPassword", u"/home/me/a.encr password= two words ", u"/home/me/a.encr",
     u" two words "},
    {"EmptyPassword", u"/home/me/a.encr password=", u"/home/me/a.encr", u""},
    // The documented shortcut form: both arguments in quotes.
    {"BothQuoted", u"\"/home/me/path with blank.encr\" \"password=8052\"",
     u"/home/me/path with blank.encr", u"8052"},
    {"BothQuotedPasswordWithBlank",
     u"\"/home/me/path with blank.encr\" \"password=two words\"",
     u"/home/me/path with blank.encr", u"two words"},
    {"QuotedPasswordOnly", u"/home/me/a.encr \"password=two words\"", u"/home/me/a.encr",
     u"two words"},
    // One quoted argument that holds path and password: no letter of the path is lost, and the
    // closing quote is not part of the password.
    {"PathAndPasswordInOneQuote", u"\"/x/notes.encr password=8052\"", u"/x/notes.encr",
     u"8052"},
    // A quote ends the password only when one opened the argument.
    {"QuoteEndsPassword", u"/home/me/a.encr password=ends\"", u"/home/me/a.encr", u"ends\""},
    // The path is everything before the key: the last letter stays even without a blank.
    {"KeyRightAfterPath", u"/x/apassword=1", u"/x/a", u"1"},
    {"UnclosedQuote", u"\"/x/a b", u"/x/a b", std::nullopt},
    // Characters whose low byte is a letter of the key, or "=", are not that letter.
    {"LowByteIsEquals", u"/tmp/x/password\u023Dnote.txt", u"/tmp/x/password\u023Dnote.txt",
     std::nullopt},
    {"CyrillicEn", u"/tmp/password\u043D.txt", u"/tmp/password\u043D.txt", std::nullopt},
    {"LowByteIsP", u"/tmp/\u0170assword=1.txt", u"/tmp/\u0170assword=1.txt", std::nullopt},
    // Capitals whose lower case is longer than one character must not move the password.
    {"LongLowerCase", u"/tmp/\u0130\u0130\u0130.encr password=pw",
     u"/tmp/\u0130\u0130\u0130.encr", u"pw"},
    // Greek in the path and the password.
    {"Greek", u"\"/home/me/σημειώσεις μου.encr\" password=Κωδικός",
     u"/home/me/σημειώσεις μου.encr", u"Κωδικός"},
    // No path: the command line names no file.
    {"PasswordOnly", u"password=only", u"", u"only"},
    {"QuotedBlanks", u"\"   \"", u"", std::nullopt},
    {"QuotedBlanksAndPassword", u"\"  \" password=x", u"", u"x"},
    // Only blanks are trimmed: a no-break space or a tab may begin or end a file's name.
    {"OtherWhiteSpaceKept", u" \u00A0notes.txt\t password=pw", u"\u00A0notes.txt\t", u"pw"},
};

std::string CaseName(const char* name) { return name; }

class ParseCommandLineTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLineTest, FindsPathAndPassword) {
  const ParseCase& c = GetParam();
  const CommandLine parsed = ParseCommandLine(QString::fromUtf16(c.commandLine));
  EXPECT_EQ(parsed.filePath, QString::fromUtf16(c.path));
  ASSERT_EQ(parsed.password.has_value(), c.password.has_value());
  if (c.password) {
    EXPECT_EQ(*parsed.password, QString::fromUtf16(*c.password));
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, ParseCommandLineTest, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// The arguments as the program receives them, after the shell took the user's quotes away.
struct ArgvCase {
  const char* name;
  std::vector<std::string> args;  // argv[1..], bytes as the kernel hands them over
  const char16_t* joined;
  std::string path;  // the file name's bytes
  std::optional<const char16_t*> password;
};
void PrintTo(const ArgvCase& c, std::ostream* os) { *os << c.name; }

// The input that stopped fuzz_commandline (its corpus keeps it as password-low-byte-equals):
// "password" followed by U+023D, whose low byte is "=", in one argument.
const std::string kLowByteEqualsArgument =
    std::string(80, 'B') + "password\xC8\xBD" + std::string(47, 'B') + "#";

const ArgvCase kArgvCases[] = {
    {"None", {}, u"", "", std::nullopt},
    {"PlainPath", {"/home/me/notes.txt"}, u"/home/me/notes.txt", "/home/me/notes.txt",
     std::nullopt},
    {"PathWithBlank", {"/home/me/my notes.txt"}, u"\"/home/me/my notes.txt\"",
     "/home/me/my notes.txt", std::nullopt},
    // kestrove "/home/me/path with blank.encr" "password=8052"
    {"PathWithBlankAndPassword",
     {"/home/me/path with blank.encr", "password=8052"},
     u"\"/home/me/path with blank.encr\" password=8052", "/home/me/path with blank.encr",
     u"8052"},
    // kestrove /home/me/a.encr "password=my secret"
    {"PasswordWithBlank", {"/home/me/a.encr", "password=my secret"},
     u"/home/me/a.encr \"password=my secret\"", "/home/me/a.encr", u"my secret"},
    // kestrove /home/me/a.encr password=my secret (unquoted: two arguments, one password)
    {"PasswordInTwoArguments", {"/home/me/a.encr", "password=my", "secret"},
     u"/home/me/a.encr password=my secret", "/home/me/a.encr", u"my secret"},
    {"Greek", {"/home/me/κείμενο.encr", "PASSWORD=Κλειδί"},
     u"/home/me/κείμενο.encr PASSWORD=Κλειδί", "/home/me/κείμενο.encr", u"Κλειδί"},
    // kestrove "/x/notes.encr password=8052": path and password in one argument.
    {"PathAndPasswordInOneArgument", {"/x/notes.encr password=8052"},
     u"\"/x/notes.encr password=8052\"", "/x/notes.encr", u"8052"},
    {"LowByteEquals", {kLowByteEqualsArgument}, nullptr, kLowByteEqualsArgument, std::nullopt},
    // File names are bytes: one that is not UTF-8 comes back as the same bytes.
    {"NotUtf8", {"/tmp/caf\xE9.txt"}, u"/tmp/caf\xDCE9.txt", "/tmp/caf\xE9.txt", std::nullopt},
    {"NotUtf8WithPassword", {"/tmp/\xFF\xFE.encr", "password=pw"}, nullptr,
     "/tmp/\xFF\xFE.encr", u"pw"},
    // Names no file: a new document.
    {"OnlyBlanks", {"   "}, u"\"   \"", "", std::nullopt},
    {"PasswordWithoutPath", {"password=abc"}, u"password=abc", "", u"abc"},
};

class ArgumentsTest : public ::testing::TestWithParam<ArgvCase> {};

TEST_P(ArgumentsTest, BecomeOneTextThatParsesBack) {
  const ArgvCase& c = GetParam();
  std::vector<const char*> argv{"kestrove"};
  for (const std::string& a : c.args) argv.push_back(a.c_str());
  const QString joined = CommandLineFromArguments(int(argv.size()), argv.data());
  if (c.joined) {
    EXPECT_EQ(joined, QString::fromUtf16(c.joined));
  }
  if (joined.trimmed().isEmpty()) {
    EXPECT_TRUE(c.path.empty());
    return;
  }
  const CommandLine parsed = ParseCommandLine(joined);
  const QByteArray path = EncodeFileName(parsed.filePath);
  EXPECT_EQ(std::string(path.constData(), size_t(path.size())), c.path);
  ASSERT_EQ(parsed.password.has_value(), c.password.has_value());
  if (c.password) {
    EXPECT_EQ(*parsed.password, QString::fromUtf16(*c.password));
  }
}

INSTANTIATE_TEST_SUITE_P(Argv, ArgumentsTest, ::testing::ValuesIn(kArgvCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// The argument area of a process as the kernel lays it out and /proc/PID/cmdline shows it:
// the strings one after another, each ended by a NUL.
class ArgumentArea {
 public:
  explicit ArgumentArea(const std::vector<std::string>& args) {
    for (const std::string& a : args) area_ += a + '\0';
    size_t at = 0;
    for (const std::string& a : args) {
      argv_.push_back(area_.data() + at);
      at += a.size() + 1;
    }
  }
  int argc() const { return int(argv_.size()); }
  char** argv() { return argv_.data(); }
  const std::string& cmdline() const { return area_; }

 private:
  std::string area_;
  std::vector<char*> argv_;
};

TEST(CommandLine, HidingThePasswordKeepsTheParsedCopy) {
  struct Case {
    std::vector<std::string> args;
    std::string secret;  // what must be gone afterwards
  };
  const Case cases[] = {
      {{"kestrove", "/home/me/a.encr", "password=Tr0ub4dor"}, "Tr0ub4dor"},
      {{"kestrove", "/home/me/a b.encr", "PASSWORD=my secret"}, "my secret"},
      {{"kestrove", "/home/me/a.encr", "password=my", "secret", "words"}, "secret"},
      {{"kestrove", "/home/me/a.encr", "Password=Κλειδί"}, "Κλειδί"},
  };
  for (const Case& c : cases) {
    ArgumentArea area(c.args);
    SCOPED_TRACE(c.args.back());
    const CommandLine parsed =
        ParseCommandLine(CommandLineFromArguments(area.argc(), area.argv()));
    HidePasswordArguments(area.argc(), area.argv());

    const std::string& shown = area.cmdline();
    EXPECT_EQ(shown.find(c.secret), std::string::npos) << shown;
    // The path and the key stay, so the process list still tells what was opened.
    EXPECT_NE(shown.find(c.args[1]), std::string::npos);
    ASSERT_TRUE(parsed.password.has_value());
    EXPECT_NE(parsed.password->toStdString().find(c.secret), std::string::npos);
  }
}

// The first step of main: the password comes out whole, the argument area keeps no byte of it
// nor its length as a string (zeros from the key to the end), and what is left still names the
// same file.
TEST(CommandLine, TakingThePasswordBlanksItAndLeavesTheFile) {
  struct Case {
    std::vector<std::string> args;
    const char16_t* password;
    const char* path;
  };
  const Case cases[] = {
      {{"kestrove", "/home/me/a.encr", "password=Tr0ub4dor"}, u"Tr0ub4dor", "/home/me/a.encr"},
      {{"kestrove", "/home/me/a b.encr", "PASSWORD=my secret"}, u"my secret", "/home/me/a b.encr"},
      {{"kestrove", "/home/me/a.encr", "password=my", "long", "secret"}, u"my long secret",
       "/home/me/a.encr"},
      {{"kestrove", "/home/me/my notes.encr password=Κλειδί 2"}, u"Κλειδί 2",
       "/home/me/my notes.encr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    ArgumentArea area(c.args);
    const std::optional<QString> password = TakeCommandLinePassword(area.argc(), area.argv());
    ASSERT_TRUE(password.has_value());
    EXPECT_EQ(*password, QString::fromUtf16(c.password));

    const std::string& shown = area.cmdline();
    const size_t key = shown.find("=") + 1;
    ASSERT_NE(key, 0u);
    EXPECT_EQ(shown.find_first_not_of('\0', key), std::string::npos) << shown;
    const CommandLine left = ParseCommandLine(CommandLineFromArguments(area.argc(), area.argv()));
    EXPECT_EQ(left.filePath.toStdString(), c.path);
  }
  // No password: nothing taken, nothing changed.
  ArgumentArea none({"kestrove", "/home/me/notes.txt"});
  const std::string before = none.cmdline();
  EXPECT_FALSE(TakeCommandLinePassword(none.argc(), none.argv()));
  EXPECT_EQ(none.cmdline(), before);
}

TEST(CommandLine, HidingLeavesArgumentsWithoutAPasswordAlone) {
  ArgumentArea area(
      {"kestrove", "/home/me/pass word.txt", "passwords.txt", kLowByteEqualsArgument});
  const std::string before = area.cmdline();
  HidePasswordArguments(area.argc(), area.argv());
  EXPECT_EQ(area.cmdline(), before);
}

}  // namespace
