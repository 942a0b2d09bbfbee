// The start-up password outside the arguments: "--password-fd N" and "--password-file F" taken
// from argv, and the password read from a pipe or a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "core/PasswordOption.h"
#include "support/FileFixtures.h"

using namespace kestrove;

namespace {

// One row of the argv table: the arguments after the program's name, whether TakePasswordOption
// accepts them, and, for accepted rows only, the kind, descriptor, file and arguments expected to
// remain. Rejected rows leave the last four unchecked.
struct OptionCase {
  const char* name;
  std::vector<std::string> args;  // after the program's name
  bool ok;
  PasswordOption::Kind kind;
  int fd;
  std::string file;
  std::vector<std::string> left;  // what stays for the command line
};
// gtest prints the case by its name, both in failure messages and in place of the struct's bytes.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

using Kind = PasswordOption::Kind;
// The option is accepted before or after the file path. Rejected forms include a value that is not
// a number, a negative descriptor, trailing characters, a missing value, an empty file name, and
// both options at once. Accepted rows without an option expect fd -1 and an empty file.
const OptionCase kOptionCases[] = {
    {"None", {"notes.encr"}, true, Kind::kNone, -1, "", {"notes.encr"}},
    {"FdFirst", {"--password-fd", "3", "notes.encr"}, true, Kind::kDescriptor, 3, "", {"notes.encr"}},
    {"FdAfterPath", {"my notes.age", "--password-fd", "0"}, true, Kind::kDescriptor, 0, "",
     {"my notes.age"}},
    {"File", {"--password-file", "/run/pw", "a", "b"}, true, Kind::kFile, -1, "/run/pw", {"a", "b"}},
    {"FdNotANumber", {"--password-fd", "x", "notes"}, false, Kind::kNone, -1, "", {}},
    {"FdNegative", {"--password-fd", "-1", "notes"}, false, Kind::kNone, -1, "", {}},
    {"FdWithTrailing", {"--password-fd", "3x"}, false, Kind::kNone, -1, "", {}},
    {"NoValue", {"notes", "--password-file"}, false, Kind::kNone, -1, "", {}},
    {"EmptyFileName", {"--password-file", "", "notes"}, false, Kind::kNone, -1, "", {}},
    {"Twice", {"--password-fd", "3", "--password-file", "f"}, false, Kind::kNone, -1, "", {}},
};

class PasswordOptions : public ::testing::TestWithParam<OptionCase> {};

// The test builds argv the way main receives it, with a trailing nullptr. A successful call
// shrinks argc and packs the remaining arguments. For example, with FdFirst, argc goes from 4 to 2
// and argv ends as {kestrove, notes.encr, nullptr}.
TEST_P(PasswordOptions, AreTakenOutOfTheArguments) {
  const OptionCase& c = GetParam();
  // argv holds pointers into these strings, so storage must outlive every use of argv. The
  // pointers are taken only after the last insert.
  std::vector<std::string> storage{"kestrove"};
  storage.insert(storage.end(), c.args.begin(), c.args.end());
  std::vector<char*> argv;
  for (std::string& a : storage) argv.push_back(a.data());
  argv.push_back(nullptr);
  int argc = int(storage.size());
  PasswordOption option;
  std::string error;
  // On a refusal, the only check is that a reason was given.
  ASSERT_EQ(TakePasswordOption(argc, argv.data(), option, error), c.ok) << error;
  if (!c.ok) {
    EXPECT_FALSE(error.empty());
    return;
  }
  EXPECT_EQ(option.kind, c.kind);
  EXPECT_EQ(option.fd, c.fd);
  EXPECT_EQ(option.file, c.file);
  // argv[0], the program's name, is skipped. What follows is compared with the expected arguments.
  std::vector<std::string> left(argv.begin() + 1, argv.begin() + argc);
  EXPECT_EQ(left, c.left);
  EXPECT_EQ(argv[size_t(argc)], nullptr);
}

INSTANTIATE_TEST_SUITE_P(Argv, PasswordOptions, ::testing::ValuesIn(kOptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What a pipe (as from a password manager) hands over.
std::optional<QString> ReadThroughPipe(const std::string& content, std::string& error) {
  // The whole content is written before anything reads, then the write end is closed so the reader
  // sees end of file. The cases are short enough to fit in the pipe unread. Any failure here
  // returns no password, and the caller's ASSERT_TRUE stops the test.
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  if (::write(fds[1], content.data(), content.size()) != ssize_t(content.size())) return {};
  ::close(fds[1]);
  PasswordOption option;
  option.kind = Kind::kDescriptor;
  option.fd = fds[0];
  std::optional<QString> password = ReadPasswordOption(option, error);
  // Closed once read: the descriptor is not left open for the rest of the run.
  EXPECT_EQ(::fcntl(fds[0], F_GETFD), -1);
  return password;
}

// Each content goes both through a pipe and through a file, with the same result expected. Exactly
// one trailing \n or \r\n is dropped, so "two\n\n" keeps "two\n". Trailing blanks stay, UTF-8 is
// decoded, and empty input is accepted as an empty password.
TEST(PasswordOption, ReadsThePasswordLessOneLineEnd) {
  struct Case {
    std::string content;
    const char16_t* password;
  };
  const Case cases[] = {
      {"Tr0ub4dor\n", u"Tr0ub4dor"},
      {"Tr0ub4dor\r\n", u"Tr0ub4dor"},
      {"two\n\n", u"two\n"},
      {"with blanks ", u"with blanks "},
      {"Κλειδί\n", u"Κλειδί"},
      {"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    std::string error;
    const std::optional<QString> piped = ReadThroughPipe(c.content, error);
    ASSERT_TRUE(piped) << error;
    EXPECT_EQ(*piped, QString::fromUtf16(c.password));

    // A fresh directory for each case, so one case's file never reaches the next.
    QTemporaryDir dir;
    WriteFileBytes(dir.filePath("pw"), c.content);
    PasswordOption option;
    option.kind = Kind::kFile;
    option.file = dir.filePath("pw").toStdString();
    const std::optional<QString> read = ReadPasswordOption(option, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, QString::fromUtf16(c.password));
  }
}

// A missing file must be named in the reason, and an unopened descriptor must be given by number.
// A directory is refused as well.
TEST(PasswordOption, WhatCannotBeReadIsRefusedWithAReason) {
  QTemporaryDir dir;
  std::string error;
  PasswordOption missing;
  missing.kind = Kind::kFile;
  missing.file = dir.filePath("absent").toStdString();
  EXPECT_FALSE(ReadPasswordOption(missing, error));
  EXPECT_NE(error.find("absent"), std::string::npos) << error;

  PasswordOption folder = missing;
  folder.file = dir.path().toStdString();
  EXPECT_FALSE(ReadPasswordOption(folder, error));

  PasswordOption closed;
  closed.kind = Kind::kDescriptor;
  closed.fd = 987;  // not open
  EXPECT_FALSE(ReadPasswordOption(closed, error));
  EXPECT_NE(error.find("987"), std::string::npos) << error;

  // Longer than any password: refused rather than cut.
  WriteFileBytes(dir.filePath("long"), std::string(64 * 1024 + 1, 'x'));
  // Copied from missing, so the kind is already kFile.
  PasswordOption tooLong = missing;
  tooLong.file = dir.filePath("long").toStdString();
  EXPECT_FALSE(ReadPasswordOption(tooLong, error));
  // Exactly 64 KiB is still read, so the limit includes its bound: 65537 bytes are refused, 65536
  // are accepted.
  WriteFileBytes(dir.filePath("long"), std::string(64 * 1024, 'x'));
  EXPECT_TRUE(ReadPasswordOption(tooLong, error)) << error;
}

}  // namespace
