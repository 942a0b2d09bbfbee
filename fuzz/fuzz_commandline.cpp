// The command line from argv to the parsed path and password, and the blanking of the password
// in the process's own argument area. Input: the arguments after the program's name, separated
// by NUL bytes.
#include <vector>

#include "core/CommandLine.h"
#include "fuzz/FuzzSupport.h"

using namespace kestrove;

namespace {

constexpr size_t kMaxArguments = 12;

bool IsUtf8(const std::string& s) {
  return QString::fromUtf8(s.data(), qsizetype(s.size())).toUtf8() ==
         QByteArray(s.data(), qsizetype(s.size()));
}

QString Text(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// A path as a person or a file manager passes one: something, with no double quote and no
// "password=" in it, and no blank at either end unless it is quoted.
bool IsPlainPath(const std::string& arg) {
  return IsUtf8(arg) && arg.find('"') == std::string::npos && !arg.empty() &&
         FindPasswordKey(Text(arg)) < 0 && arg.find('\0') == std::string::npos;
}

// "password=" (any case) and a password without double quotes.
bool IsPasswordArgument(const std::string& arg) {
  return IsUtf8(arg) && FindPasswordKey(Text(arg)) == 0 && arg.find('"') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The arguments, then the argument area as the kernel lays it out and /proc/PID/cmdline
  // shows it: the strings one after another, each ended by a NUL.
  std::vector<std::string> args;
  const char* text = reinterpret_cast<const char*>(data);
  for (size_t at = 0; at <= size && args.size() < kMaxArguments;) {
    const size_t length = strnlen(text + at, size - at);
    args.emplace_back(text + at, length);
    at += length + 1;
  }
  std::string area = "kestrove";
  area += '\0';
  for (const std::string& a : args) area += a + '\0';
  std::vector<char*> argv;
  for (size_t at = 0; at < area.size(); at += std::strlen(area.data() + at) + 1)
    argv.push_back(area.data() + at);
  const int argc = int(argv.size());

  const QString commandLine = CommandLineFromArguments(argc, argv.data());
  const bool blank = commandLine.trimmed().isEmpty();
  CommandLine parsed;
  if (!blank) parsed = ParseCommandLine(commandLine);

  // Whatever the shell handed over as a path and a password comes back exactly.
  if (!blank && args.size() == 1 && IsPlainPath(args[0])) {
    FUZZ_CHECK(parsed.filePath == Text(args[0]));
    FUZZ_CHECK(!parsed.password);
  }
  if (args.size() == 2 && IsPlainPath(args[0]) && IsPasswordArgument(args[1])) {
    FUZZ_CHECK(parsed.filePath == Text(args[0]));
    FUZZ_CHECK(parsed.password);
    FUZZ_CHECK(*parsed.password == Text(args[1]).mid(9));
  }

  // Blanking: nothing before the first "password=" changes, nothing of what follows it stays.
  const std::string before = area;
  HidePasswordArguments(argc, argv.data());
  const qsizetype key = FindPasswordKey(QString::fromLatin1(before.data(), qsizetype(before.size())));
  const size_t kept = key < 0 ? before.size() : size_t(key) + 9;
  FUZZ_CHECK(area.compare(0, kept, before, 0, kept) == 0);
  for (size_t i = kept; i < area.size(); ++i) FUZZ_CHECK(area[i] == 'x' || area[i] == '\0');
  if (!blank && parsed.password) {
    const CommandLine hidden = ParseCommandLine(CommandLineFromArguments(argc, argv.data()));
    FUZZ_CHECK(hidden.password);
    for (QChar c : *hidden.password) FUZZ_CHECK(c == u'x' || c == u' ' || c == u'"');
  }
  return 0;
}
