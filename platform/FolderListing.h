#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace kestrove {

// One name in a folder, as the Open dialog lists it.
struct FolderEntry {
  QString name;   // the name as the editor holds file names (FileNameCodec.h): back to its bytes
  QString shown;  // the name as it is shown and typed
  bool folder = false;
};

// The folder `folder` as the kernel lists it, by the bytes of its names: Qt's own listing leaves
// out every name that is not UTF-8, and the editor opens such files from its command line, so
// its Open dialog must list them too. Sub-folders first, then the files that match one of
// `patterns` ("*.txt", matched without regard to case), each group in the order of their shown
// names; hidden names (".name") are left out unless `hidden`.
std::vector<FolderEntry> ListFolder(const QString& folder, const QStringList& patterns,
                                    bool hidden = false);

// A file name as it is shown: a byte that is not part of UTF-8 is read through the editor's code
// page (Windows-1253, where a name from an older system most likely comes from), and where that
// gives no printable character it is shown as U+FFFD.
QString ShownFileName(const QString& name);

}  // namespace kestrove
