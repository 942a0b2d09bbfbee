/*
 * Collects the local file paths from dropped MIME data, skipping other URLs; null or URL-less data
 * gives an empty list.
 */
#include "forms/textview/DroppedFiles.h"

#include <QMimeData>
#include <QUrl>

namespace kestrove {

QStringList DroppedFiles(const QMimeData* data) {
  QStringList paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  return paths;
}

}  // namespace kestrove
