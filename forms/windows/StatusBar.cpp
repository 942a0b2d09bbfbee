/*
 * Keeps the main window's status bar fields up to date and fits them into the bar's width. Signals
 * from the view, the zoom and StatusCounts all go to RefreshSoon, whose zero-interval single-shot
 * timer folds every change in one pass of the event loop into one Refresh. Refresh stores a full
 * and a brief text per field in texts_, then Fit measures them with the hidden measure_ label,
 * asks StatusFit which form of each field fits the room left, and sets each label's text, tooltip
 * and visibility. wanted_ and shownForMessage_ together decide whether a bar shown only for a
 * message hides again once the message clears.
 */
#include "forms/windows/StatusBar.h"

#include <QEvent>
#include <QLabel>
#include <QSizeGrip>
#include <limits>

#include "forms/windows/StatusCounts.h"
#include "forms/windows/StatusFields.h"
#include "forms/windows/TextZoom.h"
#include "lang/LangText.h"
#include "textview/widget/TextView.h"

namespace kestrove {

namespace {

// QStatusBar lays its widgets out this far apart, after this much room at its left.
constexpr int kItemSpacing = 6;
constexpr int kLeftRoom = 2;
constexpr int kFieldMargin = 6;  // each side of a field's text
// What stands for a number still being counted.
const QString kCounting = QStringLiteral("…");

}  // namespace

StatusBar::StatusBar(EditorState& state, TextView& view, const TextZoom& zoom, QWidget* parent)
    : QStatusBar(parent), state_(state), view_(view), zoom_(zoom) {
  setObjectName(QStringLiteral("statusBar"));
  setSizeGripEnabled(true);
  // Permanent widgets line up in the order they are added, so this order is the order of the
  // fields on screen; each call also stores the label in labels_ at its Field index, which Label
  // and Fit index by.
  AddField(Field::kPosition, "lblStatusPosition");
  AddField(Field::kSelection, "lblStatusSelection");
  AddField(Field::kOverwrite, "lblStatusOverwrite");
  AddField(Field::kZoom, "lblStatusZoom");
  AddField(Field::kEncoding, "lblStatusEncoding");
  AddField(Field::kLineEnd, "lblStatusLineEnd");
  AddField(Field::kFormat, "lblStatusFormat");
  AddField(Field::kEncrypted, "lblStatusEncrypted");
  measure_ = new QLabel(this);
  measure_->setContentsMargins(kFieldMargin, 0, kFieldMargin, 0);
  measure_->hide();
  // StatusCounts takes the view as its QObject parent, so the view owns and deletes it.
  counts_ = new StatusCounts(view_);
  // While the timer is active RefreshSoon does not start it again, so a burst of signals gives a
  // single Refresh.
  refresh_.setSingleShot(true);
  refresh_.setInterval(0);
  connect(&refresh_, &QTimer::timeout, this, &StatusBar::Refresh);
  connect(&view_, &TextView::contentChanged, this, &StatusBar::RefreshSoon);
  connect(&view_, &TextView::selectionChanged, this, &StatusBar::RefreshSoon);
  connect(&view_, &TextView::overwriteChanged, this, &StatusBar::RefreshSoon);
  connect(&zoom_, &TextZoom::zoomChanged, this, &StatusBar::RefreshSoon);
  connect(counts_, &StatusCounts::counted, this, &StatusBar::RefreshSoon);
  connect(this, &QStatusBar::messageChanged, this, &StatusBar::OnMessageChanged);
  // The bar starts hidden with wanted_ false; SetWanted(true) or a transient message shows it.
  hide();
}

QLabel* StatusBar::AddField(Field field, const char* name) {
  auto* label = new QLabel(this);
  label->setObjectName(QLatin1String(name));
  label->setContentsMargins(kFieldMargin, 0, kFieldMargin, 0);
  // The fields never make the window wider: Fit leaves out what does not fit instead.
  label->setMinimumWidth(1);
  label->hide();
  addPermanentWidget(label);
  labels_[size_t(field)] = label;
  return label;
}

void StatusBar::SetWanted(bool wanted) {
  wanted_ = wanted;
  // If the user hides the bar while a message shows, the bar stays up for the message and is
  // marked, so OnMessageChanged hides it when the message clears.
  shownForMessage_ = false;
  setVisible(wanted || !currentMessage().isEmpty());
  if (!wanted && !currentMessage().isEmpty()) shownForMessage_ = true;
}

void StatusBar::ShowTransientMessage(const QString& text, int milliseconds) {
  // Only a bar the user keeps hidden is shown and marked here; a bar already showing is left as it
  // is.
  if (!isVisible() && !wanted_) {
    shownForMessage_ = true;
    show();
  }
  showMessage(text, milliseconds);
}

void StatusBar::ClearTransientMessage() { clearMessage(); }

void StatusBar::OnMessageChanged(const QString& text) {
  Fit();  // a message takes room from the fields while it shows
  // Only a cleared message (empty text) on a bar shown for it goes on, and the bar hides only if
  // the user has not since wanted it.
  if (!text.isEmpty() || !shownForMessage_) return;
  shownForMessage_ = false;
  if (!wanted_) hide();
}

void StatusBar::RefreshSoon() {
  // Changes while hidden are dropped; showEvent calls Refresh directly to catch up.
  if (isVisible() && !refresh_.isActive()) refresh_.start();
}

void StatusBar::showEvent(QShowEvent* event) {
  QStatusBar::showEvent(event);
  Refresh();
}

void StatusBar::resizeEvent(QResizeEvent* event) {
  QStatusBar::resizeEvent(event);
  Fit();
}

void StatusBar::changeEvent(QEvent* event) {
  QStatusBar::changeEvent(event);
  if (event->type() == QEvent::FontChange) Fit();
}

void StatusBar::SetTextHidden(bool hidden) {
  textHidden_ = hidden;
  // Forget drops the line points too, so nothing about the hidden text's line lengths stays.
  if (hidden) counts_->Forget();
  Refresh();
}

void StatusBar::SetTexts(Field field, const QString& full, const QString& brief) {
  texts_[size_t(field)] = {full, brief};
}

void StatusBar::Refresh() {
  const int lang = state_.ui.language;
  const Document& document = state_.document;
  SetTexts(Field::kFormat, StatusFields::FormatName(document, lang));
  SetTexts(Field::kEncrypted,
           LangText(StatusFields::EncryptedNow(document) ? TextRow::kStatusEncrypted
                                                         : TextRow::kStatusNotEncrypted,
                    lang));
  SetTexts(Field::kEncoding, StatusFields::EncodingName(document),
           StatusFields::BriefEncodingName(document));
  const int percent = zoom_.Percent();
  // At 100 % the text is empty, measures 0 and so the zoom field is hidden by Fit.
  SetTexts(Field::kZoom, percent == 100 ? QString() : QStringLiteral("%1%").arg(percent));
  SetTexts(Field::kOverwrite, view_.Overwrite() ? LangText(TextRow::kStatusOverwrite, lang)
                                                : QString());
  QLabel* overwrite = Label(Field::kOverwrite);
  overwrite->setAccessibleName(LangText(TextRow::kStatusOverwriteName, lang));
  if (textHidden_) {
    // Empty texts measure 0, so Fit hides these fields.
    for (Field field : {Field::kPosition, Field::kSelection, Field::kLineEnd}) SetTexts(field, {});
  } else {
    TextFields(lang);
  }
  Fit();
  // Fit leaves the overwrite label's tooltip alone; it is set here to the accessible name in the
  // current language.
  overwrite->setToolTip(overwrite->accessibleName());
}

void StatusBar::TextFields(int language) {
  const TextDocument& text = view_.Document();
  const Selection& selection = view_.CurrentSelection();
  // LineOf counts from 0 and Column from 1, so a caret on the fifth character of the twelfth line
  // reads "12:5".
  const QString line = QString::number(text.LineOf(selection.caret) + 1);
  const std::optional<std::int64_t> column = counts_->Column(selection.caret);
  const QString columnText = column ? QString::number(*column) : kCounting;
  SetTexts(Field::kPosition, LangText(TextRow::kStatusLineColumn, language).arg(line, columnText),
           QStringLiteral("%1:%2").arg(line, columnText));
  // Asked even for an empty selection: an empty stretch drops a count still under way.
  const std::optional<std::int64_t> selected =
      counts_->Characters(selection.Start(), selection.End());
  if (selection.Empty()) {
    SetTexts(Field::kSelection, {});
  } else {
    const QString count = selected ? QString::number(*selected) : kCounting;
    SetTexts(Field::kSelection, LangText(TextRow::kStatusSelected, language).arg(count),
             LangText(TextRow::kStatusSelectedBrief, language).arg(count));
  }
  SetTexts(Field::kLineEnd, StatusFields::LineEndName(text, language),
           StatusFields::BriefLineEndName(text, language));
}

int StatusBar::WidthOf(const QString& text) const {
  // A width of 0 is what tells StatusFit that a field has nothing to show.
  if (text.isEmpty()) return 0;
  measure_->setText(text);
  // measure_ has the same margins as the fields, so its size hint matches what a field label
  // needs.
  return measure_->sizeHint().width();
}

int StatusBar::RoomForFields() const {
  int room = width() - kLeftRoom;
  for (QObject* child : children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    // Top-level windows, hidden children, the field labels and measure_ take no room of their own
    // here.
    if (!widget || widget->isWindow() || !widget->isVisibleTo(this)) continue;
    if (widget == measure_ || std::count(labels_.begin(), labels_.end(), widget)) continue;
    // The size grip takes 1 pixel of spacing, anything else kItemSpacing; with a bar 800 wide and
    // only a 16-pixel grip, room is 800 - 2 - 17 = 781.
    room -= widget->sizeHint().width() + (qobject_cast<QSizeGrip*>(widget) ? 1 : kItemSpacing);
  }
  if (!currentMessage().isEmpty())
    room -= fontMetrics().horizontalAdvance(currentMessage()) + 2 * kItemSpacing;
  return room;
}

void StatusBar::Fit() {
  std::array<StatusFit::Widths, StatusFit::kFields> widths;
  for (size_t i = 0; i < StatusFit::kFields; ++i) {
    const Texts& t = texts_[i];
    // A field without a brief text gets its full width for both forms, as StatusFit::Widths
    // expects.
    widths[i] = {WidthOf(t.full), WidthOf(t.brief.isEmpty() ? t.full : t.brief)};
  }
  // A bar that does not show has no width to fit: its fields are whole until it shows.
  const int room = isVisible() ? RoomForFields() : std::numeric_limits<int>::max() / 2;
  const auto shown = StatusFit::Fit(widths, room, kItemSpacing);
  for (size_t i = 0; i < StatusFit::kFields; ++i) {
    const Texts& t = texts_[i];
    // The brief text is used only where StatusFit chose it and the field has one.
    const bool brief = shown[i].brief && !t.brief.isEmpty();
    labels_[i]->setText(brief ? t.brief : t.full);
    // The words left out are a hover away.
    if (i != size_t(Field::kOverwrite)) labels_[i]->setToolTip(brief ? t.full : QString());
    labels_[i]->setVisible(shown[i].shown);
  }
}

}  // namespace kestrove
