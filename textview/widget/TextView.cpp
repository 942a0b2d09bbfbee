#include "textview/widget/TextView.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "core/Secret.h"
#include "textview/widget/InputBytes.h"
#include "textview/widget/PrimaryOffer.h"
#include "textview/widget/TextMotion.h"
#include "textview/widget/TextViewAccessible.h"
#include "textview/widget/ViewClipboard.h"

namespace kestrove {

namespace {

// Lines whose widths stand for the widest until the whole text is measured: more than a screen.
constexpr std::int64_t kLinesToEstimateFrom = 200;

}  // namespace

TextView::TextView(QWidget* parent)
    : QAbstractScrollArea(parent), layout_(doc_), hScroll_(*horizontalScrollBar()) {
  TextViewAccessible::Install();
  setAttribute(Qt::WA_InputMethodEnabled);
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setAutoFillBackground(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Keep the selection visible while another window (a dialog) has the focus.
  QPalette p = palette();
  p.setColor(QPalette::Inactive, QPalette::Highlight,
             p.color(QPalette::Active, QPalette::Highlight));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText,
             p.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(p);
  doc_.onChange = [this](const TextDocument::Change& c) { OnDocumentChange(c); };
  doc_.onBeforeChange = [this] {
    if (primary_ && !primary_->TextChanging()) WithdrawPrimary();
  };
  ApplyFont();
  longestTimer_.setSingleShot(true);
  connect(&longestTimer_, &QTimer::timeout, this, [this] {
    if (layout_.Wrap()) return;  // scheduled before word wrap was switched on
    // A slice at a time, the events in between: keys and paints wait at most a slice.
    if (layout_.ComputeLongestFor(kLongestSliceMs))
      SyncScrollBars();
    else
      longestTimer_.start(0);
  });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (syncing_) return;
    top_ = layout_.RowFromNumber(value);
    SyncScrollBars();
    viewport()->update();
  });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    hScroll_.FollowBar(value);
    viewport()->update();
  });
}

TextView::~TextView() {
  doc_.onChange = nullptr;
  doc_.onBeforeChange = nullptr;
  if (primary_) primary_->Detach();
}

Bytes TextView::Text() const { return doc_.Slice(0, doc_.Size()); }

void TextView::SetText(const kestrove::Bytes& text) {
  doc_.Assign(text);
  TextReplaced();
}

void TextView::SetText(kestrove::Bytes&& text) {
  doc_.Adopt(std::move(text));
  TextReplaced();
}

TextView::Place TextView::ExchangeDocument(TextDocument& other, const Place& place) {
  const Place was{sel_, top_.start, hScroll_.Offset()};
  doc_.SwapContents(other);
  TextReplaced();
  const std::int64_t size = doc_.Size();
  const auto clamp = [&](std::int64_t pos) {
    return doc_.CaretPosition(std::clamp<std::int64_t>(pos, 0, size));
  };
  sel_ = {clamp(place.sel.anchor), clamp(place.sel.caret)};
  top_ = layout_.RowAt(clamp(place.topStart));
  SyncScrollBars();
  // The widest line may still be an estimate: the offset the text had must stay reachable.
  hScroll_.Reach(place.hScroll);
  hScroll_.SetOffset(place.hScroll);
  viewport()->update();
  emit selectionChanged();
  return was;
}

void TextView::TextReplaced() {
  const Selection old = sel_;
  sel_ = {};
  preferredX_ = -1;
  top_ = layout_.FirstRow(0);
  hScroll_.SetOffset(0);
  layout_.EstimateLongest(0, kLinesToEstimateFrom);
  SyncScrollBars();
  ScheduleLongest();
  viewport()->update();
  emit contentChanged();
  AnnounceSelection(old, true);
}

void TextView::SetModified(bool modified) {
  doc_.SetModified(modified);
  emit modificationChanged(modified);
}

void TextView::MarkSaved(const TextMark& mark) {
  doc_.MarkSaved(mark);
  emit modificationChanged(doc_.IsModified());
}

void TextView::SetSelection(std::int64_t start, std::int64_t length) {
  const std::int64_t total = doc_.Size();
  start = std::clamp<std::int64_t>(start, 0, total);
  length = std::clamp<std::int64_t>(length, 0, total - start);
  doc_.History().CloseRun();
  Select({doc_.CaretPosition(start), doc_.CaretPosition(start + length)});
  EnsureCaretVisible();
}

void TextView::Select(Selection sel) {
  caretAtRowEnd_ = false;
  if (sel == sel_) return;
  const Selection old = sel_;
  sel_ = sel;
  RestartBlink();
  viewport()->update();
  AnnounceSelection(old, false);
}

void TextView::SelectAfterEdit(Selection sel) {
  const Selection old = sel_;
  sel_ = sel;
  preferredX_ = -1;
  EnsureCaretVisible();
  RestartBlink();
  emit contentChanged();
  AnnounceSelection(old, true);
}

void TextView::AnnounceSelection(Selection old, bool edited) {
  emit selectionChanged();
  // A hidden view (behind the lock panel while its text comes back) moves no caret a screen
  // reader could follow: told of one, Orca takes the view for the focus silently, and then
  // says nothing when the view shows and really takes the focus.
  if (isVisible()) TextViewAccessible::NotifySelection(this, old, edited);
}

void TextView::ReplaceSelection(const QString& text) { ReplaceSelectionBytes(Incoming(text)); }

Bytes TextView::Incoming(QStringView text) const {
  return WithLineBreaks(InputBytes(text, encoding_), doc_.NewLineBreak());
}

void TextView::ReplaceSelectionBytes(std::string_view bytes) {
  doc_.History().CloseRun();
  ReplaceRange(sel_.Start(), sel_.End(), bytes, Edit::Kind::Other);
}

void TextView::ReplaceRangeBytes(std::int64_t start, std::int64_t end, std::string_view bytes) {
  start = std::clamp<std::int64_t>(start, 0, doc_.Size());
  end = std::clamp<std::int64_t>(end, start, doc_.Size());
  doc_.History().CloseRun();
  ReplaceRange(start, end, bytes, Edit::Kind::Other);
}

void TextView::ReplaceRange(std::int64_t from, std::int64_t to, std::string_view bytes,
                            Edit::Kind kind) {
  if (readOnly_) return;
  const std::int64_t caret = from + std::int64_t(bytes.size());
  SelectAfterEdit(doc_.Replace(from, to - from, bytes, kind, sel_, {caret, caret}));
}

void TextView::MoveSelectionTo(std::int64_t pos, bool copy) {
  const std::int64_t from = sel_.Start(), to = sel_.End();
  pos = doc_.CaretPosition(pos);
  if (readOnly_ || from == to || (!copy && pos >= from && pos <= to)) return;
  const kestrove::WipedBytes moved = SelectedBytes();
  const std::int64_t length = to - from;
  doc_.History().CloseRun();
  const Selection before = sel_;
  std::int64_t at = pos;
  if (!copy) {
    // Taken out first; a drop point behind the text moves up by its length. Neither end of the
    // removed text is inside a CR LF pair, so the drop point cannot fall between CR and LF.
    doc_.Replace(from, length, {}, Edit::Kind::Other, before, {from, from});
    if (at > to) at -= length;
  }
  SelectAfterEdit(doc_.Replace(at, 0, moved, Edit::Kind::Other,
                               copy ? before : Selection{from, from}, {at, at + length}, !copy));
}

void TextView::Type(std::string_view bytes) {
  std::int64_t from = sel_.Start(), to = sel_.End();
  if (overwrite_ && from == to && bytes.find_first_of("\r\n") == bytes.npos) {
    // Typing over: as many characters as typed, never the line break.
    const std::int64_t lineEnd = doc_.LineEnd(doc_.LineOf(from));
    std::int64_t typed = std::int64_t(bytes.size());
    if (encoding_ == TextEncoding::Utf8)
      typed = std::count_if(bytes.begin(), bytes.end(),
                            [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    for (std::int64_t i = 0; i < typed && to < lineEnd; ++i)
      to = std::min(lineEnd, TextMotion::NextChar(doc_, to, encoding_));
  }
  ReplaceRange(from, to, bytes, Edit::Kind::Typing);
}

void TextView::SetLineBreaks(LineBreak to) {
  if (readOnly_) return;
  doc_.History().CloseRun();
  if (const std::optional<Selection> after = doc_.ConvertLineBreaks(to, sel_)) SelectAfterEdit(*after);
}

bool TextView::Holds(const QString& text) {
  if (CanHold(text, encoding_)) return true;
  emit cannotHold(text);
  return false;
}

void TextView::TypeText(const QString& text) {
  if (readOnly_ || !Holds(text)) return;
  Type(Incoming(text));
}

void TextView::Erase(std::int64_t from, std::int64_t to) {
  if (from == to) return;
  ReplaceRange(from, to, {}, Edit::Kind::Erasing);
}

void TextView::deleteSelection() {
  if (sel_.Empty()) return;
  doc_.History().CloseRun();
  ReplaceRange(sel_.Start(), sel_.End(), {}, Edit::Kind::Other);
}

void TextView::OnDocumentChange(const TextDocument::Change& change) {
  layout_.Follow(change);
  offsets_.Follow(change);
  caretAtRowEnd_ = false;
  // Keep the same text at the top of the screen: a start behind the change moves with it, one
  // inside it goes to where the change is.
  std::int64_t topStart = top_.start;
  if (topStart > change.pos + change.removed)
    topStart += change.inserted - change.removed;
  else if (topStart > change.pos)
    topStart = change.pos;
  top_ = layout_.RowAt(doc_.CaretPosition(std::min(topStart, doc_.Size())));
  if (!layout_.LongestKnown()) ScheduleLongest();
  SyncScrollBars();
  viewport()->update();
  TextViewAccessible::Notify(this, change);
  emit edited(change.pos, change.removed, change.inserted);
}

void TextView::AfterUndoRedo(Selection sel) { SelectAfterEdit(doc_.CaretSelection(sel)); }

void TextView::undo() {
  if (!readOnly_ && CanUndo()) AfterUndoRedo(doc_.Undo());
}

void TextView::redo() {
  if (!readOnly_ && CanRedo()) AfterUndoRedo(doc_.Redo());
}

WipedBytes TextView::SelectedBytes() const {
  WipedBytes out;
  out.reserve(size_t(sel_.End() - sel_.Start()));
  doc_.CopyTo(sel_.Start(), sel_.End(), out);
  return out;
}

void TextView::copy() {
  if (sel_.Empty()) return;
  QApplication::clipboard()->setMimeData(ViewClipboard::MimeFor(SelectedBytes(), encoding_));
  emit copiedTo(QClipboard::Clipboard);
}

void TextView::cut() {
  if (sel_.Empty()) return;
  copy();
  deleteSelection();
}

void TextView::InsertFrom(const QMimeData* mime) {
  if (readOnly_) return;
  if (const std::optional<QString> unheld = ViewClipboard::Unheld(mime, encoding_)) {
    emit cannotHold(*unheld);
    return;
  }
  std::optional<Bytes> bytes = ViewClipboard::BytesFrom(mime, encoding_);
  if (!bytes) return;
  // Whatever breaks it came with, pasted text takes this text's.
  Bytes pasted = WithLineBreaks(*bytes, doc_.NewLineBreak());
  WipeBytes(*bytes);  // perhaps a decrypted text copied before
  ReplaceSelectionBytes(pasted);
  WipeBytes(pasted);
}

void TextView::paste() { InsertFrom(QApplication::clipboard()->mimeData()); }

void TextView::selectAll() {
  doc_.History().CloseRun();
  Select({0, doc_.Size()});
  ExportPrimary();
}

void TextView::SetPrimaryAllowed(std::function<bool()> allowed) {
  primaryAllowed_ = std::move(allowed);
}

void TextView::ExportPrimary() {
  // The X11 primary selection: whatever is selected is offered for a middle click elsewhere.
  // The offer is a range read when asked for, and the same offer follows the selection while
  // this view owns the primary selection: a key that extends the selection costs nothing.
  QClipboard* clipboard = QApplication::clipboard();
  if (!clipboard->supportsSelection()) return;
  const bool owned = primary_ && clipboard->ownsSelection();
  if (!PrimaryAllowed()) {
    WithdrawPrimary();
    return;
  }
  if (sel_.Empty()) return;
  if (owned) {
    primary_->Offer(sel_.Start(), sel_.End());
    return;
  }
  auto* offer = new PrimaryOffer(doc_, [this] { return PrimaryAllowed(); });
  offer->SetEncoding(encoding_);
  offer->Offer(sel_.Start(), sel_.End());
  primary_ = offer;
  clipboard->setMimeData(offer, QClipboard::Selection);
  emit copiedTo(QClipboard::Selection);
}

void TextView::WithdrawPrimary() {
  // Other programs then find no primary selection rather than an empty one.
  QClipboard* clipboard = QApplication::clipboard();
  if (primary_ && clipboard->ownsSelection()) clipboard->clear(QClipboard::Selection);
}

void TextView::SetEncoding(TextEncoding encoding) {
  if (encoding == encoding_) return;
  encoding_ = encoding;
  // What the layout learnt of the bytes as characters no longer holds; what is offered as the
  // primary selection keeps the encoding it was offered in.
  WithdrawPrimary();
  layout_.SetEncoding(encoding);
  caretAtRowEnd_ = false;
  preferredX_ = -1;
  top_ = layout_.RowAt(std::min(top_.start, doc_.Size()));
  layout_.EstimateLongest(top_.line, kLinesToEstimateFrom);
  ScheduleLongest();
  SyncScrollBars();
  viewport()->update();
}

void TextView::SetWordWrap(bool wrap) {
  if (wrap == layout_.Wrap()) return;
  // The first line shown stays first, and a caret on screen stays on screen.
  const bool caretShown = !CaretRect().isEmpty();
  caretAtRowEnd_ = false;
  setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  layout_.SetWrap(wrap, TextWidth());
  if (!layout_.LongestKnown()) ScheduleLongest();
  top_ = layout_.RowAt(top_.start);
  hScroll_.SetOffset(0);
  preferredX_ = -1;
  SyncScrollBars();
  if (caretShown) EnsureCaretVisible();
  viewport()->update();
}

void TextView::ApplyFont() {
  layout_.SetGlyphs(GlyphTable::For(font()));
  top_ = layout_.RowAt(std::min(top_.start, doc_.Size()));
  layout_.EstimateLongest(top_.line, kLinesToEstimateFrom);
  ScheduleLongest();
  SyncScrollBars();
  viewport()->update();
}

void TextView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) ApplyFont();
}

qreal TextView::TextWidth() const { return std::max(1, viewport()->width() - 2 * kMargin); }

int TextView::VisibleRows() const {
  const qreal h = layout_.Glyphs().LineHeight();
  return std::max(1, int((viewport()->height() - kMargin) / h));
}

std::int64_t TextView::HorizontalOffset() const {
  return layout_.Wrap() ? 0 : hScroll_.Offset();
}

void TextView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (layout_.Wrap()) {
    layout_.SetWrap(true, TextWidth());
    top_ = layout_.RowAt(top_.start);
  }
  SyncScrollBars();
}

void TextView::SetTopRoom(int pixels) {
  pixels = std::max(0, pixels);
  if (pixels == topRoom_) return;
  topRoom_ = pixels;
  // The room is part of the view, not of its viewport: it shows the text's background.
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(pixels > 0);
  setViewportMargins(0, pixels, 0, 0);
  SyncScrollBars();
}

void TextView::ScheduleLongest() {
  if (!layout_.Wrap()) longestTimer_.start(kLongestDelayMs);
}

void TextView::KeepLastRowAtBottom() {
  const int rows = VisibleRows();
  Row last = top_;
  int below = 0;
  while (below < rows - 1 && layout_.Next(last)) ++below;
  for (; below < rows - 1 && layout_.Previous(top_); ++below) {
  }
}

void TextView::SyncScrollBars() {
  KeepLastRowAtBottom();
  syncing_ = true;
  const int rows = VisibleRows();
  QScrollBar* v = verticalScrollBar();
  const std::int64_t total = layout_.TotalRows();
  v->setRange(0, int(std::clamp<std::int64_t>(total - rows, 0, INT32_MAX)));
  v->setPageStep(rows);
  v->setSingleStep(1);
  v->setValue(int(std::min<std::int64_t>(layout_.RowNumber(top_), INT32_MAX)));
  if (!layout_.Wrap()) {
    const qreal caretRoom = 2 * kMargin + 2;
    // Never below the current offset: the widest line may still be an estimate, and the caret
    // must stay reachable.
    const auto longest = std::int64_t(std::ceil(layout_.LongestWidth() + caretRoom));
    const int width = viewport()->width();
    hScroll_.SetRange(std::max({std::int64_t(0), longest - width, hScroll_.Offset()}), width,
                      int(layout_.Glyphs().AverageAdvance() * 2));
  }
  syncing_ = false;
}

void TextView::EnsureCaretVisible() { EnsureVisible(sel_.caret, CaretRow()); }

void TextView::ScrollToShow(std::int64_t from, std::int64_t to) {
  from = doc_.CaretPosition(from);
  to = doc_.CaretPosition(std::max(from, to));
  EnsureVisible(to, layout_.RowAt(to));
  EnsureVisible(from, layout_.RowAt(from));
}

void TextView::EnsureVisible(std::int64_t pos, const Row& caretRow) {
  const int rows = VisibleRows();
  if (caretRow.start < top_.start) {
    top_ = caretRow;
  } else {
    Row r = top_;
    int i = 0;
    while (i < rows - 1 && r.start < caretRow.start && layout_.Next(r)) ++i;
    if (r.start < caretRow.start || (r.start > caretRow.start)) {
      // Below the screen: the caret row becomes the last one on it.
      top_ = caretRow;
      for (int k = 0; k < rows - 1 && layout_.Previous(top_); ++k) {
      }
    }
  }
  if (!layout_.Wrap()) {
    const std::int64_t offset = ScrollToShow(caretRow, pos);
    hScroll_.Reach(offset);
    hScroll_.SetOffset(offset);
  }
  SyncScrollBars();
  viewport()->update();
}

std::int64_t TextView::ScrollToShow(const Row& caretRow, std::int64_t pos) {
  // Scrolled only when the caret would leave the view, then a third of the way in but never
  // further right than the end of the caret's line asks for; a line that fits is shown from its
  // start.
  const qreal x = layout_.XOf(caretRow, pos);
  const qreal width = TextWidth();
  const qreal caretWidth = 2;
  // Beyond kLongLine bytes the rest of a line is wider than any view; it is not measured.
  const bool measured = caretRow.end - pos <= ViewLayout::kLongLine;
  const qreal lineRight = measured ? layout_.XOf(caretRow, caretRow.end) + caretWidth : 0;
  if (measured && lineRight <= width) return 0;
  // Pixels of a line of a few hundred million characters run past what an int holds.
  std::int64_t value = hScroll_.Offset();
  if (x >= qreal(value) && x + caretWidth <= qreal(value) + width) return value;
  if (x < qreal(value))
    value = std::int64_t(std::max<qreal>(0, x - width / 3));
  else
    value = std::int64_t(std::ceil(x + caretWidth - width / 3));
  if (measured) value = std::min(value, std::int64_t(std::ceil(lineRight - width)));
  return value;
}

void TextView::scrollContentsBy(int, int) { viewport()->update(); }

void TextView::RestartBlink() {
  caretOn_ = true;
  const int flash = QApplication::cursorFlashTime();
  if (hasFocus() && flash > 0)
    blink_.start(flash / 2, this);
  else
    blink_.stop();
  viewport()->update();
}

void TextView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  RestartBlink();
}

void TextView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  blink_.stop();
  viewport()->update();
}

void TextView::timerEvent(QTimerEvent* event) {
  if (event->timerId() == blink_.timerId()) {
    caretOn_ = !caretOn_;
    viewport()->update(CaretRect().adjusted(-2, -2, 2, 2));
  } else if (event->timerId() == autoScroll_.timerId()) {
    AutoScroll();
  } else {
    QAbstractScrollArea::timerEvent(event);
  }
}

}  // namespace kestrove
