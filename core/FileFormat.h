#pragma once
#include <QString>
#include <string_view>

namespace kestrove {

// How a file's bytes hold the document's text.
enum class FileFormat {
  kPlain,  // the text's bytes as they are
  kEncr,   // ".encr": the text with the password's key stream added (Cipher.h)
  kAge,    // the age format with a password (AgeFormat.h)
};

// The format a file's name asks for: what a new file is written as. What the user called the
// file is what the next reader of it expects.
FileFormat FormatOfPath(const QString& path);

// The format of a file that exists and holds `bytes`. Age files say what they are in their
// first bytes, so those bytes win over the name: an age file renamed to ".txt" or ".encr" is
// still opened as age, and a ".age" name over bytes that are not age (an empty file, a text
// typed into it) is not taken for age. Nothing marks ".encr" bytes: there the name decides.
FileFormat FormatOfFile(const QString& path, std::string_view bytes);

}  // namespace kestrove
