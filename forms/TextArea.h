#pragma once
#include <QPlainTextEdit>

#include "core/TextBox.h"

namespace kestrove {

// A multi-line text area with the positions of a classic text box: its text holds each line
// break as CR LF and every character, both of a line break included, is one position. A lone
// LF is drawn as a line break but stays one character; a lone CR is drawn as a visible mark.
// Characters outside the code page that are typed or pasted become "?" at once, so the screen
// always shows what will be saved.
class TextArea : public QPlainTextEdit, public TextBox {
  Q_OBJECT
 public:
  explicit TextArea(bool wrap, QWidget* parent = nullptr);

  Bytes Text() const override;
  void SetText(const Bytes& text) override;
  std::int64_t TextLength() const override;
  std::int64_t SelStart() const override;
  std::int64_t SelLength() const override;
  void SetSelection(std::int64_t start, std::int64_t length) override;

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
  std::int64_t TextPosition(int widgetPosition) const;
  int WidgetPosition(std::int64_t textPosition) const;
  void InsertTyped(const QString& text);
};

}  // namespace kestrove
