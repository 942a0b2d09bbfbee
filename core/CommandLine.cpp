#include "core/CommandLine.h"

namespace kestrove {

namespace {
const QString kPasswordKey = QStringLiteral("password=");
constexpr QChar kQuote = u'"';
}  // namespace

QString JoinArguments(const QStringList& arguments) {
  QStringList parts;
  parts.reserve(arguments.size());
  for (const QString& arg : arguments)
    parts << (arg.contains(u' ') ? kQuote + arg + kQuote : arg);
  return parts.join(u' ');
}

CommandLine ParseCommandLine(const QString& cmd) {
  CommandLine result;
  // Zero-based index of "password=", -1 when absent.
  const qsizetype at = cmd.toLower().indexOf(kPasswordKey);
  qsizetype pathEnd = cmd.size();  // characters of the command line that hold the path
  if (at >= 0) {
    QString password = cmd.mid(at + kPasswordKey.size());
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
    result.password = password;
  }
  pathEnd = std::max<qsizetype>(pathEnd, 0);
  if (!cmd.isEmpty() && cmd[0] == kQuote) {
    // From the second character up to (not including) the closing quote.
    result.filePath = cmd.mid(1, std::max<qsizetype>(pathEnd - 2, 0));
  } else {
    result.filePath = cmd.left(pathEnd).trimmed();
  }
  return result;
}

}  // namespace kestrove
