#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace kestrove {

// What a start-up command line names: a file and, after "password=", a password.
struct CommandLine {
  QString filePath;
  std::optional<QString> password;  // set when "password=" was present
};

// The program receives separate arguments; the command line is read as one text, the arguments
// joined by one blank, an argument that holds a blank wrapped in double quotes.
QString JoinArguments(const QStringList& arguments);

// Parses a command line that is not blank. The first "password=" (any letter case) starts the
// password, which keeps its case and runs to the end; the path before it is taken plain (blanks
// around it removed) or from between double quotes. The form `"path" "password=secret"` is read
// as the path and the password without the quotes around them.
CommandLine ParseCommandLine(const QString& commandLine);

}  // namespace kestrove
