#include "forms/windows/EncodingOfferBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>

#include "core/Secret.h"
#include "forms/windows/AccessibleRole.h"
#include "lang/LangText.h"

namespace kestrove {

EncodingOfferBar::EncodingOfferBar(QWidget* parent) : QToolBar(parent) {
  setObjectName(QStringLiteral("encodingOffer"));
  setMovable(false);
  setFloatable(false);
  // Not one of the window's toolbars to switch off from a context menu.
  toggleViewAction()->setVisible(false);
  // One box across the whole bar: the text wraps where the window is narrow (the Greek one is
  // long), and the buttons stay in sight instead of going behind the bar's overflow arrow.
  auto* box = new QWidget(this);
  box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(6, 2, 6, 2);
  message_ = new QLabel(box);
  message_->setObjectName(QStringLiteral("encodingOfferText"));
  message_->setWordWrap(true);
  row->addWidget(message_, 1);
  switch_ = new QPushButton(box);
  switch_->setObjectName(QStringLiteral("encodingOfferSwitch"));
  row->addWidget(switch_);
  keep_ = new QPushButton(box);
  keep_->setObjectName(QStringLiteral("encodingOfferKeep"));
  row->addWidget(keep_);
  addWidget(box);
  // A tool bar gives its widgets no height for their width: the text asks for the height it
  // needs, wrapped at the width it got (with a large font that is several lines).
  message_->installEventFilter(this);
  connect(switch_, &QPushButton::clicked, this, [this] {
    const QString refused = refused_;
    Withdraw();
    emit accepted(refused);
  });
  connect(keep_, &QPushButton::clicked, this, &EncodingOfferBar::Withdraw);
  // Screen readers read the bar out as it shows, and again at each refusal while it shows.
  AccessibleRole::Set(*this, QAccessible::Notification);
  ApplyLanguage(kEnglish);
  hide();
}

void EncodingOfferBar::Offer(const QString& refused) {
  WipeText(refused_);
  refused_ = refused;
  AccessibleRole::Announce(*this, Announcement());
  show();
}

bool EncodingOfferBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == message_ && event->type() == QEvent::Resize) {
    const int needed = message_->heightForWidth(message_->width());
    if (needed > 0 && needed != message_->minimumHeight()) message_->setMinimumHeight(needed);
  }
  return QToolBar::eventFilter(watched, event);
}

QString EncodingOfferBar::Announcement() const {
  // The question, then the keys that answer it: the buttons' access keys work from the text.
  const auto key = [](const QPushButton* button) {
    return QKeySequence::mnemonic(button->text()).toString(QKeySequence::NativeText);
  };
  return message_->text() + u' ' +
         LangText(TextRow::kEncodingOfferKeys, language_).arg(key(switch_), key(keep_));
}

void EncodingOfferBar::Withdraw() {
  // What was typed may be part of a secret text.
  WipeText(refused_);
  refused_.clear();
  hide();
}

void EncodingOfferBar::ApplyLanguage(int language) {
  language_ = language;
  message_->setText(LangText(TextRow::kCannotHoldOffer, language));
  switch_->setText(LangText(TextRow::kSwitchToUtf8, language));
  keep_->setText(LangText(TextRow::kKeepEncoding, language));
  setAccessibleName(Announcement());
}

}  // namespace kestrove
