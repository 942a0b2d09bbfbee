#pragma once
#include <QMetaObject>
#include <QTextCharFormat>
#include <vector>

class QTextBlock;
class QTextDocument;

namespace kestrove {

// Very long lines are cut into widget blocks of about a thousand characters, because the widget
// lays a block out whole and a line of megabytes takes seconds on every keystroke. Such a "soft"
// block break is only for display: it is no character of the text. It is told apart from a real
// line break (CR LF) by a property of the break's own character format, so undo and redo, which
// restore formats exactly, bring soft breaks back as soft.
//
// The index keeps the widget positions of a document's soft breaks sorted, follows every change
// of the document and so answers position questions without walking the blocks.
class SoftBreakIndex {
 public:
  SoftBreakIndex() = default;
  ~SoftBreakIndex();
  SoftBreakIndex(const SoftBreakIndex&) = delete;
  SoftBreakIndex& operator=(const SoftBreakIndex&) = delete;

  // The character format of a soft break; a real line break has the default format.
  static const QTextCharFormat& SoftFormat();
  static const QTextCharFormat& HardFormat();
  // Whether the break in front of `block` is soft (false for the first block).
  static bool IsSoftBefore(const QTextBlock& block);

  // Follows `doc` from now on. `positions` are its soft breaks when the caller knows them
  // (sorted); otherwise the document is scanned.
  void Attach(QTextDocument* doc);
  void Attach(QTextDocument* doc, std::vector<int> positions);

  qsizetype Count() const { return qsizetype(positions_.size()); }
  // Soft breaks at widget positions before `widgetPosition`.
  qsizetype CountBefore(int widgetPosition) const;
  // Whether the character at `widgetPosition` is a soft break.
  bool IsSoftAt(int widgetPosition) const;
  const std::vector<int>& Positions() const { return positions_; }

  // The soft breaks found by walking every block: what the index must equal at all times.
  static std::vector<int> Scan(const QTextDocument* doc);

 private:
  void OnContentsChange(int position, int removed, int added);
  void Detach();

  QTextDocument* doc_ = nullptr;
  QMetaObject::Connection connection_;
  std::vector<int> positions_;
};

}  // namespace kestrove
