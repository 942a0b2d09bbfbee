#include "forms/DocumentBuilder.h"

#include <QPlainTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>

#include "forms/LineCutter.h"
#include "forms/SoftBreakIndex.h"
#include "forms/WidgetText.h"

namespace kestrove {
namespace {

// Inserts one line (no CR LF inside) with soft breaks where LineCutter puts them.
void InsertLine(QTextCursor& cursor, QStringView line, qsizetype piece,
                std::vector<int>& softBreaks) {
  qsizetype run = 0;
  while (!line.isEmpty()) {
    const qsizetype take = LineCutter::TakeBeforeBreak(line, run, 0, piece);
    cursor.insertText(QString::fromRawData(reinterpret_cast<const QChar*>(line.utf16()), take),
                      SoftBreakIndex::HardFormat());
    line = line.mid(take);
    if (line.isEmpty()) break;
    softBreaks.push_back(cursor.position());
    cursor.insertBlock(QTextBlockFormat(), SoftBreakIndex::SoftFormat());
    run = 0;
  }
}

}  // namespace

BuiltDocument BuildDocument(const Bytes& text, qsizetype piece, const QTextDocument& settingsFrom,
                            QObject* parent) {
  BuiltDocument built;
  auto* doc = new QTextDocument(parent);
  built.document = doc;
  doc->setDefaultFont(settingsFrom.defaultFont());
  doc->setDefaultTextOption(settingsFrom.defaultTextOption());
  doc->setDocumentMargin(settingsFrom.documentMargin());
  doc->setDefaultCursorMoveStyle(settingsFrom.defaultCursorMoveStyle());
  doc->setUseDesignMetrics(settingsFrom.useDesignMetrics());
  doc->setUndoRedoEnabled(false);
  const QString chars = WidgetText::FromBytes(text);
  QTextCursor cursor(doc);
  cursor.beginEditBlock();
  QStringView rest(chars);
  while (true) {
    const qsizetype lineEnd = rest.indexOf(QChar(WidgetText::kLineBreak));
    InsertLine(cursor, lineEnd < 0 ? rest : rest.left(lineEnd), piece, built.softBreaks);
    if (lineEnd < 0) break;
    cursor.insertBlock(QTextBlockFormat(), SoftBreakIndex::HardFormat());
    rest = rest.mid(lineEnd + 1);
  }
  cursor.endEditBlock();
  doc->setUndoRedoEnabled(true);
  doc->setDocumentLayout(new QPlainTextDocumentLayout(doc));
  return built;
}

}  // namespace kestrove
