#include "forms/TextArea.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

#include "core/CodePage.h"

namespace kestrove {

namespace {
// How the widget holds what its blocks cannot: a block break is CR LF, a lone LF is a line
// separator inside a block, a lone CR the visible "carriage return" symbol.
constexpr char16_t kLoneLF = 0x2028;
constexpr char16_t kLoneCR = 0x240D;

QString ToWidgetText(const Bytes& bytes) {
  QString out;
  out.reserve(qsizetype(bytes.size()));
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      out += u'\n';
      ++i;
    } else if (c == '\n') {
      out += QChar(kLoneLF);
    } else if (c == '\r') {
      out += QChar(kLoneCR);
    } else {
      out += QChar(CodePage::ToUnicode(static_cast<unsigned char>(c)));
    }
  }
  return out;
}

// Text typed or pasted: line breaks of any convention become CR LF; anything outside the code
// page becomes "?".
QString SanitizeInput(const QString& in) {
  QString out;
  out.reserve(in.size());
  for (qsizetype i = 0; i < in.size(); ++i) {
    const QChar c = in[i];
    if (c == u'\r' && i + 1 < in.size() && in[i + 1] == u'\n') {
      out += u'\n';
      ++i;
    } else if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator ||
               c == QChar::LineSeparator) {
      out += u'\n';
    } else {
      out += CodePage::Contains(c.unicode()) ? c : QChar(u'?');
    }
  }
  return out;
}
}  // namespace

TextArea::TextArea(bool wrap, QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setAcceptDrops(true);
  // Keep the selection visible while another window (the find dialog) has the focus.
  QPalette p = palette();
  p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText,
             p.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(p);
  connect(document(), &QTextDocument::contentsChanged, this, &TextArea::contentChanged);
}

Bytes TextArea::Text() const {
  Bytes out;
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
    if (b != document()->begin()) out += "\r\n";
    const QString t = b.text();
    for (QChar c : t) {
      if (c.unicode() == kLoneLF)
        out += '\n';
      else if (c.unicode() == kLoneCR)
        out += '\r';
      else {
        const int v = CodePage::FromUnicode(c.unicode());
        out += v < 0 ? CodePage::kUnmappable : char(v);
      }
    }
  }
  return out;
}

void TextArea::SetText(const Bytes& text) { setPlainText(ToWidgetText(text)); }

std::int64_t TextArea::TextLength() const {
  const QTextDocument* d = document();
  return std::int64_t(d->characterCount() - 1) + (d->blockCount() - 1);
}

std::int64_t TextArea::TextPosition(int widgetPosition) const {
  const QTextBlock block = document()->findBlock(widgetPosition);
  return std::int64_t(widgetPosition) + block.blockNumber();
}

int TextArea::WidgetPosition(std::int64_t textPosition) const {
  // Each block before the one holding the position adds one text position (CR LF is two, the
  // block break one).
  std::int64_t extra = 0;
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
    const std::int64_t blockEndText = std::int64_t(b.position() + b.length() - 1) + extra;
    if (textPosition <= blockEndText || !b.next().isValid())
      return int(std::min<std::int64_t>(textPosition - extra, b.position() + b.length() - 1));
    // Inside the CR LF pair: the position between CR and LF maps to the block's end.
    if (textPosition == blockEndText + 1) return b.position() + b.length() - 1;
    ++extra;
  }
  return 0;
}

std::int64_t TextArea::SelStart() const { return TextPosition(textCursor().selectionStart()); }

std::int64_t TextArea::SelLength() const {
  const QTextCursor c = textCursor();
  return TextPosition(c.selectionEnd()) - TextPosition(c.selectionStart());
}

void TextArea::SetSelection(std::int64_t start, std::int64_t length) {
  QTextCursor c = textCursor();
  c.setPosition(WidgetPosition(start));
  c.setPosition(WidgetPosition(start + length), QTextCursor::KeepAnchor);
  setTextCursor(c);
  ensureCursorVisible();
}

void TextArea::InsertTyped(const QString& text) { textCursor().insertText(SanitizeInput(text)); }

void TextArea::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    textCursor().insertText(QStringLiteral("\n"));
    ensureCursorVisible();
    return;
  }
  const QString typed = event->text();
  if (!typed.isEmpty() && typed[0].isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
    InsertTyped(typed);
    ensureCursorVisible();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TextArea::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty()) {
    QInputMethodEvent sanitized(event->preeditString(), event->attributes());
    sanitized.setCommitString(SanitizeInput(event->commitString()), event->replacementStart(),
                              event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&sanitized);
    return;
  }
  QPlainTextEdit::inputMethodEvent(event);
}

bool TextArea::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasText() && !source->hasUrls();
}

void TextArea::insertFromMimeData(const QMimeData* source) {
  if (source->hasText()) InsertTyped(source->text());
}

QMimeData* TextArea::createMimeDataFromSelection() const {
  // The selection's own characters, line breaks as this platform writes them.
  QString text = textCursor().selectedText();
  text.replace(QChar::ParagraphSeparator, u'\n');
  text.replace(QChar(kLoneLF), u'\n');
  text.replace(QChar(kLoneCR), u'\r');
  auto* mime = new QMimeData;
  mime->setText(text);
  return mime;
}

void TextArea::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls())
    event->acceptProposedAction();
  else
    QPlainTextEdit::dragEnterEvent(event);
}

void TextArea::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasUrls())
    event->acceptProposedAction();
  else
    QPlainTextEdit::dragMoveEvent(event);
}

void TextArea::dropEvent(QDropEvent* event) {
  if (event->mimeData()->hasUrls()) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
      if (url.isLocalFile()) paths << url.toLocalFile();
    event->acceptProposedAction();
    if (!paths.isEmpty()) emit filesDropped(paths);
    return;
  }
  QPlainTextEdit::dropEvent(event);
}

}  // namespace kestrove
