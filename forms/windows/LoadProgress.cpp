/*
 * A status-bar widget that pairs a progress bar counted in per mille with a Cancel button that
 * re-emits its click as cancelled. It stays hidden until Show first reports progress.
 */
#include "forms/windows/LoadProgress.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

namespace kestrove {

LoadProgress::LoadProgress(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("loadProgress"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  bar_ = new QProgressBar(this);
  bar_->setRange(0, 1000);
  bar_->setTextVisible(false);
  bar_->setMaximumHeight(fontMetrics().height());
  bar_->setFixedWidth(fontMetrics().averageCharWidth() * 20);
  cancel_ = new QPushButton(this);
  cancel_->setObjectName(QStringLiteral("cmdCancelLoad"));
  // The focus stays in the text: a click cancels, and so does Esc.
  cancel_->setFocusPolicy(Qt::NoFocus);
  row->addWidget(bar_);
  row->addWidget(cancel_);
  connect(cancel_, &QPushButton::clicked, this, &LoadProgress::cancelled);
  hide();
}

void LoadProgress::Show(std::int64_t loaded, std::int64_t total) {
  const double share = total > 0 ? double(loaded) / double(total) : 1.0;
  // share is clamped to 0..1 and scaled to the bar's 0..1000: 3 of 8 bytes gives 0.375, so 375; a
  // total of zero or less shows full.
  bar_->setValue(int(std::clamp(share, 0.0, 1.0) * 1000));
  show();
}

void LoadProgress::SetCancelCaption(const QString& caption) { cancel_->setText(caption); }

int LoadProgress::Value() const { return bar_->value(); }

}  // namespace kestrove
