#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/CommandLine.h"

using namespace kestrove;

namespace {

struct ParseCase {
  const char16_t* commandLine;
  const char16_t* path;
  std::optional<const char16_t*> password;
};

// What the parser makes of a command line that is not blank (a blank one never reaches it).
const ParseCase kParseCases[] = {
    {u"\"/home/me/my notes.txt\"", u"/home/me/my notes.txt", std::nullopt},
    {u"   /home/me/notes.txt  ", u"/home/me/notes.txt", std::nullopt},
    {u"/home/me/notes.txt", u"/home/me/notes.txt", std::nullopt},
    {u"\"/home/me/a b.encr\" password=8052", u"/home/me/a b.encr", u"8052"},
    {u"/home/me/a.encr password=8052", u"/home/me/a.encr", u"8052"},
    // Any letter case finds the key; the password keeps its own.
    {u"/home/me/a.encr PASSWORD=MiXeD", u"/home/me/a.encr", u"MiXeD"},
    {u"/home/me/a.encr PassWord=MiXeD", u"/home/me/a.encr", u"MiXeD"},
    // The first key counts; the rest is password, blanks inside and around it included.
    {u"/home/me/a.encr password=x password=y", u"/home/me/a.encr", u"x password=y"},
    {u"/home/me/a.encr password= two words ", u"/home/me/a.encr", u" two words "},
    {u"/home/me/a.encr password=", u"/home/me/a.encr", u""},
    // The documented shortcut form: both arguments in quotes.
    {u"\"/home/me/path with blank.encr\" \"password=8052\"", u"/home/me/path with blank.encr",
     u"8052"},
    {u"\"/home/me/path with blank.encr\" \"password=two words\"",
     u"/home/me/path with blank.encr", u"two words"},
    {u"/home/me/a.encr \"password=two words\"", u"/home/me/a.encr", u"two words"},
    // A quote ends the password only when one opened the argument.
    {u"/home/me/a.encr password=ends\"", u"/home/me/a.encr", u"ends\""},
    // Capitals whose lower case is longer than one character must not move the password.
    {u"/tmp/\u0130\u0130\u0130.encr password=pw", u"/tmp/\u0130\u0130\u0130.encr", u"pw"},
    // Greek in the path and the password.
    {u"\"/home/me/σημειώσεις μου.encr\" password=Κωδικός", u"/home/me/σημειώσεις μου.encr",
     u"Κωδικός"},
    {u"password=only", u"", u"only"},
    // Only blanks are trimmed: a no-break space or a tab may begin or end a file's name.
    {u" \u00A0notes.txt\t password=pw", u"\u00A0notes.txt\t", u"pw"},
};

TEST(CommandLine, ParsesEveryForm) {
  for (const ParseCase& c : kParseCases) {
    const QString commandLine = QString::fromUtf16(c.commandLine);
    SCOPED_TRACE(commandLine.toStdString());
    const CommandLine parsed = ParseCommandLine(commandLine);
    EXPECT_EQ(parsed.filePath, QString::fromUtf16(c.path));
    ASSERT_EQ(parsed.password.has_value(), c.password.has_value());
    if (c.password) {
      EXPECT_EQ(*parsed.password, QString::fromUtf16(*c.password));
    }
  }
}

// The arguments as the program receives them, after the shell took the user's quotes away.
struct ArgvCase {
  std::vector<std::string> args;  // argv[1..], UTF-8
  const char16_t* joined;
  const char16_t* path;
  std::optional<const char16_t*> password;
};

const ArgvCase kArgvCases[] = {
    {{}, u"", u"", std::nullopt},
    {{"/home/me/notes.txt"}, u"/home/me/notes.txt", u"/home/me/notes.txt", std::nullopt},
    {{"/home/me/my notes.txt"}, u"\"/home/me/my notes.txt\"", u"/home/me/my notes.txt",
     std::nullopt},
    // kestrove "/home/me/path with blank.encr" "password=8052"
    {{"/home/me/path with blank.encr", "password=8052"},
     u"\"/home/me/path with blank.encr\" password=8052", u"/home/me/path with blank.encr",
     u"8052"},
    // kestrove /home/me/a.encr "password=my secret"
    {{"/home/me/a.encr", "password=my secret"}, u"/home/me/a.encr \"password=my secret\"",
     u"/home/me/a.encr", u"my secret"},
    // kestrove /home/me/a.encr password=my secret (unquoted: two arguments, one password)
    {{"/home/me/a.encr", "password=my", "secret"}, u"/home/me/a.encr password=my secret",
     u"/home/me/a.encr", u"my secret"},
    {{"/home/me/κείμενο.encr", "PASSWORD=Κλειδί"}, u"/home/me/κείμενο.encr PASSWORD=Κλειδί",
     u"/home/me/κείμενο.encr", u"Κλειδί"},
};

TEST(CommandLine, ArgumentsBecomeOneTextThatParsesBack) {
  for (const ArgvCase& c : kArgvCases) {
    std::vector<const char*> argv{"kestrove"};
    for (const std::string& a : c.args) argv.push_back(a.c_str());
    const QString joined = CommandLineFromArguments(int(argv.size()), argv.data());
    EXPECT_EQ(joined, QString::fromUtf16(c.joined));
    if (joined.trimmed().isEmpty()) continue;
    const CommandLine parsed = ParseCommandLine(joined);
    EXPECT_EQ(parsed.filePath, QString::fromUtf16(c.path)) << joined.toStdString();
    ASSERT_EQ(parsed.password.has_value(), c.password.has_value()) << joined.toStdString();
    if (c.password) {
      EXPECT_EQ(*parsed.password, QString::fromUtf16(*c.password));
    }
  }
}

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

TEST(CommandLine, HidingLeavesArgumentsWithoutAPasswordAlone) {
  ArgumentArea area({"kestrove", "/home/me/pass word.txt", "passwords.txt"});
  const std::string before = area.cmdline();
  HidePasswordArguments(area.argc(), area.argv());
  EXPECT_EQ(area.cmdline(), before);
}

}  // namespace
