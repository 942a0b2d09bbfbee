// Keyboard, mouse, input method, context menu and drops of TextView.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStyleHints>
#include <memory>

#include "core/CodePage.h"
#include "textview/widget/InputBytes.h"
#include "textview/widget/TextMotion.h"
#include "textview/widget/TextView.h"
#include "textview/widget/Utf8Characters.h"
#include "textview/widget/ViewClipboard.h"

namespace kestrove {

namespace {

// Text the keyboard delivers for the document: no control character, no Ctrl or Alt chord. Alt
// with a letter is the menu bar's access key, whatever the keyboard group; AltGr (reported as
// the group switch, not as Alt) still types its characters.
bool IsTypedText(const QKeyEvent* event) {
  // Only the first UTF-16 unit is checked, so a key whose text starts with a control character,
  // such as Escape or Backspace on most platforms, never counts as typed text.
  const QString text = event->text();
  if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return false;
  return text[0].category() != QChar::Other_Control;
}

bool IsRedo(const QKeyEvent* event) {
  // Ctrl+Y as on other desktops, besides the platform's own redo (Ctrl+Shift+Z here).
  return event->matches(QKeySequence::Redo) ||
         (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier) ||
         (event->key() == Qt::Key_Z &&
          event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier));
}

}  // namespace

bool TextView::event(QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(e);
    // Tab is a character here, not a move to the next control.
    if (key->key() == Qt::Key_Tab &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      // Handled before the base class's event() sees it, because QWidget::event tries Tab as a
      // focus change before keyPressEvent is ever called; Ctrl+Tab and Alt+Tab still go there and
      // keep moving focus.
      keyPressEvent(key);
      return true;
    }
  } else if (e->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(e);
    // Accepting the override makes Qt deliver the key to this view as a KeyPress instead of firing
    // an application shortcut bound to the same keys, such as Ctrl+C in a window's Edit menu.
    if (IsHandledShortcut(key)) {
      e->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(e);
}

// Only these standard keys, redo and typed text are claimed ahead of application shortcuts. Any
// other key, the arrow keys and Backspace among them, goes to a matching shortcut first and
// reaches keyPressEvent only when there is none.
bool TextView::IsHandledShortcut(QKeyEvent* e) const {
  static const QKeySequence::StandardKey keys[] = {QKeySequence::Copy,
                                                   QKeySequence::Cut,
                                                   QKeySequence::Paste,
                                                   QKeySequence::Undo,
                                                   QKeySequence::SelectAll,
                                                   QKeySequence::Delete,
                                                   QKeySequence::DeleteStartOfWord,
                                                   QKeySequence::DeleteEndOfWord,
                                                   QKeySequence::MoveToNextWord,
                                                   QKeySequence::MoveToPreviousWord,
                                                   QKeySequence::SelectNextWord,
                                                   QKeySequence::SelectPreviousWord,
                                                   QKeySequence::MoveToStartOfDocument,
                                                   QKeySequence::MoveToEndOfDocument,
                                                   QKeySequence::SelectStartOfDocument,
                                                   QKeySequence::SelectEndOfDocument};
  for (const auto k : keys)
    if (e->matches(k)) return true;
  return IsRedo(e) || IsTypedText(e);
}

// Each caret move ends the current undo run, so typing after a move starts a new undo step.
// keepColumn keeps preferredX_ for vertical moves; any other move sets it to -1, so the next
// RowStep measures from the new caret. pos is first snapped by CaretPosition. The anchor stays
// when extending and follows the caret otherwise, and an extended selection is passed on to
// ExportPrimary.
void TextView::MoveCaret(std::int64_t pos, bool extend, bool keepColumn, bool atRowEnd) {
  doc_.History().CloseRun();
  if (!keepColumn) preferredX_ = -1;
  pos = doc_.CaretPosition(pos);
  Select({extend ? sel_.anchor : pos, pos});
  caretAtRowEnd_ = atRowEnd;
  EnsureCaretVisible();
  if (extend) ExportPrimary();
}

std::int64_t TextView::ClampInRow(const Row& row, std::int64_t pos, bool* atRowEnd) const {
  // The end of a wrapped row is where the next row starts. After blanks the caret stops before
  // the last one (the blanks hang past the edge); a row broken inside a word is reached whole,
  // with the caret shown at its end rather than at the next row's start.
  *atRowEnd = false;
  // pos is returned unchanged when it lies inside the row, when the row ends its line (the line
  // break is a real caret place) or when the row is empty. Example: a row 10..20 of a longer line,
  // wrapped after a blank at byte 19, turns 20 into 19; wrapped inside a word, 20 stays and
  // atRowEnd is set.
  if (pos < row.end || row.end >= doc_.LineEnd(row.line) || row.end == row.start) return pos;
  const char last = doc_.At(row.end - 1);
  if (last == ' ' || last == '\t') return row.end - 1;
  *atRowEnd = true;
  return row.end;
}

// row.start of a wrapped row is also the end of the row before it; with caretAtRowEnd_ set, the
// caret belongs to that earlier row. A line's first row is never stepped back, since the line
// start sits only on its own row.
Row TextView::CaretRow() {
  Row row = layout_.RowAt(sel_.caret);
  if (caretAtRowEnd_ && row.start == sel_.caret && row.start > doc_.LineStart(row.line))
    layout_.Previous(row);
  return row;
}

void TextView::RowStep(int rows, bool extend) {
  Row row = CaretRow();
  // The column is measured only when no earlier vertical move has set it, so short rows on the way
  // do not lose it: going down from x 300 through a row 100 wide lands at x 300 again on the next
  // long row.
  if (preferredX_ < 0) preferredX_ = layout_.XOf(row, sel_.caret);
  const qreal x = preferredX_;
  bool moved = false;
  for (int i = 0; i < std::abs(rows); ++i) {
    // Stops at the first or last row; moved records whether at least one step was taken.
    if (!(rows > 0 ? layout_.Next(row) : layout_.Previous(row))) break;
    moved = true;
  }
  std::int64_t pos = sel_.caret;
  bool atRowEnd = false;
  // When some rows were passed but fewer than asked, the caret still lands in the last row reached
  // at the kept column, not at the document's end.
  if (moved)
    pos = ClampInRow(row, layout_.PosAt(row, x), &atRowEnd);
  else
    pos = rows > 0 ? doc_.Size() : 0;  // past the first or last row: to the very start or end
  MoveCaret(pos, extend, true, atRowEnd);
}

// A page is one row less than the visible rows, at least 1, so one row of the old screen stays in
// sight: with 30 rows visible a page is 29. top_ may stop early at either end of the document
// while RowStep still tries the full count.
void TextView::PageStep(int direction, bool extend) {
  const int rows = std::max(1, VisibleRows() - 1);
  // The view moves by a page with the caret, so the caret keeps its place on screen.
  for (int i = 0; i < rows; ++i)
    if (!(direction > 0 ? layout_.Next(top_) : layout_.Previous(top_))) break;
  RowStep(direction * rows, extend);
}

// Each motion has a plain and a Shift form; move() returns 1 for the plain key, 2 for the select
// key and 0 for neither, and m == 2 becomes MoveCaret's extend. caret is read once, before any
// branch moves it.
bool TextView::HandleMove(QKeyEvent* e) {
  const std::int64_t caret = sel_.caret;
  const auto move = [&](QKeySequence::StandardKey plain, QKeySequence::StandardKey select) {
    if (e->matches(plain)) return 1;
    if (e->matches(select)) return 2;
    return 0;
  };
  int m;
  if ((m = move(QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar))) {
    // A plain Right with a selection collapses it to its end instead of stepping a character past
    // the caret; Left does the same at the start.
    if (m == 1 && !sel_.Empty())
      MoveCaret(sel_.End(), false);
    else
      MoveCaret(TextMotion::NextChar(doc_, caret, encoding_), m == 2);
  } else if ((m = move(QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar))) {
    if (m == 1 && !sel_.Empty())
      MoveCaret(sel_.Start(), false);
    else
      MoveCaret(TextMotion::PreviousChar(doc_, caret, encoding_), m == 2);
  } else if ((m = move(QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord))) {
    MoveCaret(TextMotion::NextWord(doc_, caret, encoding_), m == 2);
  } else if ((m = move(QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord))) {
    MoveCaret(TextMotion::PreviousWord(doc_, caret, encoding_), m == 2);
  } else if ((m = move(QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine))) {
    RowStep(1, m == 2);
  } else if ((m = move(QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine))) {
    RowStep(-1, m == 2);
  } else if ((m = move(QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage))) {
    PageStep(1, m == 2);
  } else if ((m = move(QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage))) {
    PageStep(-1, m == 2);
  } else if ((m = move(QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine))) {
    // Home goes to the start of the caret's screen row, which on a wrapped line is not the line
    // start.
    MoveCaret(CaretRow().start, m == 2);
  } else if ((m = move(QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine))) {
    const Row row = CaretRow();
    bool atRowEnd = false;
    // End goes through ClampInRow, so a wrapped row ends before its trailing blank, or at its end
    // with atRowEnd set so the caret stays drawn on this row.
    const std::int64_t end = ClampInRow(row, row.end, &atRowEnd);
    MoveCaret(end, m == 2, false, atRowEnd);
  } else if ((m = move(QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument))) {
    MoveCaret(0, m == 2);
  } else if ((m = move(QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument))) {
    MoveCaret(doc_.Size(), m == 2);
  } else {
    return false;
  }
  return true;
}

// With nothing selected, the word and character deletions erase from the caret to where the
// matching motion would go; with a selection they delete only the selection. Undo, redo and
// clipboard keys go to the public slots the context menu uses too.
bool TextView::HandleEdit(QKeyEvent* e) {
  const std::int64_t caret = sel_.caret;
  if (e->matches(QKeySequence::Undo)) {
    undo();
  } else if (IsRedo(e)) {
    redo();
  } else if (e->matches(QKeySequence::Copy)) {
    copy();
  } else if (e->matches(QKeySequence::Cut)) {
    cut();
  } else if (e->matches(QKeySequence::Paste)) {
    paste();
  } else if (e->matches(QKeySequence::SelectAll)) {
    selectAll();
  } else if (e->matches(QKeySequence::DeleteStartOfWord)) {
    if (sel_.Empty())
      Erase(TextMotion::PreviousWord(doc_, caret, encoding_), caret);
    else
      deleteSelection();
  } else if (e->matches(QKeySequence::DeleteEndOfWord)) {
    if (sel_.Empty())
      Erase(caret, TextMotion::NextWord(doc_, caret, encoding_));
    else
      deleteSelection();
  } else if (e->key() == Qt::Key_Backspace &&
             !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
    if (sel_.Empty())
      Erase(TextMotion::PreviousChar(doc_, caret, encoding_), caret);
    else
      deleteSelection();
  } else if (e->matches(QKeySequence::Delete)) {
    if (sel_.Empty())
      Erase(caret, TextMotion::NextChar(doc_, caret, encoding_));
    else
      deleteSelection();
  } else if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) {
    // Insert toggles overwrite mode; the repaint switches the caret between a bar and a block.
    overwrite_ = !overwrite_;
    viewport()->update();
    emit overwriteChanged(overwrite_);
  } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // The line break inserted is the document's own choice of break, as bytes, not a fixed
    // newline.
    Type(LineBreakBytes(doc_.NewLineBreak()));
  } else if (e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ControlModifier)) {
    Type("\t");
  } else if (IsTypedText(e)) {
    TypeText(e->text());
  } else {
    return false;
  }
  return true;
}

void TextView::keyPressEvent(QKeyEvent* e) {
  // Movement is tried before editing. A key neither of them handles is ignored, so Qt passes it on
  // to the parent widget.
  if (HandleMove(e) || HandleEdit(e)) {
    e->accept();
    return;
  }
  e->ignore();
}

void TextView::inputMethodEvent(QInputMethodEvent* e) {
  // Dead keys and composed Greek accents arrive as commits; what is still being composed is only
  // drawn.
  const bool hadPreedit = !preedit_.isEmpty();
  preedit_ = e->preeditString();
  if (!e->commitString().isEmpty() || e->replacementLength() > 0) {
    // Replacement offsets count UTF-16 units from the caret within the caret's row, the units
    // inputMethodQuery reports; the range they cover is selected so that the commit below replaces
    // it.
    if (e->replacementLength() > 0) {
      // Counted in UTF-16 units from the caret, within its row.
      const Row row = layout_.RowAt(sel_.caret);
      const int caret = UnitsInRow(row, sel_.caret);
      const std::int64_t from = PosOfUnits(row, caret + e->replacementStart());
      const std::int64_t to = PosOfUnits(row, caret + e->replacementStart() + e->replacementLength());
      Select({from, to});
    }
    if (e->commitString().isEmpty())
      Type({});
    else
      TypeText(e->commitString());
  }
  // The preedit is drawn only by paintEvent, so the viewport needs this repaint whenever there was
  // or is preedit text.
  if (hadPreedit || !preedit_.isEmpty()) viewport()->update();
  e->accept();
}

QVariant TextView::inputMethodQuery(Qt::InputMethodQuery query) const {
  // const_cast because RowAt and CaretRect are called through a non-const object.
  auto* self = const_cast<TextView*>(this);
  const Row row = self->layout_.RowAt(sel_.caret);
  switch (query) {
    case Qt::ImEnabled:
      return true;
    case Qt::ImCursorRectangle:
      // CaretRect is in viewport coordinates; shifting by viewport()->pos() makes it relative to
      // this widget.
      return QRectF(self->CaretRect().translated(viewport()->pos()));
    case Qt::ImFont:
      return font();
    case Qt::ImCursorPosition:
      // Positions are UTF-16 units within the caret's row, counting at most the first 4096 bytes,
      // the same measure UnitsInRow and PosOfUnits share with inputMethodEvent.
      return UnitsInRow(row, sel_.caret);
    case Qt::ImAnchorPosition:
      // An anchor on another row is clamped to this row's start or end before counting.
      return UnitsInRow(row, std::clamp(sel_.anchor, row.start, row.end));
    case Qt::ImSurroundingText: {
      // The surrounding text is the caret's row, at most 4096 bytes, decoded in the view's
      // encoding.
      const WipedBytes bytes = doc_.WipedSlice(row.start, std::min(row.end, row.start + 4096));
      if (encoding_ == TextEncoding::Utf8) return Utf8Characters::ToText({bytes.data(), bytes.size()});
      return CodePage::Decode(bytes.data(), bytes.size());
    }
    case Qt::ImCurrentSelection: {
      // As much as an input method can use: a selection of megabytes is not copied for it.
      std::int64_t end = std::min(sel_.End(), sel_.Start() + 4096);
      if (encoding_ == TextEncoding::Utf8 && end < sel_.End())
        end = Utf8Characters::CharacterStart(doc_, end);
      return ViewClipboard::PlainText(doc_.Slice(sel_.Start(), end), encoding_);
    }
    case Qt::ImHints:
      return int(Qt::ImhMultiLine);
    default:
      return QAbstractScrollArea::inputMethodQuery(query);
  }
}

// pos is clamped into the first 4096 bytes of the row. In a single-byte code page each byte is one
// unit; in UTF-8 the row prefix is counted by Units, so bytes "aé" (3 bytes) give 2 units.
int TextView::UnitsInRow(const Row& row, std::int64_t pos) const {
  pos = std::clamp(pos, row.start, std::min(row.end, row.start + 4096));
  if (encoding_ != TextEncoding::Utf8) return int(pos - row.start);
  const WipedBytes bytes = doc_.WipedSlice(row.start, pos);
  return int(Utf8Characters::Units({bytes.data(), bytes.size()}));
}

// The inverse of UnitsInRow: Decode's offsets hold the byte of each UTF-16 unit plus one end
// entry, so units clamped to 0..text.size() always index a valid entry. For "aé", unit 2 maps to
// byte 3.
std::int64_t TextView::PosOfUnits(const Row& row, int units) const {
  const std::int64_t end = std::min(row.end, row.start + 4096);
  if (encoding_ != TextEncoding::Utf8) return std::clamp<std::int64_t>(row.start + units, row.start, end);
  const WipedBytes bytes = doc_.WipedSlice(row.start, end);
  const Utf8Characters::Decoded d = Utf8Characters::Decode({bytes.data(), bytes.size()}, false);
  return row.start + d.offsets[size_t(std::clamp<qsizetype>(units, 0, d.text.size()))];
}

std::int64_t TextView::PositionAt(QPoint point, bool* atRowEnd) {
  const GlyphTable& g = layout_.Glyphs();
  // The margin above the first row belongs to it; only points above the viewport reach back.
  int index = int(std::floor((point.y() - kMargin) / g.LineHeight()));
  // Only a negative y, as when a drag goes above the viewport, keeps a negative index and walks
  // back from top_.
  if (point.y() >= 0) index = std::max(0, index);
  Row row = top_;
  // Stops at the last row when the point lies below the text.
  for (int i = 0; i < index && layout_.Next(row); ++i) {
  }
  if (index < 0)
    for (int i = 0; i > index && layout_.Previous(row); --i) {
    }
  // The horizontal scroll offset is added so that x is measured from the row's own start.
  const qreal x = point.x() - kMargin + HorizontalOffset();
  bool rowEnd = false;
  const std::int64_t pos = ClampInRow(row, layout_.PosAt(row, x), &rowEnd);
  if (atRowEnd) *atRowEnd = rowEnd;
  return pos;
}

void TextView::mousePressEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (e->button() == Qt::MiddleButton) {
    QClipboard* clipboard = QApplication::clipboard();
    // Middle click pastes the selection clipboard at the click, only on platforms that have one;
    // the press goes no further.
    if (clipboard->supportsSelection()) {
      MoveCaret(PositionAt(at), false);
      InsertFrom(clipboard->mimeData(QClipboard::Selection));
    }
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  const bool near = (at - lastClick_).manhattanLength() <= QApplication::startDragDistance();
  const bool quick =
      lastClickTime_.isValid() && lastClickTime_.elapsed() < QApplication::doubleClickInterval();
  // Presses close in place and time count 1, 2, 3 and then start again: a quick fourth click gives
  // 3 % 3 + 1 = 1.
  clickCount_ = near && quick ? clickCount_ % 3 + 1 : 1;
  lastClick_ = at;
  lastClickTime_.start();
  bool atRowEnd = false;
  const std::int64_t pos = PositionAt(at, &atRowEnd);
  if (clickCount_ >= 2) {
    // A double or triple click selects the word or line and keeps it in clickUnit_ for a later
    // drag.
    clickUnit_ = UnitAt(pos);
    SelectDraggedTo(pos, false);
  } else if (!(e->modifiers() & Qt::ShiftModifier) && pos >= sel_.Start() && pos < sel_.End()) {
    // On the selection: a drag takes the text along, a click without one puts the caret there.
    pressedOnSelection_ = true;
    // dragging_ stays unset here: a move past the drag distance starts a drag of the text in
    // mouseMoveEvent, and a release without one places the caret in mouseReleaseEvent.
    return;
  } else {
    MoveCaret(pos, e->modifiers() & Qt::ShiftModifier, false, atRowEnd);
  }
  // From here until release, mouse moves extend the selection.
  dragging_ = true;
}

Selection TextView::UnitAt(std::int64_t pos) const {
  // The word (double click) or the line with its break (triple click) at pos.
  std::int64_t from = pos, to = pos;
  // Any count other than 2 selects a line.
  if (clickCount_ == 2) {
    TextMotion::WordAround(doc_, pos, &from, &to, encoding_);
  } else {
    const std::int64_t line = doc_.LineOf(pos);
    from = doc_.LineStart(line);
    to = doc_.LineNext(line);
  }
  return {from, to};
}

Selection TextView::DraggedSelection(std::int64_t pos) const {
  // Example: a double click on word 10..15, then a drag to word 3..7, gives anchor 15 and caret 3;
  // a drag to word 20..25 gives anchor 10 and caret 25.
  if (clickCount_ < 2) return {sel_.anchor, pos};
  // The word or line first clicked stays selected; the selection grows away from it by whole
  // words or lines.
  const Selection unit = UnitAt(pos);
  if (unit.anchor < clickUnit_.anchor) return {clickUnit_.caret, unit.anchor};
  return {clickUnit_.anchor, std::max(unit.caret, clickUnit_.caret)};
}

void TextView::SelectDraggedTo(std::int64_t pos, bool atRowEnd) {
  // A single-click drag extends from the anchor through MoveCaret; word and line drags repeat
  // MoveCaret's steps but set the whole-unit range themselves.
  if (clickCount_ < 2) {
    MoveCaret(pos, true, false, atRowEnd);
    return;
  }
  doc_.History().CloseRun();
  preferredX_ = -1;
  Select(DraggedSelection(pos));
  EnsureCaretVisible();
  ExportPrimary();
}

// A double click is handled as one more press, counted by mousePressEvent's own timer.
void TextView::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void TextView::mouseMoveEvent(QMouseEvent* e) {
  // A press on the selection becomes a drag of the text only after the mouse has moved
  // startDragDistance from the press point.
  if (pressedOnSelection_ && (e->buttons() & Qt::LeftButton) &&
      (e->position().toPoint() - lastClick_).manhattanLength() >=
          QApplication::startDragDistance()) {
    DragSelection();
    return;
  }
  if (!dragging_ || !(e->buttons() & Qt::LeftButton)) return;
  dragPoint_ = e->position().toPoint();
  // Inside the viewport the selection follows the mouse directly; outside it, the timer keeps
  // scrolling while the mouse is held still.
  if (viewport()->rect().contains(dragPoint_)) {
    autoScroll_.stop();
    bool atRowEnd = false;
    const std::int64_t pos = PositionAt(dragPoint_, &atRowEnd);
    SelectDraggedTo(pos, atRowEnd);
  } else if (!autoScroll_.isActive()) {
    // One step is taken at once, then the timer repeats every 50 ms.
    AutoScroll();
    autoScroll_.start(50, this);
  }
}

void TextView::AutoScroll() {
  // The mouse is held outside the text: scroll towards it and select on.
  const QRect r = viewport()->rect();
  QPoint p = dragPoint_;
  // Each step scrolls one row vertically and 20 pixels horizontally towards the mouse.
  if (p.y() < r.top()) layout_.Previous(top_);
  if (p.y() > r.bottom()) layout_.Next(top_);
  if (p.x() < r.left()) hScroll_.SetOffset(hScroll_.Offset() - 20);
  if (p.x() > r.right()) hScroll_.SetOffset(hScroll_.Offset() + 20);
  // The point is clamped into the viewport, so the selection ends in the edge row or column just
  // scrolled into view.
  p.setY(std::clamp(p.y(), r.top(), r.bottom()));
  p.setX(std::clamp(p.x(), r.left(), r.right()));
  const std::int64_t pos = doc_.CaretPosition(PositionAt(p));
  Select(DraggedSelection(pos));
  // top_ and the horizontal offset changed here, so the scroll bars and the viewport are brought
  // up to date.
  SyncScrollBars();
  viewport()->update();
}

void TextView::DragSelection() {
  pressedOnSelection_ = false;
  const Selection dragged = sel_;
  auto* drag = new QDrag(this);
  drag->setMimeData(ViewClipboard::MimeFor(SelectedBytes(), encoding_));
  draggingOut_ = true;
  // exec blocks until the drag ends, and a drop on this view runs dropEvent during that call.
  const Qt::DropAction action = drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
  // A drop on this view clears draggingOut_ and has moved the text itself; moved into another
  // program, the text leaves this one.
  const bool droppedElsewhere = draggingOut_;
  draggingOut_ = false;
  // sel_ == dragged stops the removal when the selection changed while the drag ran.
  if (droppedElsewhere && action == Qt::MoveAction && sel_ == dragged) {
    doc_.History().CloseRun();
    ReplaceRange(dragged.Start(), dragged.End(), {}, Edit::Kind::Other);
  }
}

void TextView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // A press on the selection that never became a drag places the caret where the button is
  // released.
  if (pressedOnSelection_) {
    pressedOnSelection_ = false;
    MoveCaret(PositionAt(e->position().toPoint()), false);
  }
  dragging_ = false;
  autoScroll_.stop();
  // The finished selection is exported once more after the button is released.
  ExportPrimary();
}

QMenu* TextView::createStandardContextMenu() {
  // The texts of Qt's own text widgets, so that one translation serves both.
  const auto text = [](const char* source, QKeySequence::StandardKey key) {
    QString t = QCoreApplication::translate("QWidgetTextControl", source);
    const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
    // The tab separates the shortcut text, which QMenu shows in its own column.
    return shortcut.isEmpty() ? t : t + u'\t' + shortcut;
  };
  auto* menu = new QMenu(this);
  menu->addAction(text("&Undo", QKeySequence::Undo), this, &TextView::undo)->setEnabled(CanUndo());
  menu->addAction(text("&Redo", QKeySequence::Redo), this, &TextView::redo)->setEnabled(CanRedo());
  menu->addSeparator();
  const bool selected = !sel_.Empty();
  menu->addAction(text("Cu&t", QKeySequence::Cut), this, &TextView::cut)->setEnabled(selected);
  menu->addAction(text("&Copy", QKeySequence::Copy), this, &TextView::copy)->setEnabled(selected);
  menu->addAction(text("&Paste", QKeySequence::Paste), this, &TextView::paste)
      ->setEnabled(
          ViewClipboard::BytesFrom(QApplication::clipboard()->mimeData(), encoding_).has_value());
  menu->addAction(QCoreApplication::translate("QWidgetTextControl", "Delete"), this,
                  &TextView::deleteSelection)
      ->setEnabled(selected);
  menu->addSeparator();
  menu->addAction(text("Select All", QKeySequence::SelectAll), this, &TextView::selectAll)
      ->setEnabled(doc_.Size() > 0);
  return menu;
}

void TextView::contextMenuEvent(QContextMenuEvent* e) {
  // exec blocks until the menu closes, so the unique_ptr deletes the menu only after its action
  // has run.
  const std::unique_ptr<QMenu> menu(createStandardContextMenu());
  menu->exec(e->globalPos());
}

void TextView::dragEnterEvent(QDragEnterEvent* e) {
  // Drags whose data cannot be read as bytes in this encoding are not accepted, so no drop caret
  // is shown for them.
  if (ViewClipboard::BytesFrom(e->mimeData(), encoding_)) e->acceptProposedAction();
}

void TextView::dragMoveEvent(QDragMoveEvent* e) {
  if (ViewClipboard::BytesFrom(e->mimeData(), encoding_)) {
    e->acceptProposedAction();
    ShowDropCaret(PositionAt(e->position().toPoint()));
  }
}

void TextView::dragLeaveEvent(QDragLeaveEvent*) { ShowDropCaret(-1); }

void TextView::ShowDropCaret(std::int64_t pos) {
  // -1 hides the drop caret; other positions are snapped like the caret. The repaint happens only
  // when the place changes.
  pos = pos < 0 ? -1 : doc_.CaretPosition(pos);
  if (pos == dropCaret_) return;
  dropCaret_ = pos;
  viewport()->update();
}

void TextView::dropEvent(QDropEvent* e) {
  // What can be read as text (a web link too) is inserted where it was dropped.
  ShowDropCaret(-1);
  if (draggingOut_) {
    // This view's own selection: moved, or with Ctrl copied, as one undo step.
    draggingOut_ = false;
    // Ctrl forces a copy even when the drag proposed a move.
    const bool copy =
        e->dropAction() == Qt::CopyAction || (e->modifiers() & Qt::ControlModifier);
    // Clearing draggingOut_ above tells DragSelection, still inside exec, that the move was
    // already done here.
    MoveSelectionTo(PositionAt(e->position().toPoint()), copy);
    // The action set here is what exec returns in DragSelection.
    e->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
    e->accept();
    return;
  }
  e->acceptProposedAction();
  // Data from elsewhere is inserted at the drop point, with the caret moved there first.
  MoveCaret(PositionAt(e->position().toPoint()), false);
  InsertFrom(e->mimeData());
}

}  // namespace kestrove
