#include "forms/WindowIcon.h"

#include <QPainter>
#include <QPixmap>

namespace kestrove {

namespace {

// Colours of the 16-colour palette.
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kGray(128, 128, 128);
const QColor kSilver(192, 192, 192);
const QColor kNavy(0, 0, 128);
const QColor kOlive(128, 128, 0);
const QColor kYellow(255, 255, 0);

// Drawn on a 32-unit grid and scaled, so both sizes share one drawing.
QPixmap Draw(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.scale(size / 32.0, size / 32.0);
  p.setRenderHint(QPainter::Antialiasing, false);

  // The sheet with a folded corner and lines of text.
  p.setPen(kBlack);
  p.setBrush(kWhite);
  p.drawPolygon(QPolygon({{4, 1}, {20, 1}, {26, 7}, {26, 30}, {4, 30}}));
  p.setBrush(kSilver);
  p.drawPolygon(QPolygon({{20, 1}, {20, 7}, {26, 7}}));
  p.setPen(kNavy);
  for (int y = 10; y <= 16; y += 3) p.drawLine(7, y, 22, y);

  // The padlock over the lower right.
  p.setPen(QPen(kGray, 2));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRect(16, 13, 10, 12), 0, 180 * 16);
  p.setPen(kBlack);
  p.setBrush(kYellow);
  p.drawRect(14, 19, 14, 11);
  p.setBrush(kOlive);
  p.drawRect(20, 22, 2, 5);
  return pixmap;
}

}  // namespace

QIcon WindowIcon() {
  QIcon icon;
  icon.addPixmap(Draw(32));
  icon.addPixmap(Draw(16));
  return icon;
}

}  // namespace kestrove
