#include "forms/TextArea.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>

#include "forms/DocumentBuilder.h"
#include "forms/LineCutter.h"
#include "forms/WidgetText.h"

namespace kestrove {

namespace {

QString RawString(QStringView view, qsizetype length) {
  return QString::fromRawData(reinterpret_cast<const QChar*>(view.utf16()), length);
}

bool IsCharacterMove(const QKeyEvent* event) {
  return event->matches(QKeySequence::MoveToNextChar) ||
         event->matches(QKeySequence::MoveToPreviousChar) ||
         event->matches(QKeySequence::SelectNextChar) ||
         event->matches(QKeySequence::SelectPreviousChar);
}

QStringList LocalFiles(const QMimeData* mime) {
  QStringList paths;
  if (mime && mime->hasUrls())
    for (const QUrl& url : mime->urls())
      if (url.isLocalFile()) paths << url.toLocalFile();
  return paths;
}

// Text the keyboard delivers for the document. Tab is left to the widget; anything else that is
// no control character goes through the code-page check, a character beyond 16 bits included.
bool IsTypedText(const QKeyEvent* event) {
  const QString text = event->text();
  if (text.isEmpty() || (event->modifiers() & Qt::ControlModifier)) return false;
  return text[0] != u'\t' && text[0].category() != QChar::Other_Control;
}

bool IsPlainBackspace(const QKeyEvent* event) {
  return event->key() == Qt::Key_Backspace &&
         !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
}

}  // namespace

TextArea::TextArea(bool wrap, QWidget* parent)
    : QPlainTextEdit(parent),
      piece_(wrap ? LineCutter::kPieceWrapped : LineCutter::kPieceUnwrapped) {
  setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  // A text box breaks a word longer than the line rather than letting it run out of sight.
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setAcceptDrops(true);
  // Keep the selection visible while another window (the find dialog) has the focus.
  QPalette p = palette();
  p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText,
             p.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(p);
  FollowDocument(SoftBreakIndex::Scan(document()));
}

void TextArea::FollowDocument(std::vector<int> softBreaks) {
  softBreaks_.Attach(document(), std::move(softBreaks));
  disconnect(changeConnection_);
  changeConnection_ =
      connect(document(), &QTextDocument::contentsChanged, this, &TextArea::contentChanged);
}

Bytes TextArea::Text() const {
  // Block by block into the one output buffer: a copy of the whole document as UTF-16 first
  // would cost twice the memory, and fresh memory is the dearest part of a copy.
  Bytes out;
  out.reserve(size_t(TextLength()));
  const auto& soft = softBreaks_.Positions();
  auto nextSoft = soft.begin();
  int breakAt = 0;
  for (QTextBlock b = document()->begin(); b.isValid();) {
    WidgetText::AppendBytes(b.text(), out);
    breakAt += b.length();
    b = b.next();
    if (!b.isValid()) break;
    while (nextSoft != soft.end() && *nextSoft < breakAt - 1) ++nextSoft;
    if (nextSoft == soft.end() || *nextSoft != breakAt - 1) out += "\r\n";
  }
  return out;
}

void TextArea::SetText(const Bytes& text) {
  // A fresh document is filled before any layout sees it, then swapped in; the old one goes
  // once control is back in the event loop.
  BuiltDocument built = BuildDocument(text, piece_, *document(), this);
  // The widget deletes a document it created itself; ours are left to us.
  const QPointer<QTextDocument> old = document();
  disconnect(changeConnection_);
  setDocument(built.document);
  if (old && old->parent() == this) old->deleteLater();
  FollowDocument(std::move(built.softBreaks));
  emit contentChanged();
}

qsizetype TextArea::LongestBlock() const { return LineCutter::LongestBlock(piece_); }

std::int64_t TextArea::TextLength() const {
  // Every block break is one widget character: two text characters when real (CR LF), none
  // when soft.
  const QTextDocument* d = document();
  return std::int64_t(d->characterCount() - 1) + (d->blockCount() - 1) -
         2 * std::int64_t(softBreaks_.Count());
}

std::int64_t TextArea::TextPosition(int widgetPosition) const {
  const int end = document()->characterCount() - 1;
  const int w = std::clamp(widgetPosition, 0, end);
  const int breaksBefore = document()->findBlock(w).blockNumber();
  return std::int64_t(w) + breaksBefore - 2 * std::int64_t(softBreaks_.CountBefore(w));
}

int TextArea::WidgetPosition(std::int64_t textPosition) const {
  // The last widget position not beyond the text position: a position inside a CR LF pair
  // falls before the pair, one at a soft break after it.
  int lo = 0;
  int hi = document()->characterCount() - 1;
  while (lo < hi) {
    const int mid = lo + (hi - lo + 1) / 2;
    if (TextPosition(mid) <= textPosition)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

std::int64_t TextArea::SelStart() const { return TextPosition(textCursor().selectionStart()); }

std::int64_t TextArea::SelLength() const {
  const QTextCursor c = textCursor();
  return TextPosition(c.selectionEnd()) - TextPosition(c.selectionStart());
}

void TextArea::SetSelection(std::int64_t start, std::int64_t length) {
  const std::int64_t total = TextLength();
  start = std::clamp<std::int64_t>(start, 0, total);
  length = std::clamp<std::int64_t>(length, 0, total - start);
  QTextCursor c = textCursor();
  c.setPosition(WidgetPosition(start));
  c.setPosition(WidgetPosition(start + length), QTextCursor::KeepAnchor);
  setTextCursor(c);
  ensureCursorVisible();
}

void TextArea::ReplaceSelection(const QString& text) {
  QTextCursor c = textCursor();
  InsertWidgetText(c, WidgetText::FromInput(text));
  setTextCursor(c);
  ensureCursorVisible();
}

void TextArea::InsertWidgetText(QTextCursor& cursor, QStringView text) {
  // Line breaks and soft breaks are inserted with formats of their own, never with the format
  // insertText would copy from the break in front of the caret. Lines that need no soft break
  // go in together, one insertText for a whole run of them.
  cursor.beginEditBlock();
  if (cursor.hasSelection()) cursor.removeSelectedText();
  const qsizetype column = cursor.positionInBlock();
  const qsizetype after = cursor.block().length() - 1 - column;
  qsizetype runStart = 0;
  const auto insertRun = [&](qsizetype end) {
    if (end > runStart)
      cursor.insertText(RawString(text.mid(runStart), end - runStart), SoftBreakIndex::HardFormat());
  };
  for (qsizetype lineStart = 0; lineStart <= text.size();) {
    qsizetype lineEnd = text.indexOf(QChar(WidgetText::kLineBreak), lineStart);
    const bool last = lineEnd < 0;
    if (last) lineEnd = text.size();
    const qsizetype before = lineStart == 0 ? column : 0;
    const qsizetype tail = last ? after : 0;
    if (before + (lineEnd - lineStart) + tail > LongestBlock()) {
      insertRun(lineStart);
      InsertCutLine(cursor, text.mid(lineStart, lineEnd - lineStart), before, tail);
      runStart = lineEnd;  // the line break after it starts the next run
    }
    lineStart = lineEnd + 1;
  }
  insertRun(text.size());
  cursor.endEditBlock();
}

void TextArea::InsertCutLine(QTextCursor& cursor, QStringView line, qsizetype run,
                             qsizetype tail) {
  while (!line.isEmpty()) {
    const qsizetype take = LineCutter::TakeBeforeBreak(line, run, tail, piece_);
    if (take > 0) {
      cursor.insertText(RawString(line, take), SoftBreakIndex::HardFormat());
      line = line.mid(take);
      run += take;
    }
    if (!line.isEmpty()) {
      cursor.insertBlock(QTextBlockFormat(), SoftBreakIndex::SoftFormat());
      run = 0;
    }
  }
  // The characters after the caret stay in this block; cut in front of them if it grew too long.
  if (run > 0 && tail > 0 && run + tail > LongestBlock()) {
    cursor.insertBlock(QTextBlockFormat(), SoftBreakIndex::SoftFormat());
    cursor.movePosition(QTextCursor::PreviousCharacter);
  }
}

bool TextArea::DeleteAcrossSoftBreak(bool forward) {
  // Delete and Backspace next to a soft break act on the real character beyond it.
  QTextCursor c = textCursor();
  if (c.hasSelection()) return false;
  const int end = document()->characterCount() - 1;
  int p = c.position();
  if (forward) {
    if (!softBreaks_.IsSoftAt(p)) return false;
    while (p < end && softBreaks_.IsSoftAt(p)) ++p;
    if (p >= end) return true;
    c.setPosition(p);
    c.setPosition(p + 1, QTextCursor::KeepAnchor);
  } else {
    if (p == 0 || !softBreaks_.IsSoftAt(p - 1)) return false;
    while (p > 0 && softBreaks_.IsSoftAt(p - 1)) --p;
    if (p == 0) return true;
    c.setPosition(p - 1);
    c.setPosition(p, QTextCursor::KeepAnchor);
  }
  c.removeSelectedText();
  setTextCursor(c);
  ensureCursorVisible();
  return true;
}

void TextArea::MoveAcrossSoftBreak(QKeyEvent* event) {
  // One arrow press moves one real character: stepping over a soft break alone moves the
  // caret on screen but not in the text, so step again.
  for (int steps = 0; steps < 4; ++steps) {
    const int before = textCursor().position();
    const std::int64_t textBefore = TextPosition(before);
    QPlainTextEdit::keyPressEvent(event);
    const int now = textCursor().position();
    if (now == before || TextPosition(now) != textBefore) return;
  }
}

void TextArea::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    QTextCursor c = textCursor();
    InsertWidgetText(c, QStringView(u"\n"));
    setTextCursor(c);
    ensureCursorVisible();
    return;
  }
  if (IsPlainBackspace(event) && DeleteAcrossSoftBreak(false)) return;
  if (event->matches(QKeySequence::Delete) && DeleteAcrossSoftBreak(true)) return;
  if (IsCharacterMove(event)) {
    MoveAcrossSoftBreak(event);
    return;
  }
  if (IsTypedText(event)) {
    const QString typed = event->text();
    ReplaceSelection(typed);
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TextArea::inputMethodEvent(QInputMethodEvent* event) {
  if (event->commitString().isEmpty()) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  const QString commit = WidgetText::FromInput(event->commitString());
  const bool breaks = commit.contains(QChar(WidgetText::kLineBreak));
  QInputMethodEvent sanitized(event->preeditString(), event->attributes());
  sanitized.setCommitString(breaks ? QString() : commit, event->replacementStart(),
                            event->replacementLength());
  QPlainTextEdit::inputMethodEvent(&sanitized);
  if (breaks) {
    QTextCursor c = textCursor();
    InsertWidgetText(c, commit);
    setTextCursor(c);
  }
}

bool TextArea::canInsertFromMimeData(const QMimeData* source) const { return source->hasText(); }

void TextArea::insertFromMimeData(const QMimeData* source) {
  if (source->hasText()) ReplaceSelection(source->text());
}

QString TextArea::SelectedTextWithLineBreaks() const {
  // The selection's own characters, line breaks as this platform writes them (LF); soft breaks
  // are not part of the text.
  const QTextCursor c = textCursor();
  const int start = c.selectionStart();
  const QString selected = c.selectedText();
  QString out;
  out.reserve(selected.size());
  for (qsizetype i = 0; i < selected.size(); ++i) {
    const char16_t ch = selected[i].unicode();
    if (ch == QChar::ParagraphSeparator) {
      if (!softBreaks_.IsSoftAt(start + int(i))) out += u'\n';
    } else if (ch == WidgetText::kLoneLF) {
      out += u'\n';
    } else if (ch == WidgetText::kLoneCR) {
      out += u'\r';
    } else if (ch == WidgetText::kNul) {
      out += u' ';  // as drawn: other programs may cut a pasted text at a NUL
    } else {
      out += QChar(ch);
    }
  }
  return out;
}

QMimeData* TextArea::createMimeDataFromSelection() const {
  auto* mime = new QMimeData;
  mime->setText(SelectedTextWithLineBreaks());
  return mime;
}

void TextArea::dragEnterEvent(QDragEnterEvent* event) {
  if (!LocalFiles(event->mimeData()).isEmpty())
    event->acceptProposedAction();
  else
    QPlainTextEdit::dragEnterEvent(event);
}

void TextArea::dragMoveEvent(QDragMoveEvent* event) {
  if (!LocalFiles(event->mimeData()).isEmpty())
    event->acceptProposedAction();
  else
    QPlainTextEdit::dragMoveEvent(event);
}

void TextArea::dropEvent(QDropEvent* event) {
  // Files are for the main window to open; anything else (text, a web link) is inserted.
  const QStringList paths = LocalFiles(event->mimeData());
  if (paths.isEmpty()) {
    QPlainTextEdit::dropEvent(event);
    return;
  }
  event->acceptProposedAction();
  emit filesDropped(paths);
}

void TextArea::SetTopRoom(int pixels) {
  pixels = std::max(0, pixels);
  if (pixels == topRoom_) return;
  topRoom_ = pixels;
  // The room is part of the area, not of its viewport: it shows the text's background.
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(pixels > 0);
  setViewportMargins(0, pixels, 0, 0);
}

}  // namespace kestrove
