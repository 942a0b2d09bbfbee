#pragma once
#include <QAccessibleWidget>

#include "textview/model/TextDocument.h"

namespace kestrove {

class TextView;

// What screen readers see of a TextView: an editable multi-line text that they can read by
// character, word or line, follow the caret and selection of, and edit. Offsets count characters
// as screen readers do (UTF-16 units): the view's positions in Windows-1253, where a byte is a
// character; converted in UTF-8.
class TextViewAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
 public:
  explicit TextViewAccessible(TextView* view);

  // Registers the factory once per program.
  static void Install();
  // Tells assistive technology of a change of the view's text, when any is listening.
  static void Notify(TextView* view, const TextDocument::Change& change);
  // Tells it that the caret moved or the selection changed from `old`; after an edit
  // (`edited`) the caret counts as moved even where its offset stayed.
  static void NotifySelection(TextView* view, Selection old, bool edited);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::State state() const override;
  QString text(QAccessible::Text t) const override;

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                          int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  // One run from the first offset to the last: the whole text shares its font and colours.
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  // QAccessibleEditableTextInterface
  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

 private:
  TextView* View() const;
  // The font and colours the text is drawn in, as text attributes.
  QString RunAttributes() const;
  // Offsets to the view's positions and back.
  std::int64_t Pos(int offset) const;
  int Offset(std::int64_t pos) const;
  // The range of the unit of `boundary` around `offset`: a line is a row on screen (a whole
  // line without word wrap), a paragraph a line of the text; sentences fall back to lines.
  void Unit(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const;
  void UnitAt(std::int64_t pos, QAccessible::TextBoundaryType boundary, std::int64_t* start,
              std::int64_t* end) const;
  // The word before or after the one at `offset`, over blanks and line breaks; false at the
  // start or end of the text.
  bool NeighbourWord(int offset, bool after, int* start, int* end) const;
};

}  // namespace kestrove
