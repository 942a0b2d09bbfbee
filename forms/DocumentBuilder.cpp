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
  // Lines that need no soft break go in together, one insertText call for a whole run of them
  // (its newlines become real breaks of the given format): far cheaper than a call per line.
  const QStringView all(chars);
  qsizetype runStart = 0;
  qsizetype lineStart = 0;
  const auto insertRun = [&](qsizetype end) {
    if (end > runStart)
      cursor.insertText(QString::fromRawData(reinterpret_cast<const QChar*>(all.utf16()) + runStart,
                                             end - runStart),
                        SoftBreakIndex::HardFormat());
  };
  while (lineStart <= all.size()) {
    qsizetype lineEnd = all.indexOf(QChar(WidgetText::kLineBreak), lineStart);
    if (lineEnd < 0) lineEnd = all.size();
    if (lineEnd - lineStart > LineCutter::LongestBlock(piece)) {
      insertRun(lineStart);
      InsertLine(cursor, all.mid(lineStart, lineEnd - lineStart), piece, built.softBreaks);
      if (lineEnd < all.size()) cursor.insertBlock(QTextBlockFormat(), SoftBreakIndex::HardFormat());
      runStart = lineEnd + 1;
    }
    lineStart = lineEnd + 1;
  }
  insertRun(all.size());
  cursor.endEditBlock();
  doc->setUndoRedoEnabled(true);
  doc->setDocumentLayout(new QPlainTextDocumentLayout(doc));
  return built;
}

}  // namespace kestrove
