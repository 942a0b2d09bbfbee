#pragma once
#include <QFont>
#include <vector>

#include "core/Bytes.h"

class QObject;
class QTextDocument;

namespace kestrove {

// A widget document holding a text: CR LF pairs as real block breaks, long lines cut by soft
// breaks (LineCutter), laid out by a QPlainTextDocumentLayout. Filling a document that has no
// layout yet costs no layout work per block, which is most of what a plain setPlainText spends.
struct BuiltDocument {
  QTextDocument* document = nullptr;
  std::vector<int> softBreaks;  // widget positions, ascending
};

BuiltDocument BuildDocument(const Bytes& text, const QFont& font, QObject* parent);

}  // namespace kestrove
