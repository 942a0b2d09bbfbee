#include "forms/windows/BalloonTip.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "forms/windows/AccessibleRole.h"

namespace kestrove {

namespace {

QStyle::StandardPixmap PixmapFor(int icon) {
  switch (icon) {
    case BalloonIcon::kInfo: return QStyle::SP_MessageBoxInformation;
    case BalloonIcon::kWarning: return QStyle::SP_MessageBoxWarning;
    default: return QStyle::SP_MessageBoxCritical;
  }
}

}  // namespace

BalloonTip::BalloonTip(QWidget* control, const QString& text, const QString& title, int icon)
    : QFrame(control, Qt::ToolTip | Qt::FramelessWindowHint),
      control_(control),
      text_(text),
      title_(title),
      icon_(icon) {
  setObjectName(QStringLiteral("BalloonTip"));
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFrameShape(QFrame::Box);
  setBackgroundRole(QPalette::ToolTipBase);
  setForegroundRole(QPalette::ToolTipText);
  setAutoFillBackground(true);
  setFont(control->font());
  // Screen readers read a balloon out as it shows (ShowBalloonTip), title and text.
  AccessibleRole::Set(*this, QAccessible::Notification);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 6, 10, 8);
  if (icon != BalloonIcon::kNone) {
    auto* image = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    image->setPixmap(style()->standardIcon(PixmapFor(icon), nullptr, this).pixmap(side, side));
    image->setAlignment(Qt::AlignTop);
    row->addWidget(image);
  }
  auto* column = new QVBoxLayout;
  auto* heading = new QLabel(title, this);
  QFont bold = font();
  bold.setBold(true);
  heading->setFont(bold);
  column->addWidget(heading);
  column->addWidget(new QLabel(text, this));
  row->addLayout(column);

  // Below the control, a little in from its left edge, as a balloon points at its caret.
  adjustSize();
  move(control->mapToGlobal(QPoint(control->width() / 4, control->height())));

  control->installEventFilter(this);
  QTimer::singleShot(kLifetimeMs, this, &QWidget::close);
}

bool BalloonTip::eventFilter(QObject* watched, QEvent* event) {
  if (watched == control_) {
    switch (event->type()) {
      case QEvent::FocusOut:
      case QEvent::Hide:
        close();
        break;
      case QEvent::KeyPress:
        // The key that brought this balloon arrives before it exists; the next one ends it.
        close();
        break;
      default:
        break;
    }
  }
  return QFrame::eventFilter(watched, event);
}

void ShowBalloonTip(QWidget* control, const QString& text, const QString& title, int icon) {
  if (!control) return;
  for (BalloonTip* old : control->findChildren<BalloonTip*>(Qt::FindDirectChildrenOnly))
    old->close();
  auto* balloon = new BalloonTip(control, text, title, icon);
  balloon->show();
  // Qt tells screen readers of no popup of this kind showing: this one is told.
  AccessibleRole::Announce(*balloon, title + QStringLiteral(": ") + text);
}

}  // namespace kestrove
