#include "forms/windows/EncodingOfferBar.h"

#include <QLabel>
#include <QPushButton>

#include "core/Secret.h"
#include "lang/LangText.h"

namespace kestrove {

EncodingOfferBar::EncodingOfferBar(QWidget* parent) : QToolBar(parent) {
  setObjectName(QStringLiteral("encodingOffer"));
  setMovable(false);
  setFloatable(false);
  // Not one of the window's toolbars to switch off from a context menu.
  toggleViewAction()->setVisible(false);
  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("encodingOfferText"));
  message_->setContentsMargins(6, 0, 12, 0);
  addWidget(message_);
  switch_ = new QPushButton(this);
  switch_->setObjectName(QStringLiteral("encodingOfferSwitch"));
  addWidget(switch_);
  keep_ = new QPushButton(this);
  keep_->setObjectName(QStringLiteral("encodingOfferKeep"));
  addWidget(keep_);
  connect(switch_, &QPushButton::clicked, this, [this] {
    const QString refused = refused_;
    Withdraw();
    emit accepted(refused);
  });
  connect(keep_, &QPushButton::clicked, this, &EncodingOfferBar::Withdraw);
  ApplyLanguage(kEnglish);
  hide();
}

void EncodingOfferBar::Offer(const QString& refused) {
  WipeText(refused_);
  refused_ = refused;
  show();
}

void EncodingOfferBar::Withdraw() {
  // What was typed may be part of a secret text.
  WipeText(refused_);
  refused_.clear();
  hide();
}

void EncodingOfferBar::ApplyLanguage(int language) {
  message_->setText(LangText(TextRow::kCannotHoldOffer, language));
  switch_->setText(LangText(TextRow::kSwitchToUtf8, language));
  keep_->setText(LangText(TextRow::kKeepEncoding, language));
}

}  // namespace kestrove
