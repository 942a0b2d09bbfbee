/*
 * Picks a file's format from its extension, or, for an existing file, from its leading bytes
 * first.
 */
#include "core/FileFormat.h"

#include "core/AgeFormat.h"
#include "core/Paths.h"

namespace kestrove {

FileFormat FormatOfPath(const QString& path) {
  const QString ext = GetFileExt(path);
  if (ext == QLatin1String("encr")) return FileFormat::kEncr;
  if (ext == QLatin1String("age")) return FileFormat::kAge;
  return FileFormat::kPlain;
}

FileFormat FormatOfFile(const QString& path, std::string_view bytes) {
  if (AgeFormat::LooksLikeAge(bytes)) return FileFormat::kAge;
  const FileFormat named = FormatOfPath(path);
  // A ".age" name over bytes that fail the check reads as plain, while ".encr" keeps its name's
  // format.
  return named == FileFormat::kAge ? FileFormat::kPlain : named;
}

}  // namespace kestrove
