#include "forms/windows/DroppedFiles.h"

#include <QMimeData>
#include <QUrl>

#include "core/FileNameCodec.h"

namespace kestrove {

namespace {

// A file URL carries the name's bytes percent-encoded. QUrl::toLocalFile() decodes them as UTF-8
// and turns a byte that is not ("caf%E9.txt") into U+FFFD, a name no file has; decoded as the
// editor decodes every file name, the bytes come back exactly.
QString LocalPath(const QUrl& url) {
  if (!url.host().isEmpty()) return url.toLocalFile();  // a share: "//host/path"
  const QByteArray bytes =
      QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
  return DecodeFileName(bytes);
}

}  // namespace

QStringList DroppedFiles(const QMimeData* data) {
  QStringList paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) paths << LocalPath(url);
  return paths;
}

}  // namespace kestrove
