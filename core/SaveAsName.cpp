/*
 * Maps each file format to its dialog extension and picks the path and format Save As writes. A
 * name ending in one of the three type extensions keeps its name and takes the format its path
 * implies. Any other name takes the chosen type, with that type's extension appended where the
 * rules need it.
 */
#include "core/SaveAsName.h"

#include "core/Paths.h"

namespace kestrove {

QString ExtensionOf(FileFormat format) {
  switch (format) {
    case FileFormat::kEncr: return QStringLiteral("encr");
    case FileFormat::kAge: return QStringLiteral("age");
    case FileFormat::kPlain: break;
  }
  return QStringLiteral("txt");
}

namespace {

bool IsTypeExtension(const QString& ext) {
  for (FileFormat f : {FileFormat::kPlain, FileFormat::kEncr, FileFormat::kAge})
    if (ext == ExtensionOf(f)) return true;
  return false;
}

QString WithExtension(const QString& path, FileFormat format) {
  // "notes." has an empty extension already: its dot is not doubled.
  return path + (path.endsWith(u'.') ? QString() : QStringLiteral(".")) + ExtensionOf(format);
}

}  // namespace

SaveAsTarget ResolveSaveAs(const QString& chosen, FileFormat type, bool chosenExists) {
  const QString ext = GetFileExt(chosen);
  // The name wins over the chosen type here; FormatOfPath decides the format from the name alone.
  if (IsTypeExtension(ext)) return {chosen, FormatOfPath(chosen)};
  const bool nameNeeded =
      type == FileFormat::kEncr || (ext.isEmpty() && !chosenExists);
  return {nameNeeded ? WithExtension(chosen, type) : chosen, type};
}

}  // namespace kestrove
