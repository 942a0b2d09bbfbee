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

// The command line as one text, from the arguments after the program's name (argv[1..]),
// each decoded as a file name (FileNameCodec.h) so that a name that is not valid UTF-8 still
// names its file. The argument texts it decodes on the way are wiped: they may hold a password.
QString CommandLineFromArguments(int argc, const char* const* argv);

// Where "password=" first starts in `commandLine`, in any letter case; -1 when it is absent.
// Only ASCII letters are folded: lower-casing the whole text could change its length (some
// capitals become two characters) and move the password's start.
qsizetype FindPasswordKey(QStringView commandLine);

// Parses a command line that is not blank. The first "password=" (any letter case) starts the
// password, which keeps its case and runs to the end; the path is everything before it, blanks
// around it removed, then the double quotes around it. The forms `"path" "password=secret"` and
// `"path password=secret"` (one quoted argument) are read as the path and the password without
// the quotes. A path of only blanks, or none, is empty: the command line names no file.
CommandLine ParseCommandLine(const QString& commandLine);

// A password given on the command line would stay readable in the process list (/proc/PID/
// cmdline) for the whole run. This zeroes, in the program's own argument strings, every byte
// after the first "password=" (any letter case): the rest of that argument and every argument
// after it, since a password with blanks spans several. The key stays, so the process list
// still tells that a password was given, but no longer its length. (Linux keeps the size of the
// argument area it set up at the start: /proc/PID/cmdline read as raw bytes still ends in as
// many zero bytes as were blanked. --password-fd keeps a password out of the arguments whole.)
// Read the command line first: the arguments are overwritten in place.
void HidePasswordArguments(int argc, char** argv);

// The first thing the program does with its arguments: the password after "password=", as
// ParseCommandLine reads it from all of argv[1..], taken out and blanked in argv
// (HidePasswordArguments). Nothing, and argv untouched, when there is none. What is left in argv
// still parses to the same file.
std::optional<QString> TakeCommandLinePassword(int argc, char** argv);

}  // namespace kestrove
