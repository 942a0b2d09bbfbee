#pragma once
#include <QPlainTextEdit>

#include "core/TextBox.h"
#include "forms/SoftBreakIndex.h"

namespace kestrove {

// A multi-line text area with the positions of a classic text box: its text holds each line
// break as CR LF and every character, both of a line break included, is one position. A lone
// LF is drawn as a line break but stays one character; a lone CR is drawn as a visible mark.
// Characters outside the code page that are typed or pasted become "?" at once, so the screen
// always shows what will be saved.
//
// Inside, the widget holds CR LF as a block break and cuts very long lines into blocks of about
// a thousand characters with display-only soft breaks (SoftBreakIndex); positions, Text(),
// copying and editing keys all look through them.
class TextArea : public QPlainTextEdit, public TextBox {
  Q_OBJECT
 public:
  explicit TextArea(bool wrap, QWidget* parent = nullptr);

  // Builds the text afresh from the widget: linear in its length, so read it only when needed.
  Bytes Text() const override;
  // Replaces the text and the undo history; raises contentChanged once.
  void SetText(const Bytes& text) override;
  // Constant time.
  std::int64_t TextLength() const override;
  std::int64_t SelStart() const override;
  std::int64_t SelLength() const override;
  void SetSelection(std::int64_t start, std::int64_t length) override;

  // Replaces the selection as if `text` were typed: line breaks of any kind become CR LF,
  // characters outside the code page "?"; one undo step.
  void ReplaceSelection(const QString& text);

  // The text position of a widget cursor position and back (for callers that hold a QTextCursor).
  std::int64_t TextPosition(int widgetPosition) const;
  int WidgetPosition(std::int64_t textPosition) const;

  // Blank room above the text, in pixels: with a dialog lying over the top of the area, the
  // first lines can then show below it. 0 takes it away.
  void SetTopRoom(int pixels);
  int TopRoom() const { return topRoom_; }

  const SoftBreakIndex& SoftBreaks() const { return softBreaks_; }
  // Blocks longer than this are cut by soft breaks.
  qsizetype LongestBlock() const;

 signals:
  // Raised on every change of the text, typed or set by program.
  void contentChanged();
  // Files were dropped on the area; the paths in the order given.
  void filesDropped(const QStringList& paths);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  QMimeData* createMimeDataFromSelection() const override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void FollowDocument(std::vector<int> softBreaks);
  // Inserts widget characters (kLineBreak for CR LF) at the cursor, replacing its selection.
  void InsertWidgetText(QTextCursor& cursor, QStringView text);
  // Inserts one line (no line break inside) with soft breaks, `run` characters of its block
  // before it and `tail` after it.
  void InsertCutLine(QTextCursor& cursor, QStringView line, qsizetype run, qsizetype tail);
  bool DeleteAcrossSoftBreak(bool forward);
  void MoveAcrossSoftBreak(QKeyEvent* event);
  QString SelectedTextWithLineBreaks() const;

  const qsizetype piece_;  // length of the pieces long lines are cut into (LineCutter)
  SoftBreakIndex softBreaks_;
  int topRoom_ = 0;
  QMetaObject::Connection changeConnection_;
};

}  // namespace kestrove
