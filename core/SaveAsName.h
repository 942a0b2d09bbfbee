#pragma once
#include <QString>

#include "core/FileFormat.h"

namespace kestrove {

// What Save As writes, once the name typed and the file type chosen in the dialog are known.
struct SaveAsTarget {
  QString path;
  FileFormat format = FileFormat::kPlain;
};

// The extension (without its dot) of the dialog's file type for `format`: "txt", "encr", "age".
QString ExtensionOf(FileFormat format);

// The file Save As writes for the name `chosen` and the type `type` picked beside it.
// A name that ends in one of the types' extensions says itself what it is, and the name wins:
// "notes.age" typed while "Text files" was showing is still an age file. Any other name is
// written in the chosen type, and gets that type's extension where the type could not be told
// from the name afterwards: a new name without an extension ("notes" becomes "notes.age"), and
// any name written as ".encr", whose files are known by their name alone ("notes.md" becomes
// "notes.md.encr"). A file without an extension that already exists (`chosenExists`) was picked
// by the user, who was asked before replacing it: it keeps its name.
SaveAsTarget ResolveSaveAs(const QString& chosen, FileFormat type, bool chosenExists);

}  // namespace kestrove
