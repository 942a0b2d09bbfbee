#pragma once
#include <QString>

#include "core/FileSystem.h"

class QWidget;

namespace kestrove {

class Platform;

// Tells the user that the file at `path` could not be read, with the system's reason. Every way
// of loading a file (Open, a drop, the command line) shows it and then leaves the document as it
// was: a document under the file's name but without its text would overwrite it at the next save.
void ShowReadError(Platform& platform, QWidget* owner, const QString& path, const FileError& error);

}  // namespace kestrove
