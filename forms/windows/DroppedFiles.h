#pragma once
#include <QStringList>

class QMimeData;

namespace kestrove {

// The local file names a drag carries, in the order given; empty when it carries none (no data,
// or only links to elsewhere).
QStringList DroppedFiles(const QMimeData* data);

}  // namespace kestrove
