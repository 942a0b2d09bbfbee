#pragma once
#include <QtGlobal>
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

// The new document takes its font, margin and text options (tab stops, wrapping) from
// `settingsFrom`, the document it is to replace.
BuiltDocument BuildDocument(const Bytes& text, qsizetype piece, const QTextDocument& settingsFrom,
                            QObject* parent);

}  // namespace kestrove
