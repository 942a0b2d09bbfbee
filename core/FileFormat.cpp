#include "core/FileFormat.h"

#include "core/Paths.h"

namespace kestrove {

FileFormat FormatOfPath(const QString& path) {
  if (GetFileExt(path) == QLatin1String("encr")) return FileFormat::kEncr;
  return FileFormat::kPlain;
}

}  // namespace kestrove
