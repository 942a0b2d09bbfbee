#pragma once
#include <QString>
#include <sys/stat.h>

#include <cstddef>

#include "core/Bytes.h"
#include "core/FileHandle.h"

namespace kestrove {

// Error numbers the editor reports, in the numbering its messages use.
namespace ErrorNumber {
inline constexpr int kNone = 0;
inline constexpr int kFileNotFound = 53;     // no such file
inline constexpr int kDiskFull = 61;         // no space left, quota exceeded, file too large
inline constexpr int kDeviceIO = 57;         // the device failed
inline constexpr int kPathFileAccess = 75;   // access denied, read-only file system, not a file
inline constexpr int kPathNotFound = 76;     // reserved: a folder of the path is missing
inline constexpr int kCancelled = 32755;     // a common dialog was cancelled, or a save stopped
}  // namespace ErrorNumber

// The outcome of a file operation: kNone when it succeeded. Asked with failed(), so a caller
// reads "if (error.failed())" rather than a conversion that is true on failure.
struct FileError {
  int number = ErrorNumber::kNone;
  QString description;  // the system's text for the error
  bool failed() const { return number != ErrorNumber::kNone; }
};

// Maps an errno value to the editor's error number and the system's description.
FileError FileErrorFromErrno(int err);

// A path as the file system wants it: the bytes the name was read from (FileNameCodec.h).
QByteArray NativePath(const QString& path);

// Capacity that ReadWholeFile leaves free past the bytes it read, so that whoever takes them
// over can add to them (a text view types into it) without a second copy of a large file.
inline constexpr size_t kReadSpareCapacity = 64 * 1024;

// Reads the whole file into `out`, one byte per character. On failure `out` is left unchanged.
FileError ReadWholeFile(const QString& path, Bytes& out);

// Opens `path` for reading as ReadWholeFile does (a regular file only, never waiting on a pipe)
// and gives what fstat says of the file opened.
FileError OpenForReading(const QString& path, FileHandle& fd, struct stat& st);
// Appends what `fd` holds from where it stands to `out` until `out` is `limit` bytes long or the
// file ends; `atEnd` tells which. Never more than `limit`: capacity reserved for the rest stays.
FileError ReadUpTo(int fd, Bytes& out, size_t limit, bool& atEnd);

}  // namespace kestrove
