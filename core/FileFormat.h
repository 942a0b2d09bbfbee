#pragma once
#include <QString>

namespace kestrove {

// How a file's bytes hold the document's text. The name decides: what the user called the file
// is what the next reader of it expects.
enum class FileFormat {
  kPlain,  // the text's bytes as they are
  kEncr,   // ".encr": the text with the password's key stream added (Cipher.h)
  // A further format (the age format) is one more value here and one more case in FormatOfPath.
};

FileFormat FormatOfPath(const QString& path);

}  // namespace kestrove
