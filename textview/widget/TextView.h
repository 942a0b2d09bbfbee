#pragma once
#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <string_view>

#include "core/TextBox.h"
#include "core/TextEncoding.h"
#include "textview/model/TextDocument.h"
#include "textview/widget/CharOffsets.h"
#include "textview/widget/HorizontalScroll.h"
#include "textview/widget/ViewLayout.h"

class QMenu;
class QMimeData;

namespace kestrove {

// The editor's text area. It draws straight from a byte buffer (in Windows-1253 one byte is one
// character of the code page; in UTF-8 the bytes are read as UTF-8, a byte beginning no sequence
// shown as a hex box and kept) and lays out only the rows on screen, so a line of any length is
// one line and a document of tens of megabytes shows at once.
//
// Positions count every byte from 0; the pair CR LF, a lone LF and a lone CR each end a line
// (the pair is two positions, the caret never between them). NUL is drawn as a blank. Word wrap is a mode of the view: switching it
// keeps the text, the caret, the selection and the undo history.
class PrimaryOffer;

class TextView : public QAbstractScrollArea, public TextBox {
  Q_OBJECT
 public:
  explicit TextView(QWidget* parent = nullptr);
  ~TextView() override;

  // TextBox. Text() copies the bytes; Contents() gives them without a copy.
  kestrove::Bytes Text() const override;
  std::string_view Contents() override { return doc_.Contiguous(); }
  // Replaces the text and forgets the undo history; raises contentChanged once. The second
  // takes over the storage of a text read from a file, which is then not held twice.
  void SetText(const kestrove::Bytes& text) override;
  void SetText(kestrove::Bytes&& text) override;
  std::int64_t TextLength() const override { return doc_.Size(); }
  bool IsModified() const override { return doc_.IsModified(); }
  // Raises modificationChanged.
  void SetModified(bool modified) override;
  kestrove::TextMark Mark() override { return doc_.Mark(); }
  // Raises modificationChanged.
  void MarkSaved(const kestrove::TextMark& mark) override;
  void SetReadOnly(bool readOnly) override { readOnly_ = readOnly; }
  bool IsReadOnly() const { return readOnly_; }
  std::int64_t LineCount() const override { return doc_.LineCount(); }
  std::int64_t LineOf(std::int64_t pos) const override { return doc_.LineOf(pos); }
  std::int64_t LineStart(std::int64_t line) const override { return doc_.LineStart(line); }
  std::int64_t SelStart() const override { return sel_.Start(); }
  std::int64_t SelLength() const override { return sel_.End() - sel_.Start(); }
  void SetSelection(std::int64_t start, std::int64_t length) override;

  const TextDocument& Document() const { return doc_; }
  // The document a TextLoader appends a file to while the view shows it (read-only meanwhile);
  // the view follows the appends as it follows any change.
  TextDocument& LoadTarget() { return doc_; }

  // How the bytes are read as characters; the bytes stay as they are.
  void SetEncoding(kestrove::TextEncoding encoding);
  kestrove::Bytes TypedBytes(QStringView text) const override { return Incoming(text); }
  kestrove::TextEncoding Encoding() const override { return encoding_; }

  // Where the caret, the selection and the scroll stand in the text.
  struct Place {
    Selection sel;
    std::int64_t topStart = 0;  // the first character of the top row on screen
    std::int64_t hScroll = 0;   // pixels scrolled sideways
  };
  // Exchanges the whole text, with its undo history and changed mark, with `other` without
  // copying it (a lock takes it away and gives it back), then stands at `place` in the text it
  // shows now. Returns where it stood in the text it gave away.
  Place ExchangeDocument(TextDocument& other, const Place& place);
  const Selection& CurrentSelection() const { return sel_; }

  // Replaces the selection with `text` as if it were typed or pasted from another program
  // (line breaks become the text's own, NewLineBreak; in Windows-1253 characters outside the code
  // page "?"), as one undo step.
  void ReplaceSelection(const QString& text);
  void ReplaceSelectionBytes(std::string_view bytes) override;
  void ReplaceRangeBytes(std::int64_t start, std::int64_t end, std::string_view bytes) override;

  // Moves the selected text to `pos` (a position of the text as it is now), or with `copy`
  // copies it there, as one undo step; the text is selected at its new place. A move onto the
  // selection itself changes nothing.
  void MoveSelectionTo(std::int64_t pos, bool copy);

  // Writes every line break of the text as `to`, as one undo step; nothing when they all are.
  void SetLineBreaks(kestrove::LineBreak to);

  void SetWordWrap(bool wrap);
  bool WordWrap() const { return layout_.Wrap(); }

  // Insert switches between inserting typed text and typing over the characters after the caret.
  bool Overwrite() const { return overwrite_; }

  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  // The clock that decides when a pause ends a run of typing in the undo history.
  void SetEditClock(EditHistory::Clock clock) { doc_.History().SetClock(std::move(clock)); }

  // Whether the selection may be offered to other programs as the X11 primary selection, asked
  // each time it would be offered or read: not for a text that is kept secret. Copy stays
  // the user's choice either way.
  void SetPrimaryAllowed(std::function<bool()> allowed);
  bool MayOfferPrimary() const { return PrimaryAllowed(); }

  // Scrolls so that [from, to) shows (its start where not all of it fits); the selection stays.
  void ScrollToShow(std::int64_t from, std::int64_t to);

  bool CanUndo() const { return doc_.History().CanUndo(); }
  bool CanRedo() const { return doc_.History().CanRedo(); }

  // The rectangle of the caret in viewport coordinates, and the position under a viewport point
  // (with `atRowEnd`, whether it is the end of the wrapped row pointed at rather than the start of
  // the row after it).
  QRect CaretRect();
  std::int64_t PositionAt(QPoint viewportPoint, bool* atRowEnd = nullptr);
  QRect CharacterRect(std::int64_t pos);
  // From the first character of the selection to its end, in viewport coordinates; empty when
  // either end is not on screen.
  QRect SelectionRect();

  // Blank room above the text, in pixels, so that the first lines can show lower than the top of
  // the view (below something that lies over it). 0 takes it away.
  void SetTopRoom(int pixels);
  int TopRoom() const { return topRoom_; }

  // Undo, Redo, Cut, Copy, Paste, Delete and Select All, as Qt's text widgets offer them (so one
  // translation serves both); the caller owns the menu.
  QMenu* createStandardContextMenu();
  // The first row on screen (for tests and the benchmark).
  const Row& TopRow() const { return top_; }
  ViewLayout& Layout() { return layout_; }

 public slots:
  void undo();
  void redo();
  void cut();
  void copy();
  void paste();
  void selectAll();
  void deleteSelection();

 signals:
  // Every change of the text, typed or set by program.
  void contentChanged();
  // The same, with where: [pos, pos + removed) was replaced by `inserted` bytes (a whole new
  // text: from 0, all of the old one).
  void edited(std::int64_t pos, std::int64_t removed, std::int64_t inserted);
  void overwriteChanged(bool overwrite);
  // SetModified was called: the text is the file's now (false), or counts as modified.
  void modificationChanged(bool modified);
  void selectionChanged();
  // Typed or pasted text holds characters the document's encoding cannot hold; nothing was
  // inserted.
  void cannotHold(const QString& text);
  // Selected text was put on the clipboard (QClipboard::Clipboard) or offered as the X11
  // primary selection (QClipboard::Selection).
  void copiedTo(int clipboardMode);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  friend class TextViewAccessible;
  static constexpr int kMargin = 4;  // blank space around the text, as text boxes usually leave

  // Editing.
  // After a whole new text: caret at the start, top of the text shown, no scroll offset.
  void TextReplaced();
  void ReplaceRange(std::int64_t from, std::int64_t to, std::string_view bytes, Edit::Kind kind);
  void Type(std::string_view bytes);
  // Typed or composed text in the document's encoding; nothing and cannotHold when it cannot
  // be held.
  void TypeText(const QString& text);
  // Whether the document's encoding holds `text`; raises cannotHold when not.
  bool Holds(const QString& text);
  // Input methods count in UTF-16 units from the start of the caret's row.
  int UnitsInRow(const Row& row, std::int64_t pos) const;
  std::int64_t PosOfUnits(const Row& row, int units) const;
  void Erase(std::int64_t from, std::int64_t to);
  // Text from outside (keys, input methods, other programs, assistive technology) as the bytes
  // to insert, its line breaks those the text already uses.
  kestrove::Bytes Incoming(QStringView text) const;
  void OnDocumentChange(const TextDocument::Change& change);
  // The selection after an edit, told to everyone who follows it.
  void SelectAfterEdit(Selection sel);
  // Raises selectionChanged and, while the view shows, tells assistive technology what moved.
  void AnnounceSelection(Selection old, bool edited);
  void AfterUndoRedo(Selection sel);
  // Wiped when dropped: the text may be a decrypted one.
  kestrove::WipedBytes SelectedBytes() const;
  void InsertFrom(const QMimeData* mime);
  // Drags the selection out (to this view or another program) once the mouse pressed on it has
  // moved far enough.
  void DragSelection();
  // Shows where a dragged text would land (-1: nowhere).
  void ShowDropCaret(std::int64_t pos);

  // Caret and selection.
  void MoveCaret(std::int64_t pos, bool extend, bool keepColumn = false, bool atRowEnd = false);
  void Select(Selection sel);
  void RowStep(int rows, bool extend);
  void PageStep(int direction, bool extend);
  bool HandleMove(QKeyEvent* event);
  bool HandleEdit(QKeyEvent* event);
  bool IsHandledShortcut(QKeyEvent* event) const;
  void ExportPrimary();
  std::int64_t ClampInRow(const Row& row, std::int64_t pos, bool* atRowEnd) const;
  // The row the caret shows on: a caret at the end of a row broken inside a word stays there.
  Row CaretRow();
  // With a double or triple click held, the selection grows by whole words or lines.
  Selection UnitAt(std::int64_t pos) const;
  Selection DraggedSelection(std::int64_t pos) const;
  void SelectDraggedTo(std::int64_t pos, bool atRowEnd);
  void WithdrawPrimary();
  bool PrimaryAllowed() const { return !primaryAllowed_ || primaryAllowed_(); }
  // Shows the row `row` of `pos` (on the last row of the screen when below it); without word
  // wrap, also its column.
  void EnsureVisible(std::int64_t pos, const Row& row);

  // Scrolling and layout.
  int VisibleRows() const;
  qreal TextWidth() const;
  void EnsureCaretVisible();
  // The horizontal offset that shows `pos` on `row`.
  std::int64_t ScrollToShow(const Row& row, std::int64_t pos);
  // The view never scrolls past the end: the last row stays at the bottom of a full screen.
  void KeepLastRowAtBottom();
  void SyncScrollBars();
  void ScheduleLongest();
  void ApplyFont();
  void RestartBlink();
  void AutoScroll();
  // Pixels scrolled sideways (0 with word wrap).
  std::int64_t HorizontalOffset() const;

  // Painting.
  void PaintRow(QPainter& painter, const Row& row, qreal y, qreal selA, qreal selB);
  // UTF-8: the row's stretches on screen as the text engine shapes them.
  void PaintShapedRow(QPainter& painter, const Row& row, qreal y, std::int64_t selFrom,
                      std::int64_t selTo);
  void PaintGlyphs(QPainter& painter, const Row& row, std::int64_t from, qreal x, qreal left,
                   qreal y, std::int64_t selFrom, std::int64_t selTo);
  void PaintBlockCaret(QPainter& painter, const QRect& caret);
  QRect CharacterRectIn(const Row& row, std::int64_t pos);

  TextDocument doc_;
  bool readOnly_ = false;  // every edit path below returns at once
  kestrove::TextEncoding encoding_ = kestrove::TextEncoding::Windows1253;
  ViewLayout layout_;
  HorizontalScroll hScroll_;
  CharOffsets offsets_{doc_};  // for assistive technology
  Selection sel_;
  Row top_;
  qreal preferredX_ = -1;  // the column Up and Down keep, in pixels
  bool overwrite_ = false;
  bool caretAtRowEnd_ = false;  // the caret is at the end of its row, not at the next row's start
  bool caretOn_ = true;
  bool syncing_ = false;
  bool dragging_ = false;            // the left button selects as it moves
  bool pressedOnSelection_ = false;  // the left button went down on selected text
  bool draggingOut_ = false;         // a drag of the selection is under way (QDrag::exec)
  std::int64_t dropCaret_ = -1;      // where a dragged text would land; -1 without a drag
  int clickCount_ = 0;
  Selection clickUnit_;  // the word or line a double or triple click selected
  int topRoom_ = 0;
  QPoint lastClick_;
  QElapsedTimer lastClickTime_;
  QPoint dragPoint_;
  QString preedit_;
  QBasicTimer blink_;
  QBasicTimer autoScroll_;
  // Measuring every line's width waits for the text to rest this long, then goes in slices.
  static constexpr int kLongestDelayMs = 300;
  static constexpr int kLongestSliceMs = 8;
  QTimer longestTimer_;
  std::function<bool()> primaryAllowed_;
  QPointer<PrimaryOffer> primary_;  // owned by the clipboard while it is offered
};

}  // namespace kestrove
