#include "core/CommandLine.h"

#include <cstring>

#include "core/Secret.h"

namespace kestrove {

namespace {
constexpr char kPasswordKey[] = "password=";
constexpr qsizetype kPasswordKeyLength = sizeof(kPasswordKey) - 1;
constexpr QChar kQuote = u'"';

char AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char(c - u'A' + 'a') : char(c); }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The path with the blanks around it removed; other white space (a tab, a no-break space) can
// be part of a file's name and is kept.
QString TrimBlanks(QStringView text) {
  qsizetype begin = 0, end = text.size();
  while (begin < end && text[begin] == u' ') ++begin;
  while (end > begin && text[end - 1] == u' ') --end;
  return text.mid(begin, end - begin).toString();
}

template <typename Char>
bool KeyStartsAt(const Char* text, qsizetype length, qsizetype at) {
  if (length - at < kPasswordKeyLength) return false;
  for (qsizetype k = 0; k < kPasswordKeyLength; ++k)
    if (AsciiLower(text[at + k]) != kPasswordKey[k]) return false;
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
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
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
  qsizetype pathEnd = cmd.size();  // characters of the command line that hold the path
  if (at >= 0) {
    QString password = cmd.mid(at + kPasswordKeyLength);
    const bool quotedArgument = at > 0 && cmd[at - 1] == kQuote;
    if (quotedArgument) {
      // "password=..." written in quotes: the quotes are not part of the password, and the path
      // ends before the blank in front of the opening quote.
      if (password.endsWith(kQuote)) password.chop(1);
      pathEnd = at - 1;
      if (pathEnd > 0 && cmd[pathEnd - 1] == u' ') --pathEnd;
    } else {
      pathEnd = at - 1;  // the blank before "password="
    }
    result.password = std::move(password);
  }
  pathEnd = std::max<qsizetype>(pathEnd, 0);
  if (!cmd.isEmpty() && cmd[0] == kQuote) {
    // From the second character up to (not including) the closing quote.
    result.filePath = cmd.mid(1, std::max<qsizetype>(pathEnd - 2, 0));
  } else {
    result.filePath = TrimBlanks(QStringView(cmd).left(pathEnd));
  }
  return result;
}

void HidePasswordArguments(int argc, char** argv) {
  bool afterKey = false;
  for (int i = 1; i < argc; ++i) {
    char* arg = argv[i];
    const qsizetype length = qsizetype(std::strlen(arg));
    if (afterKey) {
      std::memset(arg, 'x', size_t(length));
      continue;
    }
    for (qsizetype at = 0; at + kPasswordKeyLength <= length; ++at) {
      if (KeyStartsAt(arg, length, at)) {
        std::memset(arg + at + kPasswordKeyLength, 'x', size_t(length - at - kPasswordKeyLength));
        afterKey = true;  // a password with blanks runs on into the following arguments
        break;
      }
    }
  }
}

}  // namespace kestrove
