#include "textview/widget/TextViewAccessible.h"

#include <algorithm>

#include "core/CodePage.h"
#include "textview/widget/InputBytes.h"
#include "textview/widget/TextMotion.h"
#include "textview/widget/TextView.h"
#include "textview/widget/ViewClipboard.h"

namespace kestrove {

namespace {

QAccessibleInterface* Factory(const QString& key, QObject* object) {
  if (key == QLatin1String(TextView::staticMetaObject.className()))
    if (auto* view = qobject_cast<TextView*>(object)) return new TextViewAccessible(view);
  return nullptr;
}

}  // namespace

TextViewAccessible::TextViewAccessible(TextView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

void TextViewAccessible::Install() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  Q_UNUSED(installed);
}

void TextViewAccessible::Notify(TextView* view, const TextDocument::Change& change) {
  if (!QAccessible::isActive()) return;
  // Large replacements (loading a file) are announced as an update of the whole text.
  constexpr std::int64_t kLargest = 64 * 1024;
  if (change.removed > kLargest || change.inserted > kLargest) {
    QAccessibleEvent whole(view, QAccessible::TextUpdated);
    QAccessible::updateAccessibility(&whole);
    return;
  }
  const WipedBytes bytes = view->Document().WipedSlice(change.pos, change.pos + change.inserted);
  const QString inserted = CodePage::Decode(bytes.data(), bytes.size());
  if (change.removed > 0) {
    // What was removed, so that a screen reader can say which character Backspace took.
    QString text = CodePage::Decode(change.removedBytes.data(), change.removedBytes.size());
    if (text.size() != change.removed) text = QString(int(change.removed), u' ');
    text.replace(QChar(u'\0'), QChar(u' '));
    QAccessibleTextRemoveEvent removed(view, int(change.pos), text);
    QAccessible::updateAccessibility(&removed);
  }
  if (change.inserted > 0) {
    QAccessibleTextInsertEvent added(view, int(change.pos), inserted);
    QAccessible::updateAccessibility(&added);
  }
}

void TextViewAccessible::NotifySelection(TextView* view, Selection old, bool edited) {
  // Two small events, built whether or not anything listens (Qt drops them then): no text is
  // read for them.
  const Selection& now = view->CurrentSelection();
  if (edited || now.caret != old.caret) {
    QAccessibleTextCursorEvent moved(view, int(now.caret));
    QAccessible::updateAccessibility(&moved);
  }
  const bool sameRange = now.Start() == old.Start() && now.End() == old.End();
  if (!sameRange && !(now.Empty() && old.Empty())) {
    QAccessibleTextSelectionEvent selected(view, int(now.Start()), int(now.End()));
    QAccessible::updateAccessibility(&selected);
  }
}

TextView* TextViewAccessible::View() const { return static_cast<TextView*>(widget()); }

void* TextViewAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (type == QAccessible::EditableTextInterface)
    return static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextViewAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  s.editable = true;
  s.multiLine = true;
  s.selectableText = true;
  return s;
}

QString TextViewAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return text(0, std::min(characterCount(), 1 << 20));
  return QAccessibleWidget::text(t);
}

void TextViewAccessible::selection(int index, int* start, int* end) const {
  const Selection& s = View()->CurrentSelection();
  *start = *end = 0;
  if (index != 0 || s.Empty()) return;
  *start = int(s.Start());
  *end = int(s.End());
}

int TextViewAccessible::selectionCount() const {
  return View()->CurrentSelection().Empty() ? 0 : 1;
}

void TextViewAccessible::addSelection(int start, int end) { setSelection(0, start, end); }

void TextViewAccessible::removeSelection(int index) {
  if (index == 0) View()->SetSelection(View()->CurrentSelection().caret, 0);
}

void TextViewAccessible::setSelection(int index, int start, int end) {
  if (index != 0) return;
  View()->SetSelection(std::min(start, end), std::abs(end - start));
}

int TextViewAccessible::cursorPosition() const { return int(View()->CurrentSelection().caret); }

void TextViewAccessible::setCursorPosition(int position) { View()->SetSelection(position, 0); }

QString TextViewAccessible::text(int start, int end) const {
  const std::int64_t size = View()->Document().Size();
  const std::int64_t a = std::clamp<std::int64_t>(start, 0, size);
  const std::int64_t b = std::clamp<std::int64_t>(end, a, size);
  // One character per position, so offsets stay the view's: NUL reads as the blank it shows.
  const WipedBytes bytes = View()->Document().WipedSlice(a, b);
  QString out = CodePage::Decode(bytes.data(), bytes.size());
  out.replace(QChar(u'\0'), QChar(u' '));
  return out;
}

void TextViewAccessible::Unit(int offset, QAccessible::TextBoundaryType boundary, int* start,
                              int* end) const {
  const TextDocument& doc = View()->Document();
  const std::int64_t size = doc.Size();
  const std::int64_t pos = std::clamp<std::int64_t>(offset, 0, size);
  std::int64_t a = pos, b = std::min(size, pos + 1);
  switch (boundary) {
    case QAccessible::CharBoundary:
      b = TextMotion::NextChar(doc, pos);
      break;
    case QAccessible::WordBoundary:
      TextMotion::WordAround(doc, pos, &a, &b);
      break;
    case QAccessible::NoBoundary:
      a = 0;
      b = size;
      break;
    case QAccessible::LineBoundary:
    case QAccessible::SentenceBoundary: {
      // The row on screen, up to where the next one starts (the line break with the last row).
      ViewLayout& layout = View()->Layout();
      Row row = layout.RowAt(pos);
      a = row.start;
      b = layout.Next(row) ? row.start : size;
      break;
    }
    default: {  // paragraphs: the text's line with its line break
      const std::int64_t line = doc.LineOf(pos);
      a = doc.LineStart(line);
      b = doc.LineNext(line);
    }
  }
  *start = int(a);
  *end = int(b);
}

QString TextViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                         int* start, int* end) const {
  Unit(offset, boundary, start, end);
  return text(*start, *end);
}

bool TextViewAccessible::NeighbourWord(int offset, bool after, int* start, int* end) const {
  const TextDocument& doc = View()->Document();
  const auto blank = [&doc](std::int64_t p) {
    const unsigned char b = doc.At(p);
    return b == ' ' || b == '\t' || b == 0 || b == '\r' || b == '\n';
  };
  // From the ends of the unit at `offset`; at a line break or the end of the text (where the
  // unit is the word before), from `offset` itself.
  std::int64_t p = std::clamp<std::int64_t>(offset, 0, doc.Size());
  if (p < doc.Size() && doc.At(p) != '\r' && doc.At(p) != '\n') {
    int s = 0, e = 0;
    Unit(int(p), QAccessible::WordBoundary, &s, &e);
    p = after ? e : s;
  }
  if (after)
    while (p < doc.Size() && blank(p)) ++p;
  else
    while (p > 0 && blank(p - 1)) --p;
  if (after ? p >= doc.Size() : p <= 0) return false;
  std::int64_t a = 0, b = 0;
  TextMotion::WordAround(doc, after ? p : p - 1, &a, &b);
  *start = int(a);
  *end = int(b);
  return true;
}

QString TextViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                             int* start, int* end) const {
  if (boundary == QAccessible::WordBoundary) {
    if (!NeighbourWord(offset, false, start, end)) *start = *end = 0;
    return text(*start, *end);
  }
  int s = 0, e = 0;
  Unit(offset, boundary, &s, &e);
  if (s <= 0) {
    *start = *end = 0;
    return {};
  }
  return textAtOffset(s - 1, boundary, start, end);
}

QString TextViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                            int* start, int* end) const {
  if (boundary == QAccessible::WordBoundary) {
    if (!NeighbourWord(offset, true, start, end)) *start = *end = characterCount();
    return text(*start, *end);
  }
  int s = 0, e = 0;
  Unit(offset, boundary, &s, &e);
  if (e >= characterCount()) {
    *start = *end = characterCount();
    return {};
  }
  return textAtOffset(e, boundary, start, end);
}

int TextViewAccessible::characterCount() const { return int(View()->Document().Size()); }

QRect TextViewAccessible::characterRect(int offset) const {
  const QRect r = View()->CharacterRect(offset);
  if (r.isEmpty()) return {};
  return QRect(View()->viewport()->mapToGlobal(r.topLeft()), r.size());
}

int TextViewAccessible::offsetAtPoint(const QPoint& point) const {
  return int(View()->PositionAt(View()->viewport()->mapFromGlobal(point)));
}

void TextViewAccessible::scrollToSubstring(int startIndex, int endIndex) {
  View()->ScrollToShow(startIndex, endIndex);
}

QString TextViewAccessible::attributes(int offset, int* start, int* end) const {
  *start = *end = offset;
  return {};
}

void TextViewAccessible::deleteText(int start, int end) { replaceText(start, end, {}); }

void TextViewAccessible::insertText(int offset, const QString& t) {
  replaceText(offset, offset, t);
}

void TextViewAccessible::replaceText(int start, int end, const QString& t) {
  // The range as given: the text model keeps a CR LF pair whole where it falls inside one.
  TextView* view = View();
  const std::int64_t size = view->Document().Size();
  const std::int64_t a = std::clamp<std::int64_t>(std::min(start, end), 0, size);
  const std::int64_t b = std::clamp<std::int64_t>(std::max(start, end), 0, size);
  view->doc_.History().CloseRun();
  view->ReplaceRange(a, b, view->Incoming(t), Edit::Kind::Other);
}

}  // namespace kestrove
