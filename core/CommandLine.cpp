#include "core/CommandLine.h"

#include <cstring>

#include "core/FileNameCodec.h"
#include "core/Secret.h"

namespace kestrove {

namespace {
constexpr char kPasswordKey[] = "password=";
constexpr qsizetype kPasswordKeyLength = sizeof(kPasswordKey) - 1;
constexpr QChar kQuote = u'"';

// Whole characters are compared: narrowing a UTF-16 character to a byte first would make every
// character whose low byte is 0x3D (U+023D, U+043D, ...) read as "=".
char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The path with the blanks around it removed; other white space (a tab, a no-break space) can
// be part of a file's name and is kept.
QStringView TrimBlanks(QStringView text) {
  qsizetype begin = 0, end = text.size();
  while (begin < end && text[begin] == u' ') ++begin;
  while (end > begin && text[end - 1] == u' ') --end;
  return text.mid(begin, end - begin);
}

// The path as written before "password=" (or the whole command line): blanks around it removed,
// then the double quotes around it. An opening quote without its closing one wrapped the path
// and the password in one argument; it closes at the end of the command line.
QString PathFrom(QStringView written) {
  QStringView path = TrimBlanks(written);
  if (path.startsWith(kQuote)) {
    path = path.mid(1);
    if (path.endsWith(kQuote)) path.chop(1);
  }
  // Nothing but blanks names no file: a launcher that passes an empty field gives a new
  // document, not a message about a file called "   ".
  if (TrimBlanks(path).isEmpty()) return {};
  return path.toString();
}

bool OpensUnclosedQuote(QStringView written) {
  const QStringView path = TrimBlanks(written);
  return path.startsWith(kQuote) && (path.size() == 1 || !path.endsWith(kQuote));
}

template <typename Char>
bool KeyStartsAt(const Char* text, qsizetype length, qsizetype at) {
  if (length - at < kPasswordKeyLength) return false;
  for (qsizetype k = 0; k < kPasswordKeyLength; ++k)
    if (AsciiLower(text[at + k]) != Char(kPasswordKey[k])) return false;
  return true;
}
}  // namespace

QString JoinArguments(const QStringList& arguments) {
  // Built in one buffer of its final size: the arguments may hold a password, and every
  // reallocation would leave a copy of it behind in freed memory.
  qsizetype length = 0;
  for (const QString& arg : arguments) length += arg.size() + 3;
  QString joined;
  joined.reserve(length);
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    if (i > 0) joined += u' ';
    const bool quote = arg.contains(u' ');
    if (quote) joined += kQuote;
    joined += arg;
    if (quote) joined += kQuote;
  }
  return joined;
}

QString CommandLineFromArguments(int argc, const char* const* argv) {
  QStringList args;
  args.reserve(argc);
  for (int i = 1; i < argc; ++i) args << DecodeFileName(argv[i]);
  QString joined = JoinArguments(args);
  for (QString& arg : args) WipeText(arg);
  return joined;
}

qsizetype FindPasswordKey(QStringView cmd) {
  const char16_t* text = cmd.utf16();
  for (qsizetype at = 0; at + kPasswordKeyLength <= cmd.size(); ++at)
    if (KeyStartsAt(text, cmd.size(), at)) return at;
  return -1;
}

CommandLine ParseCommandLine(const QString& cmd) {
  CommandLine result;
  const qsizetype at = FindPasswordKey(cmd);
  if (at < 0) {
    result.filePath = PathFrom(cmd);
    return result;
  }
  QStringView written = QStringView(cmd).left(at);
  QString password = cmd.mid(at + kPasswordKeyLength);
  // "password=..." in quotes of its own, or inside the quotes that opened before the path: the
  // closing quote at the end belongs to the command line, not to the password.
  const bool keyQuoted = written.endsWith(kQuote);
  if (keyQuoted) written.chop(1);
  if ((keyQuoted || OpensUnclosedQuote(written)) && password.endsWith(kQuote)) password.chop(1);
  result.filePath = PathFrom(written);
  result.password = std::move(password);
  return result;
}

void HidePasswordArguments(int argc, char** argv) {
  bool afterKey = false;
  for (int i = 1; i < argc; ++i) {
    char* arg = argv[i];
    const qsizetype length = qsizetype(std::strlen(arg));
    // Zeros, not a mask: the argument ends where its password started, and its length, which
    // would tell the password's, is not shown (ps, and /proc/PID/cmdline read as strings).
    if (afterKey) {
      std::memset(arg, 0, size_t(length));
      continue;
    }
    for (qsizetype at = 0; at + kPasswordKeyLength <= length; ++at) {
      if (KeyStartsAt(arg, length, at)) {
        std::memset(arg + at + kPasswordKeyLength, 0, size_t(length - at - kPasswordKeyLength));
        afterKey = true;  // a password with blanks runs on into the following arguments
        break;
      }
    }
  }
}

std::optional<QString> TakeCommandLinePassword(int argc, char** argv) {
  QString commandLine = CommandLineFromArguments(argc, argv);
  std::optional<QString> password;
  if (FindPasswordKey(commandLine) >= 0) {
    CommandLine parsed = ParseCommandLine(commandLine);
    WipeText(parsed.filePath);
    password = std::move(parsed.password);
    HidePasswordArguments(argc, argv);
  }
  WipeText(commandLine);
  return password;
}

}  // namespace kestrove
