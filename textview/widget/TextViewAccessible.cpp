/*
 * Exposes a TextView to Qt's accessibility framework. A factory, registered once, builds one of
 * these for a TextView, and the static Notify and NotifySelection turn a document change or a move
 * of the caret into insert, remove, cursor and selection events. Every query converts between
 * screen-reader offsets (UTF-16 units) and the view's byte positions through the view's offsets_,
 * reads bytes with WipedSlice and decodes them with Read. Characters and words come from
 * TextMotion, rows from the view's layout, lines from the document. Edits go through the view's
 * ReplaceRange, after the current run of the undo history is closed.
 */
#include "textview/widget/TextViewAccessible.h"

#include <QFontInfo>
#include <algorithm>

#include "core/CodePage.h"
#include "textview/widget/InputBytes.h"
#include "textview/widget/TextMotion.h"
#include "textview/widget/TextView.h"
#include "textview/widget/Utf8Characters.h"

namespace kestrove {

namespace {

// What a screen reader reads for the bytes: NUL as the blank the view shows, one character per
// offset.
QString Read(std::string_view bytes, TextEncoding encoding) {
  // In UTF-8 the text that Utf8Characters decodes is taken; otherwise the code page turns each
  // byte into one character.
  QString out = encoding == TextEncoding::Utf8 ? Utf8Characters::Decode(bytes, false).text
                                               : CodePage::Decode(bytes.data(), bytes.size());
  // Replacing NUL keeps what is read the same as what is drawn, and the length stays unchanged.
  out.replace(QChar(u'\0'), QChar(u' '));
  return out;
}

// Qt asks with the class name of each object. Any other class gets null here, so other factories
// or Qt's defaults serve it.
QAccessibleInterface* Factory(const QString& key, QObject* object) {
  if (key == QLatin1String(TextView::staticMetaObject.className()))
    if (auto* view = qobject_cast<TextView*>(object)) return new TextViewAccessible(view);
  return nullptr;
}

}  // namespace

TextViewAccessible::TextViewAccessible(TextView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

void TextViewAccessible::Install() {
  // A function-local static is initialised once under C++ rules, so later calls register nothing
  // more.
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  Q_UNUSED(installed);
}

void TextViewAccessible::Notify(TextView* view, const TextDocument::Change& change) {
  // With no listener it returns before any bytes are sliced or decoded.
  if (!QAccessible::isActive()) return;
  // Large replacements (loading a file) are announced as an update of the whole text.
  constexpr std::int64_t kLargest = 64 * 1024;
  // Either side over 65536 bytes counts: pasting 100 KB sends one TextUpdated event, and that text
  // is not decoded.
  if (change.removed > kLargest || change.inserted > kLargest) {
    QAccessibleEvent whole(view, QAccessible::TextUpdated);
    QAccessible::updateAccessibility(&whole);
    return;
  }
  const TextEncoding encoding = view->Encoding();
  // The inserted bytes are read from the document as it stands, at [pos, pos + inserted).
  const WipedBytes bytes = view->Document().WipedSlice(change.pos, change.pos + change.inserted);
  const QString inserted = Read({bytes.data(), bytes.size()}, encoding);
  // Both events use this offset, so a replacement is reported as a removal and then an insertion
  // at the same place.
  const int at = int(view->offsets_.ToUnits(change.pos, encoding));
  if (change.removed > 0) {
    // What was removed, so that a screen reader can say which character Backspace took.
    QString text = Read(change.removedBytes, encoding);
    // When removedBytes does not hold exactly `removed` bytes, the event carries that many spaces,
    // so its length still matches the count.
    if (change.removedBytes.size() != size_t(change.removed)) text = QString(int(change.removed), u' ');
    QAccessibleTextRemoveEvent removed(view, at, text);
    QAccessible::updateAccessibility(&removed);
  }
  if (change.inserted > 0) {
    QAccessibleTextInsertEvent added(view, at, inserted);
    QAccessible::updateAccessibility(&added);
  }
}

void TextViewAccessible::NotifySelection(TextView* view, Selection old, bool edited) {
  // Two small events, built whether or not anything listens (Qt drops them then): no text is
  // read for them.
  const Selection& now = view->CurrentSelection();
  const TextEncoding encoding = view->Encoding();
  // Offsets in UTF-8 are counted: only for a listener.
  if (encoding == TextEncoding::Utf8 && !QAccessible::isActive()) return;
  // Delete takes the character after the caret without moving the caret; `edited` still sends a
  // cursor event so that the reader follows the changed text.
  if (edited || now.caret != old.caret) {
    QAccessibleTextCursorEvent moved(view, int(view->offsets_.ToUnits(now.caret, encoding)));
    QAccessible::updateAccessibility(&moved);
  }
  const bool sameRange = now.Start() == old.Start() && now.End() == old.End();
  // A move of a bare caret (both selections empty) was already told by the cursor event, and an
  // unchanged range needs no event.
  if (!sameRange && !(now.Empty() && old.Empty())) {
    QAccessibleTextSelectionEvent selected(view, int(view->offsets_.ToUnits(now.Start(), encoding)),
                                           int(view->offsets_.ToUnits(now.End(), encoding)));
    QAccessible::updateAccessibility(&selected);
  }
}

// widget() is the TextView given to the constructor.
TextView* TextViewAccessible::View() const { return static_cast<TextView*>(widget()); }

std::int64_t TextViewAccessible::Pos(int offset) const {
  return View()->offsets_.ToPos(offset, View()->Encoding());
}

int TextViewAccessible::Offset(std::int64_t pos) const {
  return int(View()->offsets_.ToUnits(pos, View()->Encoding()));
}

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
  // At most 1 << 20 offsets are decoded for the value, so a text of tens of megabytes is not read
  // whole.
  if (t == QAccessible::Value) return text(0, std::min(characterCount(), 1 << 20));
  return QAccessibleWidget::text(t);
}

void TextViewAccessible::selection(int index, int* start, int* end) const {
  const Selection& s = View()->CurrentSelection();
  *start = *end = 0;
  // The view has one selection; an empty one counts as none and reports 0, 0.
  if (index != 0 || s.Empty()) return;
  *start = Offset(s.Start());
  *end = Offset(s.End());
}

int TextViewAccessible::selectionCount() const {
  return View()->CurrentSelection().Empty() ? 0 : 1;
}

void TextViewAccessible::addSelection(int start, int end) { setSelection(0, start, end); }

void TextViewAccessible::removeSelection(int index) {
  // The caret stays where it is, and only the selected range goes.
  if (index == 0) View()->SetSelection(View()->CurrentSelection().caret, 0);
}

void TextViewAccessible::setSelection(int index, int start, int end) {
  if (index != 0) return;
  // Either order of the ends selects the same range; it is passed as a start and a length.
  const std::int64_t a = Pos(std::min(start, end)), b = Pos(std::max(start, end));
  View()->SetSelection(a, b - a);
}

int TextViewAccessible::cursorPosition() const { return Offset(View()->CurrentSelection().caret); }

void TextViewAccessible::setCursorPosition(int position) { View()->SetSelection(Pos(position), 0); }

QString TextViewAccessible::text(int start, int end) const {
  const std::int64_t size = View()->Document().Size();
  // b is clamped to at least a, so a reversed or out-of-range request gives empty text rather than
  // a negative slice.
  const std::int64_t a = std::clamp<std::int64_t>(Pos(start), 0, size);
  const std::int64_t b = std::clamp<std::int64_t>(Pos(end), a, size);
  const WipedBytes bytes = View()->Document().WipedSlice(a, b);
  return Read({bytes.data(), bytes.size()}, View()->Encoding());
}

void TextViewAccessible::Unit(int offset, QAccessible::TextBoundaryType boundary, int* start,
                              int* end) const {
  std::int64_t a = 0, b = 0;
  UnitAt(Pos(offset), boundary, &a, &b);
  *start = Offset(a);
  *end = Offset(b);
}

void TextViewAccessible::UnitAt(std::int64_t pos, QAccessible::TextBoundaryType boundary,
                                std::int64_t* start, std::int64_t* end) const {
  const TextDocument& doc = View()->Document();
  const TextEncoding encoding = View()->Encoding();
  const std::int64_t size = doc.Size();
  pos = std::clamp<std::int64_t>(pos, 0, size);
  std::int64_t a = pos, b = std::min(size, pos + 1);
  switch (boundary) {
    case QAccessible::CharBoundary:
      // The unit runs to the next character as TextMotion steps in this encoding.
      b = TextMotion::NextChar(doc, pos, encoding);
      break;
    case QAccessible::WordBoundary:
      TextMotion::WordAround(doc, pos, &a, &b, encoding);
      break;
    case QAccessible::NoBoundary:
      a = 0;
      b = size;
      break;
    case QAccessible::LineBoundary:
    case QAccessible::SentenceBoundary: {
      // The row on screen, up to where the next one starts (the line break with the last row).
      ViewLayout& layout = View()->Layout();
      // Next moves `row` on to the following row when there is one. If a line is wrapped after
      // "hello ", a position 2 gives [0, 6).
      Row row = layout.RowAt(pos);
      a = row.start;
      b = layout.Next(row) ? row.start : size;
      break;
    }
    default: {  // paragraphs: the text's line with its line break
      // The range runs from the line's start to the start of the next line, so its line break is
      // part of it.
      const std::int64_t line = doc.LineOf(pos);
      a = doc.LineStart(line);
      b = doc.LineNext(line);
    }
  }
  *start = a;
  *end = b;
}

QString TextViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                         int* start, int* end) const {
  // The units found are turned back into offsets, and text() converts them to positions again.
  Unit(offset, boundary, start, end);
  return text(*start, *end);
}

bool TextViewAccessible::NeighbourWord(int offset, bool after, int* start, int* end) const {
  const TextDocument& doc = View()->Document();
  // Only these five bytes count as blanks; any other byte, in UTF-8 too, belongs to a word.
  const auto blank = [&doc](std::int64_t p) {
    const unsigned char b = doc.At(p);
    return b == ' ' || b == '\t' || b == 0 || b == '\r' || b == '\n';
  };
  // From the ends of the unit at `offset`; at a line break or the end of the text (where the
  // unit is the word before), from `offset` itself.
  const TextEncoding encoding = View()->Encoding();
  std::int64_t p = std::clamp<std::int64_t>(Pos(offset), 0, doc.Size());
  // At a line break or at the end, p stays as given; elsewhere it jumps to the edge of the word it
  // is in.
  if (p < doc.Size() && doc.At(p) != '\r' && doc.At(p) != '\n') {
    std::int64_t s = 0, e = 0;
    UnitAt(p, QAccessible::WordBoundary, &s, &e);
    p = after ? e : s;
  }
  if (after)
    while (p < doc.Size() && blank(p)) ++p;
  else
    while (p > 0 && blank(p - 1)) --p;
  // False when only blanks lie between p and that end of the text.
  if (after ? p >= doc.Size() : p <= 0) return false;
  std::int64_t a = 0, b = 0;
  // For "ab  cd", offset 0 with `after`: the word [0, 2) gives p = 2, the blanks take p to 4, and
  // the word around 4 is [4, 6). Going back, p - 1 is the last character of the word before.
  TextMotion::WordAround(doc, after ? p : p - 1, &a, &b, encoding);
  *start = Offset(a);
  *end = Offset(b);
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
  // The first unit has nothing before it, so an empty range at 0 is returned.
  if (s <= 0) {
    *start = *end = 0;
    return {};
  }
  // One offset before the unit's start lies in the previous unit, and that unit is returned.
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
  // The last unit has nothing after it, so an empty range at the end is returned.
  if (e >= characterCount()) {
    *start = *end = characterCount();
    return {};
  }
  return textAtOffset(e, boundary, start, end);
}

int TextViewAccessible::characterCount() const {
  // Total UTF-16 units, converted to the int that Qt's interface takes.
  return int(View()->offsets_.TotalUnits(View()->Encoding()));
}

QRect TextViewAccessible::characterRect(int offset) const {
  const QRect r = View()->CharacterRect(Pos(offset));
  // A character off screen gives no rectangle; otherwise it is moved from viewport to screen
  // coordinates, as Qt expects.
  if (r.isEmpty()) return {};
  return QRect(View()->viewport()->mapToGlobal(r.topLeft()), r.size());
}

int TextViewAccessible::offsetAtPoint(const QPoint& point) const {
  // The screen point is mapped into the viewport before the view looks up the position.
  return Offset(View()->PositionAt(View()->viewport()->mapFromGlobal(point)));
}

void TextViewAccessible::scrollToSubstring(int startIndex, int endIndex) {
  View()->ScrollToShow(Pos(startIndex), Pos(endIndex));
}

QString TextViewAccessible::attributes(int offset, int* start, int* end) const {
  // The whole text is drawn in one font and one colour: a single run holds every offset. A
  // screen reader walks a line run by run; an empty run at each offset made it stop one
  // character short of every line's end.
  const int count = characterCount();
  // The offset equal to the count (the end of the text) still belongs to the run.
  if (offset < 0 || offset > count) {
    *start = *end = -1;
    return {};
  }
  *start = 0;
  *end = count;
  return RunAttributes();
}

QString TextViewAccessible::RunAttributes() const {
  // In the form and with the names Qt's own text widgets use (IAccessible2's): each
  // "name:value;". A normal weight and an upright style are left out as the defaults they are.
  const TextView* view = View();
  const QFont font = view->font();
  const auto rgb = [](const QColor& c) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
  };
  QString family = font.family();
  // A backslash goes before each special character, so a family "A;B" becomes "A\;B" and cannot
  // end the value early.
  for (const QChar special : {u'\\', u':', u',', u'=', u';', u'"'})
    family.replace(special, QStringLiteral("\\") + special);
  QString out = QStringLiteral("font-family:\"%1\";").arg(family);
  // QFontInfo gives the size actually in use, in points, even for a font set in pixels.
  out += QStringLiteral("font-size:%1pt;").arg(QFontInfo(font).pointSizeF());
  if (font.bold()) out += QStringLiteral("font-weight:bold;");
  if (font.italic()) out += QStringLiteral("font-style:italic;");
  if (font.underline())
    out += QStringLiteral("text-underline-style:solid;text-underline-type:single;");
  if (font.strikeOut()) out += QStringLiteral("text-line-through-type:single;");
  out += QStringLiteral("color:%1;").arg(rgb(view->palette().color(QPalette::Text)));
  out += QStringLiteral("background-color:%1;").arg(rgb(view->palette().color(QPalette::Base)));
  return out;
}

// Deleting and inserting both go through replaceText, so they share its clamping and undo
// handling.
void TextViewAccessible::deleteText(int start, int end) { replaceText(start, end, {}); }

void TextViewAccessible::insertText(int offset, const QString& t) {
  replaceText(offset, offset, t);
}

void TextViewAccessible::replaceText(int start, int end, const QString& t) {
  // The range as given: the text model keeps a CR LF pair whole where it falls inside one.
  TextView* view = View();
  const std::int64_t size = view->Document().Size();
  const std::int64_t a = std::clamp<std::int64_t>(Pos(std::min(start, end)), 0, size);
  const std::int64_t b = std::clamp<std::int64_t>(Pos(std::max(start, end)), 0, size);
  // Closing the run keeps this edit from joining the typing before it in the undo history.
  view->doc_.History().CloseRun();
  // Incoming gives the line breaks the text already uses and the document's encoding; ReplaceRange
  // returns at once on a read-only view.
  view->ReplaceRange(a, b, view->Incoming(t), Edit::Kind::Other);
}

}  // namespace kestrove
