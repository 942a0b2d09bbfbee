// The command line from argv to the parsed path and password, and the blanking of the password
// in the process's own argument area. Input: the arguments after the program's name, separated
// by NUL bytes.
#include <optional>
#include <vector>

#include "core/CommandLine.h"
#include "core/FileNameCodec.h"
#include "fuzz/FuzzSupport.h"

using namespace kestrove;

namespace {

constexpr size_t kMaxArguments = 12;

QString Text(const std::string& s) {
  return DecodeFileName(QByteArrayView(s.data(), qsizetype(s.size())));
}

QByteArray Bytes(const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); }

// A path as a person or a file manager passes one: any bytes (file names need not be UTF-8),
// with no double quote and no "password=" in them, and not only blanks.
bool IsPlainPath(const std::string& arg) {
  return arg.find('"') == std::string::npos && arg.find_first_not_of(' ') != std::string::npos &&
         FindPasswordKey(Text(arg)) < 0 && arg.find('\0') == std::string::npos;
}

// "password=" (any case) and a password without double quotes.
bool IsPasswordArgument(const std::string& arg) {
  return FindPasswordKey(Text(arg)) == 0 && arg.find('"') == std::string::npos;
}

CommandLine ParseArguments(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"kestrove"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  return ParseCommandLine(CommandLineFromArguments(int(argv.size()), argv.data()));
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

  // Whatever the shell handed over as a path and a password comes back exactly, the path as
  // the very bytes it was given in.
  if (!blank && args.size() == 1 && IsPlainPath(args[0])) {
    FUZZ_CHECK(EncodeFileName(parsed.filePath) == Bytes(args[0]));
    FUZZ_CHECK(!parsed.password);
  }
  if (args.size() == 2 && IsPlainPath(args[0]) && IsPasswordArgument(args[1])) {
    FUZZ_CHECK(EncodeFileName(parsed.filePath) == Bytes(args[0]));
    FUZZ_CHECK(parsed.password);
    FUZZ_CHECK(*parsed.password == Text(args[1]).mid(9));
    // The same path and password in one argument ("path password=..."), as a launcher may pass
    // them: a blank at the path's end would be taken for the separator.
    if (args[0].back() != ' ') {
      const CommandLine joined = ParseArguments({args[0] + ' ' + args[1]});
      FUZZ_CHECK(EncodeFileName(joined.filePath) == Bytes(args[0]));
      FUZZ_CHECK(joined.password && *joined.password == *parsed.password);
    }
  }

  // Blanking: nothing before the first "password=" changes, only zeros follow it, and the
  // password taken is the one the whole command line gives.
  const std::string before = area;
  const std::optional<QString> taken = TakeCommandLinePassword(argc, argv.data());
  const qsizetype key = FindPasswordKey(QString::fromLatin1(before.data(), qsizetype(before.size())));
  const size_t kept = key < 0 ? before.size() : size_t(key) + 9;
  FUZZ_CHECK(area.compare(0, kept, before, 0, kept) == 0);
  for (size_t i = kept; i < area.size(); ++i) FUZZ_CHECK(area[i] == '\0');
  if (!blank) FUZZ_CHECK(taken.has_value() == parsed.password.has_value());
  if (!blank && parsed.password) FUZZ_CHECK(taken && *taken == *parsed.password);
  if (!blank && parsed.password) {
    const CommandLine hidden = ParseCommandLine(CommandLineFromArguments(argc, argv.data()));
    FUZZ_CHECK(hidden.password);
    for (QChar c : *hidden.password) FUZZ_CHECK(c == u' ' || c == u'"');
  }
  return 0;
}
