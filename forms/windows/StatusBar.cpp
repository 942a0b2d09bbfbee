#include "forms/windows/StatusBar.h"

#include <QLabel>

#include "textview/widget/TextView.h"
#include "forms/windows/StatusFields.h"
#include "lang/LangText.h"

namespace kestrove {

StatusBar::StatusBar(EditorState& state, TextView& view, QWidget* parent)
    : QStatusBar(parent), state_(state), view_(view) {
  setObjectName(QStringLiteral("statusBar"));
  setSizeGripEnabled(true);
  lblPosition_ = AddField("lblStatusPosition");
  lblSelection_ = AddField("lblStatusSelection");
  lblEncoding_ = AddField("lblStatusEncoding");
  lblLineEnd_ = AddField("lblStatusLineEnd");
  lblFormat_ = AddField("lblStatusFormat");
  lblEncrypted_ = AddField("lblStatusEncrypted");
  refresh_.setSingleShot(true);
  refresh_.setInterval(0);
  connect(&refresh_, &QTimer::timeout, this, &StatusBar::Refresh);
  connect(&view_, &TextView::contentChanged, this, &StatusBar::RefreshSoon);
  connect(&view_, &TextView::selectionChanged, this, &StatusBar::RefreshSoon);
  connect(this, &QStatusBar::messageChanged, this, &StatusBar::OnMessageChanged);
  hide();
}

QLabel* StatusBar::AddField(const char* name) {
  auto* label = new QLabel(this);
  label->setObjectName(QLatin1String(name));
  label->setContentsMargins(6, 0, 6, 0);
  // The fields never make the window wider: a narrow window cuts them short instead.
  label->setMinimumWidth(1);
  addPermanentWidget(label);
  return label;
}

void StatusBar::SetWanted(bool wanted) {
  wanted_ = wanted;
  shownForMessage_ = false;
  setVisible(wanted || !currentMessage().isEmpty());
  if (!wanted && !currentMessage().isEmpty()) shownForMessage_ = true;
}

void StatusBar::ShowTransientMessage(const QString& text, int milliseconds) {
  if (!isVisible() && !wanted_) {
    shownForMessage_ = true;
    show();
  }
  showMessage(text, milliseconds);
}

void StatusBar::ClearTransientMessage() { clearMessage(); }

void StatusBar::OnMessageChanged(const QString& text) {
  if (!text.isEmpty() || !shownForMessage_) return;
  shownForMessage_ = false;
  if (!wanted_) hide();
}

void StatusBar::RefreshSoon() {
  if (isVisible() && !refresh_.isActive()) refresh_.start();
}

void StatusBar::showEvent(QShowEvent* event) {
  QStatusBar::showEvent(event);
  Refresh();
}

void StatusBar::SetTextHidden(bool hidden) {
  textHidden_ = hidden;
  Refresh();
}

void StatusBar::Refresh() {
  const int lang = state_.ui.language;
  const Document& document = state_.document;
  lblFormat_->setText(StatusFields::FormatName(document, lang));
  lblEncrypted_->setText(LangText(StatusFields::EncryptedNow(document) ? TextRow::kStatusEncrypted
                                                                      : TextRow::kStatusNotEncrypted,
                                  lang));
  lblEncoding_->setText(StatusFields::EncodingName(document));
  if (textHidden_) {
    lblPosition_->clear();
    lblSelection_->clear();
    lblSelection_->setVisible(false);
    lblLineEnd_->clear();
    return;
  }
  const TextDocument& text = view_.Document();
  const std::int64_t caret = view_.CurrentSelection().caret;
  const std::int64_t line = text.LineOf(caret) + 1;
  lblPosition_->setText(LangText(TextRow::kStatusLineColumn, lang)
                            .arg(QString::number(line),
                                 QString::number(StatusFields::CaretColumn(text, caret))));
  const std::int64_t selected = view_.SelLength();
  lblSelection_->setText(selected > 0 ? LangText(TextRow::kStatusSelected, lang)
                                            .arg(QString::number(selected))
                                      : QString());
  lblSelection_->setVisible(selected > 0);
  lblLineEnd_->setText(StatusFields::LineEndName(text, lang));
}

}  // namespace kestrove
